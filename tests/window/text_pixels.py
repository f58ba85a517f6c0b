#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""text_pixels.py AFTER X Y W H [BEFORE]

Passes when the region of AFTER holds drawn text (bright pixels on the dark band) and,
given BEFORE, when the region's pixels differ from it (a new line replaced the old one).
"""
import sys
from PIL import Image

path, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:6])
img = Image.open(path).convert("RGB")
x2, y2 = min(x + w, img.width), min(y + h, img.height)
box = (x, y, x2, y2)
bright = sum(1 for p in img.crop(box).getdata() if sum(p) > 3 * 160)
print(f"{bright} bright pixels in the message window")
if bright < 40:
    sys.exit(1)
if len(sys.argv) > 6:
    before = Image.open(sys.argv[6]).convert("RGB").crop(box)
    changed = sum(1 for a, b in zip(before.getdata(), img.crop(box).getdata()) if a != b)
    print(f"{changed} pixels changed since before the key")
    if changed < 40:
        sys.exit(1)
