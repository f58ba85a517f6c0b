#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Builds the game's pictures from the editable sources in data/art.

    build_art.py <src_dir> <out_dir>   every built-in picture:
                                       <out_dir>/JPEG/<NAME>.jpg, <out_dir>/BITMAP/<NAME>.bmp,
                                       then <out_dir>/art.stamp
    build_art.py --files <files_dir>   the pictures that live beside the program
                                       (menubg.jpg, back.jpg)
    build_art.py --icon <out_dir>      the game's icon, <out_dir>/<N>x<N>/apps/quillmarsh.png

Sources:
    scenes/*.scene   opaque backgrounds and scene pictures (JPEG), drawn 2x and reduced
    layers/*.scene   transparent full-size pictures: portraits, front layers (BMP, key white)
    sprites/*.spr    text pixel grids (BMP, key colour from the grid's legend)
    files/*.scene    the pictures of the files folder
    parts/*.part     shared shapes and palettes, pulled in with "include"

The same sources always give the same bytes.
"""
import os
import sys

import pillow  # noqa: F401,E402  (before the drawing modules, which need Pillow)

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import icon  # noqa: E402
import scene  # noqa: E402
import sprite  # noqa: E402
from catalog import JPEG_PICTURES, BITMAP_PICTURES, FILES_PICTURES, OPAQUE_BITMAPS  # noqa: E402

KEY_WHITE = (255, 255, 255)


class ArtError(Exception):
    pass


def save_jpeg(img, path):
    img.convert("RGB").save(path, "JPEG", quality=90, subsampling=0, optimize=False)


def save_bmp(img, path):
    # Pillow writes RGB as a 24-bit bottom-up BMP with the usual file header.
    img.convert("RGB").save(path, "BMP")


def check_transparent(name, img, key):
    """A transparent picture keys on its bottom-left pixel; nothing close to the key may fringe it."""
    w, h = img.size
    if img.getpixel((0, h - 1)) != key:
        raise ArtError(f"{name}: bottom-left pixel {img.getpixel((0, h - 1))} is not the key colour {key}")
    for count, colour in img.getcolors(w * h):
        if colour == key:
            continue
        if sum(abs(a - b) for a, b in zip(colour, key)) < 45:
            raise ArtError(f"{name}: {count} pixel(s) of {colour} are too close to the key colour {key}")


def render_source(src_dir, kind, name):
    base = name.lower()
    if kind == "JPEG":
        return scene.render_file(os.path.join(src_dir, "scenes", base + ".scene"), src_dir, scale=2), None
    spr = os.path.join(src_dir, "sprites", base + ".spr")
    if os.path.exists(spr):
        return sprite.render_file(spr, src_dir)
    layer = os.path.join(src_dir, "layers", base + ".scene")
    return scene.render_file(layer, src_dir, scale=1), KEY_WHITE


def build_all(src_dir, out_dir):
    os.makedirs(os.path.join(out_dir, "JPEG"), exist_ok=True)
    os.makedirs(os.path.join(out_dir, "BITMAP"), exist_ok=True)
    for kind, table in (("JPEG", JPEG_PICTURES), ("BITMAP", BITMAP_PICTURES)):
        for name, size in table:
            img, key = render_source(src_dir, kind, name)
            if img.size != size:
                raise ArtError(f"{name}: size {img.size[0]}x{img.size[1]}, expected {size[0]}x{size[1]}")
            if kind == "JPEG":
                save_jpeg(img, os.path.join(out_dir, "JPEG", name + ".jpg"))
            else:
                if key is not None and name not in OPAQUE_BITMAPS:
                    check_transparent(name, img, key)
                save_bmp(img, os.path.join(out_dir, "BITMAP", name + ".bmp"))
    save_bmp(icon.window_icon(src_dir), os.path.join(out_dir, "BITMAP", "ICON.bmp"))
    with open(os.path.join(out_dir, "art.stamp"), "w") as f:
        f.write("ok\n")


SRC_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "art")


def build_files(files_dir):
    src_dir = SRC_DIR
    os.makedirs(files_dir, exist_ok=True)
    for name, size in FILES_PICTURES:
        img = scene.render_file(os.path.join(src_dir, "files", name + ".scene"), src_dir, scale=2)
        if img.size != size:
            raise ArtError(f"{name}: size {img.size}, expected {size}")
        save_jpeg(img, os.path.join(files_dir, name + ".jpg"))


def main(argv):
    try:
        if len(argv) == 3 and argv[1] == "--files":
            build_files(argv[2])
        elif len(argv) == 3 and argv[1] == "--icon":
            icon.build(SRC_DIR, argv[2])
        elif len(argv) == 3:
            build_all(argv[1], argv[2])
        else:
            sys.stderr.write(__doc__)
            return 2
    except (ArtError, scene.SceneError, sprite.SpriteError, OSError) as e:
        sys.stderr.write(f"build_art: {e}\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
