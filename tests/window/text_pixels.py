#!/usr/bin/env python3
"""text_pixels.py IMAGE X Y W H: passes when the region holds drawn text (bright pixels)."""
import sys
from PIL import Image

path, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:6])
img = Image.open(path).convert("RGB")
x2, y2 = min(x + w, img.width), min(y + h, img.height)
bright = sum(1 for yy in range(y, y2) for xx in range(x, x2)
             if sum(img.getpixel((xx, yy))) > 3 * 160)
print(f"{bright} bright pixels in the message window")
sys.exit(0 if bright >= 40 else 1)
