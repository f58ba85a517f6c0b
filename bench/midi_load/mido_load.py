#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""mido in a process of its own, as midi_load_once runs the other loaders:
   mido_load.py FILE REPEATS SECONDS
loads FILE once (its time and the peak memory it takes), then again at least
REPEATS times and for at least SECONDS, and prints
   <first s> <peak bytes> <events> <total ticks> <fastest repeat s> <first cpu s> <least repeat cpu s>"""
import gc
import re
import resource
import sys
import time

import mido


def status_bytes(field):
    with open("/proc/self/status") as f:
        return int(re.search(field + r":\s+(\d+)", f.read()).group(1)) * 1024


def cpu_seconds():
    u = resource.getrusage(resource.RUSAGE_SELF)
    return u.ru_utime + u.ru_stime


def load(path):
    start, cpu = time.perf_counter(), cpu_seconds()
    song = mido.MidiFile(path)
    return song, time.perf_counter() - start, cpu_seconds() - cpu


def main():
    path, repeats, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    gc.collect()
    with open("/proc/self/clear_refs", "w") as f:
        f.write("5")  # the peak resident size back to the present one
    baseline = status_bytes("VmRSS")
    song, first, first_cpu = load(path)
    peak = status_bytes("VmHWM") - baseline
    events = sum(len(track) for track in song.tracks)
    ticks = max(sum(m.time for m in track) for track in song.tracks)

    fastest, fastest_cpu, spent, i = 0.0, 0.0, 0.0, 0
    while i < 10000 and (i < repeats or spent < seconds):
        song = None
        gc.collect()
        song, s, cpu = load(path)
        spent += s
        fastest = s if i == 0 else min(fastest, s)
        fastest_cpu = cpu if i == 0 else min(fastest_cpu, cpu)
        i += 1
    print(f"{first:.9f} {peak} {events} {ticks} {fastest:.9f} {first_cpu:.9f} {fastest_cpu:.9f}")


main()
