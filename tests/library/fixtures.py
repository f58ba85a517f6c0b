#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The small songs the example programs run on, and the check of a rendering.

  fixtures.py make DIR      writes DIR/song.mid and DIR/karaoke.mid
  fixtures.py onsets WAV    checks that the notes of song.mid start within
                            30 ms of their times in a rendering of it
  fixtures.py guide MD DIR  checks that the programs the guide MD shows are
                            the example programs under DIR, as they are

song.mid: 4/4 at 240 bpm (a beat is 250 ms, a measure 1 s), 480 ticks a beat,
three measures with a short note exactly on every beat, a program and a volume
set at tick 0 (what a seek must restore). karaoke.mid: lyric events, two of
them on the same tick, and a last one on the song's last tick.
"""
import os
import re
import struct
import sys
import wave

DIVISION = 480
BEAT_S = 0.25
BEATS = 12
LYRICS = ["Twin", "kle ", "twin", "kle ", "lit", "tle ", "star"]
LYRIC_TICKS = [0, 480, 960, 960, 1440, 1920, 2400]


def var_len(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def track(events):
    """events: (tick, bytes) in tick order."""
    data, last = b"", 0
    for tick, ev in events:
        data += var_len(tick - last) + ev
        last = tick
    data += b"\x00\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def smf(events):
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, DIVISION) + track(events)


def head():
    return [(0, b"\xff\x51\x03" + (250000).to_bytes(3, "big")),  # 240 bpm
            (0, b"\xff\x58\x04\x04\x02\x18\x08"),                 # 4/4
            (0, b"\xc0\x0b"),                                     # vibraphone
            (0, b"\xb0\x07\x64")]                                 # volume 100


def song():
    ev = head()
    for b in range(BEATS):
        ev.append((b * DIVISION, bytes([0x90, 72, 110])))
        ev.append((b * DIVISION + 48, bytes([0x80, 72, 0])))     # 25 ms
    ev.sort(key=lambda e: e[0])
    return smf(ev)


def karaoke():
    ev = head()
    for tick, text in zip(LYRIC_TICKS, LYRICS):
        ev.append((tick, b"\xff\x05" + var_len(len(text)) + text.encode()))
    ev.append((0, bytes([0x90, 60, 90])))
    ev.append((LYRIC_TICKS[-1], bytes([0x80, 60, 0])))
    ev.sort(key=lambda e: e[0])
    return smf(ev)


def onsets(path):
    with wave.open(path) as w:
        rate, n = w.getframerate(), w.getnframes()
        raw = w.readframes(n)
    samples = struct.unpack("<%dh" % (len(raw) // 2), raw)
    left = samples[0::2]
    win = int(rate * 0.002)  # 2 ms windows
    energy = [sum(abs(s) for s in left[i:i + win]) / win for i in range(0, len(left) - win, win)]
    peak = max(energy)
    found, armed = [], True
    for i in range(1, len(energy)):
        # A note starts where the level rises to twice what it was 10 to 30 ms before.
        before = max(energy[max(0, i - 15):max(1, i - 5)])
        if armed and energy[i] > 0.08 * peak and energy[i] > 2 * before + 1:
            found.append(i * win / rate)
            armed = False
        elif energy[i] < 0.5 * max(energy[max(0, i - 25):i + 1]):
            armed = True
    expected = [b * BEAT_S for b in range(BEATS)]
    bad = [t for t in expected if not any(abs(t - f) <= 0.030 for f in found)]
    extra = [f for f in found if not any(abs(t - f) <= 0.030 for t in expected)]
    print("onsets:", " ".join("%.3f" % f for f in found))
    if bad or extra:
        print("notes not sounding within 30 ms of their times:", bad, "sounds at no note's time:", extra)
        return 1
    print("all %d notes start within 30 ms of their times" % len(expected))
    return 0


def guide(md, root):
    text = open(md, encoding="utf-8").read()
    shown = re.findall(r"Complete program: \[`([^`]+)`\][^\n]*\n\n```cpp\n(.*?)```\n", text, re.S)
    if not shown:
        print("the guide shows no program")
        return 1
    bad = [name for name, code in shown
           if open(os.path.join(root, os.path.relpath(name, "examples")), encoding="utf-8").read() != code]
    for name in bad:
        print("the guide's copy of %s differs from the program" % name)
    if not bad:
        print("the guide shows %d example programs as they are" % len(shown))
    return 1 if bad else 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        with open(sys.argv[2] + "/song.mid", "wb") as f:
            f.write(song())
        with open(sys.argv[2] + "/karaoke.mid", "wb") as f:
            f.write(karaoke())
        with open(sys.argv[2] + "/lyrics.txt", "w") as f:
            f.write("".join("lyric %s\n" % t for t in LYRICS))
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "guide":
        return guide(sys.argv[2], sys.argv[3])
    if len(sys.argv) == 3 and sys.argv[1] == "onsets":
        return onsets(sys.argv[2])
    print(__doc__)
    return 2


sys.exit(main())
