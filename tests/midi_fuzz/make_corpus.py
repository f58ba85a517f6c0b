#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the fuzzer's seed corpus: a few tiny Standard MIDI Files that between
them hold every kind of event the reader knows, and some broken ones."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def vlq(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.insert(0, 0x80 | (v & 0x7F))
        v >>= 7
    return bytes(out)


def meta(delta, kind, data):
    return vlq(delta) + bytes([0xFF, kind]) + vlq(len(data)) + data


def sysex(delta, data):
    return vlq(delta) + bytes([0xF0]) + vlq(len(data)) + data


def track(events):
    return b"MTrk" + struct.pack(">I", len(events)) + events


def song(fmt, division, tracks):
    return b"MThd" + struct.pack(">IHHH", 6, fmt, len(tracks), division) + b"".join(track(t) for t in tracks)


END = meta(0, 0x2F, b"")

files = {
    # One track: tempo, time signature, notes with running status.
    "format0.mid": song(0, 480, [
        meta(0, 0x51, bytes([0x07, 0xA1, 0x20])) + meta(0, 0x58, bytes([3, 2, 24, 8]))
        + bytes([0x00, 0x90, 60, 100, 0x83, 0x60, 62, 100, 0x00, 60, 0, 0x83, 0x60, 0x80, 62, 0])
        + meta(0, 0x51, bytes([0x03, 0xD0, 0x90])) + bytes([0x60, 0xC1, 5, 0x00, 0xE1, 0, 0x40])
        + meta(480, 0x2F, b"")]),
    # Karaoke-style tracks: names with port and channel, lyrics, markers, port event.
    "karaoke.mid": song(1, 96, [
        meta(0, 0x03, b"Song title") + meta(0, 0x58, bytes([6, 3, 24, 8])) + meta(0, 0x06, b"E-01")
        + meta(384, 0x06, b"E-06 end") + END,
        meta(0, 0x03, b"0012 Melody") + meta(0, 0x05, b"la") + bytes([0x00, 0x90, 64, 90, 0x60, 0x90, 64, 0])
        + meta(0, 0x05, b"lu") + END,
        meta(0, 0x21, bytes([1])) + bytes([0x00, 0xB3, 7, 100, 0x00, 0xB3, 0, 1, 0x00, 0xB3, 32, 2]) + END,
    ]),
    # Resets and the sound module's display.
    "sysex.mid": song(0, 120, [
        sysex(0, bytes([0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7]))
        + sysex(10, bytes([0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7]))
        + sysex(10, bytes([0x41, 0x10, 0x45, 0x12, 0x10, 0x00, 0x00]) + b"Hello" + bytes([0x10, 0xF7]))
        + sysex(10, bytes([0x41, 0x10, 0x45, 0x12, 0x10, 0x01, 0x00]) + bytes(range(0, 64)) + bytes([0x10, 0xF7]))
        + meta(0, 0x7F, bytes([0, 0, 0x41])) + END]),
    # Running status across a meta event, and a track that starts without a status.
    "running.mid": song(1, 48, [
        bytes([0x00, 0x91, 60, 100]) + meta(0, 0x01, b"a") + bytes([0x00, 0x02, 0x01, ord("b")]) + END,
        bytes([0x00, 0x40, 0x01]) + END,
    ]),
    # A chunk of another kind between the tracks, and a truncated last track.
    "alien.mid": (b"MThd" + struct.pack(">IHHH", 6, 1, 2, 240) + b"XFIH" + struct.pack(">I", 3) + b"abc"
                  + track(bytes([0x00, 0x92, 50, 60]) + END) + b"MTrk" + struct.pack(">I", 40)
                  + bytes([0x81, 0x00, 0x92, 50])),
    # Damage seen in real files: running status over meta and system-exclusive
    # events, system common and real-time bytes in a track, a data byte with
    # no status, bytes after the end of a track, an event that runs past its chunk.
    "damaged.mid": song(1, 96, [
        bytes([0x00, 0x90, 60, 100]) + meta(0, 0x01, b"verse") + bytes([0x30, 62, 100])
        + sysex(0, bytes([0x7E, 0x09, 0xF7])) + bytes([0x30, 64, 100, 0x00, 0xF1, 0x21, 0x00, 0xF2, 1, 2,
                                                        0x00, 0xF3, 3, 0x00, 0xF6, 0x00, 0xF8, 0x00, 0xFE,
                                                        0x10, 65, 100])
        + END + bytes([0x00, 0x90, 72, 100]) + b"MTrk",
        bytes([0x00, 0x3C, 0x00, 0x91, 48, 90, 0x00, 0xF4, 0x00, 0xF5, 0x00, 0xF9, 0x00, 0xFD, 0x20, 50, 90])
        + bytes([0x00, 0xF0, 0x64, 0x41, 0x10]),
        bytes([0x00, 0x92, 40, 80]) + meta(0x60, 0x2F, b""),
    ]),
    # A song that marks its loop three ways.
    "loop.mid": song(0, 96, [
        meta(0, 0x58, bytes([4, 2, 24, 8])) + bytes([0x00, 0xB0, 111, 0, 0x00, 0xB0, 116, 0])
        + meta(0, 0x06, b"loopStart") + bytes([0x00, 0x90, 60, 100, 0x83, 0x00, 0xB0, 117, 127])
        + meta(0, 0x06, b"loopEnd") + bytes([0x00, 0x80, 60, 0]) + END]),
}

os.makedirs(os.path.join(HERE, "corpus"), exist_ok=True)
for name, data in files.items():
    with open(os.path.join(HERE, "corpus", name), "wb") as f:
        f.write(data)
