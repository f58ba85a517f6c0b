#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks of the picture builder: python3 tools/art/test_art.py"""
import os
import struct
import sys
import tempfile
import unittest

import pillow  # noqa: F401,E402  (before Pillow itself)
from PIL import Image  # noqa: E402

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import build_art  # noqa: E402
import scene  # noqa: E402
import sprite  # noqa: E402
from catalog import BITMAP_PICTURES, JPEG_PICTURES, OPAQUE_BITMAPS  # noqa: E402

SRC = os.path.join(HERE, "..", "..", "data", "art")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class BuiltInSet(unittest.TestCase):
    """The real sources: every picture at its size and kind, keyed right, the same bytes each time."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.out = [os.path.join(cls.tmp.name, n) for n in ("a", "b")]
        for o in cls.out:
            build_art.build_all(SRC, o)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_every_jpeg_has_its_size(self):
        for name, size in JPEG_PICTURES:
            with Image.open(os.path.join(self.out[0], "JPEG", name + ".jpg")) as img:
                self.assertEqual((img.format, img.size), ("JPEG", size), name)

    def test_every_bitmap_is_24_bit_bottom_up_with_its_size_and_key(self):
        for name, (w, h) in BITMAP_PICTURES:
            with open(os.path.join(self.out[0], "BITMAP", name + ".bmp"), "rb") as f:
                data = f.read()
            self.assertEqual(data[:2], b"BM", name)
            bw, bh, _, bpp, comp = struct.unpack("<iiHHI", data[18:34])
            self.assertEqual((bw, bh, bpp, comp), (w, h, 24, 0), name)
            if name in OPAQUE_BITMAPS:
                continue
            img = Image.open(os.path.join(self.out[0], "BITMAP", name + ".bmp")).convert("RGB")
            key = (127, 124, 162) if name.startswith("BALLOON") else (255, 255, 255)
            self.assertEqual(img.getpixel((0, h - 1)), key, name)

    def test_front_layers_leave_the_people_standing_in_place_one(self):
        # the platform lip starts below the heads and bodies: only the strip from y 258 down is drawn
        img = Image.open(os.path.join(self.out[0], "BITMAP", "BG001F.bmp")).convert("RGB")
        drawn_rows = [y for y in range(312) if any(img.getpixel((x, y)) != (255, 255, 255) for x in range(0, 660, 3))]
        self.assertGreaterEqual(min(drawn_rows), 258)

    def test_same_sources_give_the_same_bytes(self):
        for kind, table, ext in (("JPEG", JPEG_PICTURES, ".jpg"), ("BITMAP", BITMAP_PICTURES, ".bmp")):
            for name, _ in table:
                a, b = (open(os.path.join(o, kind, name + ext), "rb").read() for o in self.out)
                self.assertEqual(a, b, name)
        self.assertTrue(os.path.exists(os.path.join(self.out[0], "art.stamp")))


class BadSources(unittest.TestCase):
    """Broken sources stop the build with a message naming the file and line."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def test_sprite_errors(self):
        cases = [
            ("ragged rows", "key .\n. = #ffffff\nK = #000000\ngrid\n..K\n.K\n", "row 2 has 2 pixels"),
            ("unknown pixel", "key .\n. = #ffffff\ngrid\n.X.\n", "uses 'X'"),
            ("bad colour", "key .\n. = #fffff\ngrid\n...\n", "bad colour"),
            ("no grid", "key .\n. = #ffffff\n", "no grid"),
            ("key without colour", "key o\n. = #ffffff\ngrid\n...\n", "key character"),
        ]
        for what, text, message in cases:
            with self.subTest(what):
                path = os.path.join(self.dir, "sprites", "s.spr")
                write(path, text)
                with self.assertRaisesRegex(sprite.SpriteError, message):
                    sprite.render_file(path, self.dir)

    def test_mirror_flips_and_stops_at_a_loop(self):
        write(os.path.join(self.dir, "sprites", "a.spr"), "key .\n. = #ffffff\nK = #000000\ngrid\nK..\n")
        write(os.path.join(self.dir, "sprites", "b.spr"), "mirror a\n")
        img, key = sprite.render_file(os.path.join(self.dir, "sprites", "b.spr"), self.dir)
        self.assertEqual([img.getpixel((x, 0)) for x in range(3)], [(255, 255, 255)] * 2 + [(0, 0, 0)])
        write(os.path.join(self.dir, "sprites", "c.spr"), "mirror c\n")
        with self.assertRaisesRegex(sprite.SpriteError, "loop"):
            sprite.render_file(os.path.join(self.dir, "sprites", "c.spr"), self.dir)

    def test_scene_errors(self):
        cases = [
            ("unknown command", "fill #000000\nsplat 1 2\n", "s.scene:2: unknown command 'splat'"),
            ("unknown colour", "rect 0 0 10 10 nocolour\n", "unknown colour nocolour"),
            ("bad numbers", "rect 0 0 ten 10 #000000\n", "bad arguments for 'rect'"),
            ("missing end", "repeat 2 10 0\nrect 0 0 1 1 #000000\n", "missing its 'end'"),
            ("stray end", "end\n", "'end' without a block"),
            ("see-through in a keyed picture", "key\nrect 0 0 4 4 #00000080\n", "no see-through"),
            ("glow in a keyed picture", "key\nglow 10 10 4 #ffffff\n", "no glows"),
            ("missing include", "include nothere\n", "cannot read"),
        ]
        for what, text, message in cases:
            with self.subTest(what):
                path = os.path.join(self.dir, "s.scene")
                write(path, text)
                with self.assertRaisesRegex(scene.SceneError, message):
                    scene.render_file(path, self.dir, scale=2)

    def test_repeat_and_at_shift_their_blocks(self):
        path = os.path.join(self.dir, "s.scene")
        write(path, "size 20 4\nkey\nrepeat 3 5 0\nrect 0 0 1 1 #000000\nend\nat 1 2\nrect 0 0 1 1 #ff0000\nend\nrect 19 0 1 1 #00ff00\n")
        img = scene.render_file(path, self.dir, scale=2)
        black = [x for x in range(20) if img.getpixel((x, 0)) == (0, 0, 0)]
        self.assertEqual(black, [0, 5, 10])
        self.assertEqual(img.getpixel((1, 2)), (255, 0, 0))
        self.assertEqual(img.getpixel((19, 0)), (0, 255, 0))

    def test_transparent_checks(self):
        img = Image.new("RGB", (4, 4), (255, 255, 255))
        build_art.check_transparent("ok", img, (255, 255, 255))
        img.putpixel((1, 1), (250, 250, 246))
        with self.assertRaisesRegex(build_art.ArtError, "too close to the key"):
            build_art.check_transparent("fringe", img, (255, 255, 255))
        img = Image.new("RGB", (4, 4), (255, 255, 255))
        img.putpixel((0, 3), (0, 0, 0))
        with self.assertRaisesRegex(build_art.ArtError, "bottom-left"):
            build_art.check_transparent("corner", img, (255, 255, 255))

    def test_wrong_size_is_refused(self):
        src = os.path.join(self.dir, "src")
        write(os.path.join(src, "scenes", "back.scene"), "fill #000000\n")  # 660 x 312, not 660 x 440
        with self.assertRaisesRegex(build_art.ArtError, "BACK: size 660x312, expected 660x440"):
            build_art.build_all(src, os.path.join(self.dir, "out"))


if __name__ == "__main__":
    unittest.main()
