#!/usr/bin/env python3
"""Loads a MIDI file with mido. Prints: seconds to load, number of events, and
(with --memory) the bytes Python holds for the loaded file."""
import sys
import time

import mido

path = sys.argv[1]
memory = "--memory" in sys.argv
if memory:
    import tracemalloc
    tracemalloc.start()
start = time.perf_counter()
song = mido.MidiFile(path)
seconds = time.perf_counter() - start
events = sum(len(track) for track in song.tracks)
held = tracemalloc.get_traced_memory()[0] if memory else 0
print(f"{seconds:.6f} {events} {held}")
