#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Waits, as a person watching the screen would, for a program's first text.

Polls the X server for a visible window of the process, grabs it with xwd over and
over, and stops when the region holds enough bright (text) pixels. Prints the time
from START (seconds since the epoch, taken just before the program was started) to
the first grab that shows the text, in milliseconds.

    first_text.py PID START X Y W H [MIN_PIXELS]
"""
import struct
import subprocess
import sys
import time


def window_of(pid):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                         capture_output=True, text=True).stdout.split()
    return out[-1] if out else None


def bright_pixels(win, x, y, w, h, need):
    raw = subprocess.run(["xwd", "-silent", "-id", win], capture_output=True).stdout
    if len(raw) < 100:
        return 0
    f = struct.unpack(">25I", raw[:100])
    header, width, height = f[0], f[4], f[5]
    byte_order, bpp, line, ncolors = f[7], f[11], f[12], f[19]
    if bpp != 32:
        raise SystemExit("only 32-bit windows are read")
    data = raw[header + 12 * ncolors:]
    n = 0
    for yy in range(y, min(y + h, height)):
        row = data[yy * line:(yy + 1) * line]
        for xx in range(x, min(x + w, width)):
            p = row[4 * xx:4 * xx + 4]
            b, g, r = (p[0], p[1], p[2]) if byte_order == 0 else (p[3], p[2], p[1])
            if r > 160 and g > 160 and b > 160:
                n += 1
                if n >= need:
                    return n
    return n


def main():
    pid, start = int(sys.argv[1]), float(sys.argv[2])
    x, y, w, h = (int(v) for v in sys.argv[3:7])
    need = int(sys.argv[7]) if len(sys.argv) > 7 else 40
    deadline = time.time() + 30
    win = None
    while time.time() < deadline:
        if win is None:
            win = window_of(pid)
        if win is not None:
            try:
                if bright_pixels(win, x, y, w, h, need) >= need:
                    print(f"{(time.time() - start) * 1000:.0f}")
                    return 0
            except (struct.error, IndexError):
                pass
        time.sleep(0.005)
    print("timeout", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
