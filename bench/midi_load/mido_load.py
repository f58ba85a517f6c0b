#!/usr/bin/env python3
"""mido in a process of its own, as midi_load_once runs the other loaders:
   mido_load.py FILE REPEATS SECONDS
loads FILE once (its time and the peak memory it takes), then again at least
REPEATS times and for at least SECONDS, and prints
   <first s> <peak bytes> <events> <total ticks> <fastest repeat s>"""
import gc
import re
import sys
import time

import mido


def status_bytes(field):
    with open("/proc/self/status") as f:
        return int(re.search(field + r":\s+(\d+)", f.read()).group(1)) * 1024


def load(path):
    start = time.perf_counter()
    song = mido.MidiFile(path)
    return song, time.perf_counter() - start


def main():
    path, repeats, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    gc.collect()
    with open("/proc/self/clear_refs", "w") as f:
        f.write("5")  # the peak resident size back to the present one
    baseline = status_bytes("VmRSS")
    song, first = load(path)
    peak = status_bytes("VmHWM") - baseline
    events = sum(len(track) for track in song.tracks)
    ticks = max(sum(m.time for m in track) for track in song.tracks)

    fastest, spent, i = None, 0.0, 0
    while i < 10000 and (i < repeats or spent < seconds):
        song = None
        gc.collect()
        song, s = load(path)
        spent += s
        fastest = s if fastest is None else min(fastest, s)
        i += 1
    print(f"{first:.9f} {peak} {events} {ticks} {fastest or 0:.9f}")


main()
