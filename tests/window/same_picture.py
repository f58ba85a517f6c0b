#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""same_picture.py BEFORE AFTER

Passes when the two screenshots hold the same pixels.
"""
import sys
from PIL import Image

before = Image.open(sys.argv[1]).convert("RGB")
after = Image.open(sys.argv[2]).convert("RGB")
if before.size != after.size:
    print(f"sizes differ: {before.size} and {after.size}")
    sys.exit(1)
changed = sum(1 for a, b in zip(before.getdata(), after.getdata()) if a != b)
print(f"{changed} pixels changed")
sys.exit(1 if changed else 0)
