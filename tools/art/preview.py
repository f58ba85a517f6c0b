#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Looks at the built pictures the way the game shows them.

    preview.py <out_dir> <preview_dir>

Writes sheet.png (every bitmap, enlarged, on a mid grey so the key colour shows as holes)
and place1.png .. place6.png (each place with its sprites at the place-table positions,
the player character and the front layer), as a 660 x 440 window.
"""
import os
import sys

import pillow  # noqa: F401,E402  (before Pillow itself)
from PIL import Image, ImageDraw  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from catalog import BITMAP_PICTURES, JPEG_PICTURES  # noqa: E402

# (picture, x, y) per place; (None, x, y) marks a hot spot
PLACES = {
    1: [("mob1_l", 343, 185), ("actor2_l", 470, 190), ("mob2_r", 200, 182), ("mob3_r", 140, 185), ("obj1", 30, 244)],
    2: [("actor3_r", 78, 143), ("mob4", 259, 141), ("mob5", 466, 164), ("mob2_l", 593, 131), (None, 37, 122),
        ("obj2", 389, 92), (None, 143, 159), ("obj3", 174, 153)],
    3: [("mob4", 259, 141), ("mob5", 466, 164), (None, 37, 122), ("obj2", 389, 92), (None, 143, 159),
        (None, 95, 159), ("obj3", 174, 153)],
    4: [(None, 102, 126), (None, 168, 138), (None, 200, 138), (None, 504, 127), (None, 569, 142), (None, 349, 150),
        ("actor4", 266, 136), ("mob6_r", 436, 125)],
    5: [(None, 519, 180), (None, 202, 175), ("actor4", 390, 157), ("mob7", 41, 140)],
    6: [("actor2_r", 221, 139), ("actor5", 339 + 80, 132), ("mob8_r", 336, 138)],
}
ACTOR_Y = {1: 182, 2: 132, 3: 132, 4: 125, 5: 142, 6: 127}
ACTOR_X = {1: 60, 2: 300, 3: 300, 4: 40, 5: 280, 6: 470}


def keyed(path):
    img = Image.open(path).convert("RGB")
    key = img.getpixel((0, img.size[1] - 1))
    mask = Image.new("L", img.size, 255)
    px, mp = img.load(), mask.load()
    for y in range(img.size[1]):
        for x in range(img.size[0]):
            if px[x, y] == key:
                mp[x, y] = 0
    return img, mask


def sheet(out, dst):
    items = [n for n, _ in BITMAP_PICTURES if _[0] < 200]
    scale = 4
    cols = 8
    rows = (len(items) + cols - 1) // cols
    canvas = Image.new("RGB", (cols * 170, rows * 370), (128, 128, 128))
    d = ImageDraw.Draw(canvas)
    for i, n in enumerate(items):
        img, mask = keyed(os.path.join(out, "BITMAP", n + ".bmp"))
        w, h = img.size
        s = scale if w < 60 else 1
        img = img.resize((w * s, h * s), Image.NEAREST)
        mask = mask.resize((w * s, h * s), Image.NEAREST)
        x, y = (i % cols) * 170 + 5, (i // cols) * 370 + 14
        if n.startswith("COMF"):
            canvas.paste(img, (x, y))
        else:
            canvas.paste(img, (x, y), mask)
        d.text((x, y - 12), n, fill=(0, 0, 0))
    canvas.save(os.path.join(dst, "sheet.png"))


def place(out, dst, n):
    win = Image.new("RGB", (660, 440), (0, 0, 0))
    win.paste(Image.open(os.path.join(out, "JPEG", f"BG{n:03d}.jpg")), (0, 64))
    d = ImageDraw.Draw(win)
    for pic, x, y in PLACES[n]:
        if pic is None:
            d.rectangle([x - 1, 64 + y - 1, x + 2, 64 + y + 2], fill=(255, 0, 255))
            continue
        img, mask = keyed(os.path.join(out, "BITMAP", pic.upper() + ".bmp"))
        win.paste(img, (x, 64 + y), mask)
    img, mask = keyed(os.path.join(out, "BITMAP", "ACTOR1_R.bmp"))
    win.paste(img, (ACTOR_X[n], 64 + ACTOR_Y[n]), mask)
    if n in (1, 5):
        img, mask = keyed(os.path.join(out, "BITMAP", f"BG{n:03d}F.bmp"))
        win.paste(img, (0, 68), mask)
    win.save(os.path.join(dst, f"place{n}.png"))


def scenes(out, dst):
    names = [n for n, _ in JPEG_PICTURES if n.startswith("BG1")]
    canvas = Image.new("RGB", (3 * 330, 5 * 156), (0, 0, 0))
    for i, n in enumerate(names):
        img = Image.open(os.path.join(out, "JPEG", n + ".jpg")).resize((330, 156), Image.LANCZOS)
        canvas.paste(img, ((i % 3) * 330, (i // 3) * 156))
    canvas.save(os.path.join(dst, "scenes.png"))


def main(argv):
    out, dst = argv[1], argv[2]
    os.makedirs(dst, exist_ok=True)
    sheet(out, dst)
    for n in PLACES:
        place(out, dst, n)
    scenes(out, dst)


if __name__ == "__main__":
    main(sys.argv)
