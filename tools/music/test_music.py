#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks of the MIDI writer and the four tunes: python3 tools/music/test_music.py"""
import os
import struct
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compose  # noqa: E402
import smf  # noqa: E402
from theory import Chord, melody, pitch  # noqa: E402


def read_smf(data):
    """A small reader for what smf.write produces: returns (format, division, tracks of (tick, bytes))."""
    assert data[:4] == b"MThd"
    _, fmt, ntracks, division = struct.unpack(">IHHH", data[4:14])
    pos, tracks = 14, []
    for _ in range(ntracks):
        assert data[pos:pos + 4] == b"MTrk"
        (length,) = struct.unpack(">I", data[pos + 4:pos + 8])
        body, pos = data[pos + 8:pos + 8 + length], pos + 8 + length
        i, tick, events = 0, 0, []
        while i < len(body):
            delta, i = smf.read_vlq(body, i)
            tick += delta
            status = body[i]
            if status == 0xFF:
                n = body[i + 2]  # short metas only
                ev, i = body[i:i + 3 + n], i + 3 + n
            elif status & 0xF0 in (0xC0, 0xD0):
                ev, i = body[i:i + 2], i + 2
            else:
                ev, i = body[i:i + 3], i + 3
            events.append((tick, ev))
        tracks.append(events)
    return fmt, division, tracks


class Writer(unittest.TestCase):
    def test_variable_length_quantities(self):
        for n, expected in [(0, b"\x00"), (0x7F, b"\x7F"), (0x80, b"\x81\x00"), (0x3FFF, b"\xFF\x7F"),
                            (0x4000, b"\x81\x80\x00"), (0x0FFFFFFF, b"\xFF\xFF\xFF\x7F")]:
            self.assertEqual(smf.vlq(n), expected, n)
        with self.assertRaises(ValueError):
            smf.vlq(-1)

    def test_note_off_comes_before_a_note_on_at_the_same_tick(self):
        t = smf.Track("t")
        t.note(0, 480, 0, 60, 100)
        t.note(480, 480, 0, 60, 100)
        events = read_smf(b"MThd" + struct.pack(">IHHH", 6, 1, 1, 480) + t.encode(960))[2][0]
        notes = [(tick, ev[0] & 0xF0) for tick, ev in events if ev[0] != 0xFF]
        self.assertEqual(notes, [(0, 0x90), (480, 0x80), (480, 0x90), (960, 0x80)])
        self.assertEqual(events[-1], (960, b"\xFF\x2F\x00"))

    def test_bad_notes_and_late_events_are_refused(self):
        t = smf.Track("t")
        for args in [(0, 10, 0, 128, 100), (0, 10, 0, 60, 0), (0, 0, 0, 60, 100)]:
            with self.assertRaises(ValueError):
                t.note(*args)
        t.note(0, 500, 0, 60, 100)
        with self.assertRaises(ValueError):
            t.encode(480)

    def test_notation(self):
        self.assertEqual(pitch("C4"), 60)
        self.assertEqual(pitch("F#5"), 78)
        self.assertEqual(melody("C4q re D4h."), [(0, 1.0, 60), (1.0, 0.5, None), (1.5, 3.0, 62)])
        self.assertEqual(Chord("A/C#").bass_key(36), 37)
        self.assertEqual(sorted(Chord("Em7").tones()), [2, 4, 7, 11])
        for bad in ["H4q", "C4x", "Cq"]:
            with self.assertRaises(ValueError):
                melody(bad)
        with self.assertRaises(ValueError):
            Chord("Cblue")


class Tunes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        compose.main(["compose.py", cls.tmp.name])

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_each_tune_loops_cleanly(self):
        for name in compose.TUNES:
            with self.subTest(name):
                with open(os.path.join(self.tmp.name, name), "rb") as f:
                    fmt, division, tracks = read_smf(f.read())
                self.assertEqual((fmt, division), (1, 480))
                tempos = [(t, ev) for tr in tracks for t, ev in tr if ev[:2] == b"\xFF\x51"]
                self.assertEqual(len(tempos), 1, "one tempo from start to end")
                self.assertEqual(tempos[0][0], 0)
                us = int.from_bytes(tempos[0][1][3:6], "big")
                ends = {tr[-1][0] for tr in tracks}
                self.assertEqual(len(ends), 1, "every track ends together")
                end = ends.pop()
                seconds = end / division * us / 1e6
                self.assertTrue(60 <= seconds <= 120, f"{seconds:.1f} s")
                bar = 4 * division  # every tune is in 4/4
                sounding, last_off, bass = {}, 0, []
                channels, programs = set(), set()
                for tr in tracks:
                    for tick, ev in tr:
                        kind, ch = ev[0] & 0xF0, ev[0] & 0x0F
                        if ev[0] == 0xFF:
                            continue
                        if kind == 0xC0:
                            programs.add(ch)
                        if kind == 0x90:
                            channels.add(ch)
                            sounding[(ch, ev[1])] = sounding.get((ch, ev[1]), 0) + 1
                            if ch == 3:
                                bass.append((tick, ev[1]))
                        elif kind == 0x80:
                            sounding[(ch, ev[1])] -= 1
                            last_off = max(last_off, tick)
                self.assertFalse([k for k, v in sounding.items() if v], "no hanging notes")
                self.assertLessEqual(last_off, end, "every note released by the end")
                self.assertIn(9, channels, "drums on channel 10")
                self.assertTrue({0, 1, 2, 3} <= programs, "program changes on the melodic channels")

                # The loop: markers on the conductor track, controller 111 at the same tick.
                markers = [(t, ev[3:]) for t, ev in tracks[0] if ev[:2] == b"\xFF\x06"]
                self.assertEqual([m for _, m in markers], [b"loopStart", b"loopEnd"])
                start, stop = markers[0][0], markers[1][0]
                cc111 = [t for tr in tracks for t, ev in tr if ev[0] & 0xF0 == 0xB0 and ev[1] == 111]
                self.assertEqual(cc111, [start])
                self.assertEqual(stop, end, "the loop ends where the file ends")
                self.assertEqual(start % bar, 0, "the loop starts on a bar line")
                self.assertGreater(start, 0, "an intro before the loop")
                self.assertGreaterEqual((end - start) / division * us / 1e6, 60, "a body of a minute or more")
                # The bass before the loop end leads back into the body's first bass by a
                # fifth or a step.
                at_start = [k for t, k in bass if t == start]
                self.assertTrue(at_start, "a bass note on the loop start")
                last = bass[-1][1]
                tonic = at_start[0] % 12
                self.assertIn((tonic - last) % 12, (1, 2, 5, 7, 10, 11), "the turnaround leads home")

    def test_the_same_tunes_each_time(self):
        with tempfile.TemporaryDirectory() as other:
            compose.main(["compose.py", other])
            for name in compose.TUNES:
                a, b = (open(os.path.join(d, name), "rb").read() for d in (self.tmp.name, other))
                self.assertEqual(a, b, name)


if __name__ == "__main__":
    unittest.main()
