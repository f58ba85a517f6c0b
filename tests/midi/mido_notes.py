#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the note-ons a reference reader (mido) finds in a MIDI file, one
"track tick channel key velocity" line each, in track and file order."""
import sys

import mido

song = mido.MidiFile(sys.argv[1])
for number, track in enumerate(song.tracks):
    tick = 0
    for msg in track:
        tick += msg.time
        if msg.type == "note_on" and msg.velocity > 0:
            print(number, tick, msg.channel, msg.note, msg.velocity)
