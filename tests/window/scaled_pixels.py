#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""scaled_pixels.py WINDOWED FULLSCREEN

Passes when FULLSCREEN (a screenshot of the whole screen) shows WINDOWED (a
screenshot of the window) scaled by a whole factor, centred, on black: the factor and
the offset are worked out from the screen size as the game must choose them, every
sampled picture pixel fills its whole square, and the border is black. The factor is 1
when the window already shows the picture at the factor the screen holds.
"""
import sys
from PIL import Image

win = Image.open(sys.argv[1]).convert("RGB")
full = Image.open(sys.argv[2]).convert("RGB")
w, h = win.size
W, H = full.size
s = min(W // w, H // h)
ox, oy = (W - w * s) // 2, (H - h * s) // 2
print(f"screen {W}x{H}: factor {s}, picture at {ox},{oy}")
if s < 1:
    sys.exit("the screen is smaller than the window")

def close(a, b):
    return all(abs(x - y) <= 8 for x, y in zip(a, b))

samples = bad = 0
for cy in range(0, h, 5):
    for cx in range(0, w, 5):
        want = win.getpixel((cx, cy))
        for dx, dy in ((0, 0), (s - 1, s - 1)):
            samples += 1
            if not close(full.getpixel((ox + cx * s + dx, oy + cy * s + dy)), want):
                bad += 1
print(f"{samples - bad} of {samples} sampled pixels match the window scaled by {s}")
border = [(0, 0), (W - 1, H - 1), (ox - 1, H // 2), (ox + w * s, H // 2)]
if oy > 0:
    border += [(W // 2, oy - 1), (W // 2, oy + h * s)]
lit = [p for p in border if full.getpixel(p) != (0, 0, 0)]
if lit:
    sys.exit(f"border not black at {lit}")
if bad > samples // 100:
    sys.exit("the picture is not the window scaled by a whole number")
