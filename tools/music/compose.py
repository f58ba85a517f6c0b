#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Composes the game's four background tunes as General MIDI files.

    compose.py <files_dir>      writes midi01.mid .. midi04.mid

01 travel (the platform and the station), 02 the night train, 03 unease (the border,
the empty flat), 04 home (the street, the ending). Each tune keeps one tempo and is an
intro played once and a body that loops: the body starts on the tonic on a bar line and
ends on a turnaround that leads back into it. The loop is marked the two ways players
read it: "loopStart" and "loopEnd" markers on the conductor track, and controller 111
at the loop start; the loop ends at the end of the file. Every note is released by the
end, so a player that ignores the marks and restarts the whole file from the intro
still follows on without a hanging note.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import smf  # noqa: E402
from theory import Chord, bars, melody, pitch, beats  # noqa: E402

DIV = 480
DRUM_CH = 9
DRUM_KEYS = {"K": 36, "S": 38, "k": 37, "H": 42, "O": 46, "R": 51, "C": 49, "T": 45, "t": 41, "M": 70, "B": 39}


class Song:
    # level: the factor on every part's channel volume that brings the tune's peak, played
    # by the game's synthesizer at its one output gain and 100 % volume, to about -2 dBFS
    # (the four tunes sound equally loud; measure with qmidi render and sox ... stat).
    def __init__(self, name, bpm, beats_per_bar=4, level=1.0):
        self.name, self.bpm, self.bpb = name, bpm, beats_per_bar
        self.level = level
        self.conductor = smf.Track(name)
        self.conductor.tempo(0, bpm)
        self.conductor.time_signature(0, beats_per_bar, 4)
        self.parts = {}
        self.chords = []  # per bar: list of Chord (one or two)
        self.bar_count = 0
        self.loop_bar = None  # the bar the body starts at

    def part(self, name, ch, program, volume=100, pan=64, reverb=40, chorus=0):
        t = smf.Track(name)
        if ch != DRUM_CH:
            t.program(0, ch, program)
        t.control(0, ch, 7, min(127, round(volume * self.level)))
        t.control(0, ch, 10, pan)
        t.control(0, ch, 91, reverb)
        t.control(0, ch, 93, chorus)
        self.parts[name] = (t, ch)

    def tick(self, bar, beat=0.0):
        return round((bar * self.bpb + beat) * DIV)

    # -- harmony ------------------------------------------------------------------
    def chart(self, text):
        """Appends bars of chords; returns the number of the first bar added."""
        first = len(self.chords)
        self.chords += bars(text)
        self.bar_count = max(self.bar_count, len(self.chords))
        return first

    def chord_at(self, bar, beat):
        cs = self.chords[bar]
        if len(cs) == 1:
            return cs[0]
        return cs[min(len(cs) - 1, int(beat / (self.bpb / len(cs))))]

    # -- writing notes ------------------------------------------------------------
    def note(self, part, bar, beat, length, key, vel, gate=0.9):
        t, ch = self.parts[part]
        ln = max(30, round(length * DIV * gate))
        t.note(self.tick(bar, beat), ln, ch, key, max(1, min(127, vel)))

    def line(self, part, bar, text, vel=96, gate=0.92, shift=0, accent=8):
        """A melody written in the notation of theory.melody, starting at the given bar."""
        total = beats(text)
        if abs(total / self.bpb - round(total / self.bpb)) > 1e-6:
            raise ValueError(f"{self.name}/{part}: a phrase of {total} beats is not whole bars")
        for off, ln, key in melody(text):
            if key is None:
                continue
            b, beat = bar + int(off // self.bpb), off % self.bpb
            v = vel + (accent if beat == 0 else 0) - (6 if beat % 1 else 0)
            self.note(part, b, beat, ln, key + shift, v, gate)
        return bar + round(total / self.bpb)

    def drums(self, part, bar, grids, count=1, vel=90):
        """Drum grids: {"K": "x...x..."} one character a step, steps spread over the bar.
        x normal, X accent, o soft, . silent."""
        for n in range(count):
            for inst, grid in grids.items():
                steps = len(grid)
                for i, c in enumerate(grid):
                    if c == ".":
                        continue
                    v = {"x": vel, "X": vel + 20, "o": vel - 35}[c]
                    self.note(part, bar + n, i * self.bpb / steps, self.bpb / steps, DRUM_KEYS[inst], v, 0.5)

    # -- accompaniment from the chord chart -------------------------------------------
    def bass(self, part, first, last, style="root5", vel=92, low=36):
        for bar in range(first, last):
            for half, beat in enumerate(range(0, self.bpb, 2 if self.bpb == 4 else 3)):
                c = self.chord_at(bar, beat)
                if style == "root5":
                    self.note(part, bar, beat, 1.5, c.bass_key(low), vel + (6 if beat == 0 else 0))
                    self.note(part, bar, beat + 1.5, 0.5, c.fifth_key(low) if half else c.bass_key(low) + 12, vel - 18)
                elif style == "whole":
                    self.note(part, bar, beat, 2 if self.bpb == 4 else 3, c.bass_key(low), vel, 0.97)
                elif style == "pulse":
                    for e in range(4 if self.bpb == 4 else 6):
                        k = c.bass_key(low) + (12 if e == 3 else 0)
                        self.note(part, bar, beat + e * 0.5, 0.5, k, vel - (0 if e == 0 else 14), 0.7)
                elif style == "waltz":
                    self.note(part, bar, beat, 1, c.bass_key(low), vel)

    def arpeggio(self, part, first, last, low, high, pattern=(0, 2, 3, 1, 2, 3, 1, 2), vel=70, step=0.5):
        for bar in range(first, last):
            n = round(self.bpb / step)
            for i in range(n):
                beat = i * step
                tones = self.chord_at(bar, beat).voicing(low, high)
                k = tones[pattern[i % len(pattern)] % len(tones)]
                self.note(part, bar, beat, step * 2, k, vel + (8 if i == 0 else 0), 0.9)

    def pad(self, part, first, last, low, high, vel=58, size=4):
        for bar in range(first, last):
            cs = self.chords[bar]
            span = self.bpb / len(cs)
            for j, c in enumerate(cs):
                for k in c.voicing(low, high)[:size]:
                    self.note(part, bar, j * span, span, k, vel, 0.98)

    def stabs(self, part, first, last, low, high, beats_at=(0.5, 1.5, 2.5, 3.5), vel=64, length=0.35):
        for bar in range(first, last):
            for beat in beats_at:
                for k in self.chord_at(bar, beat).voicing(low, high)[:4]:
                    self.note(part, bar, beat, length, k, vel, 1.0)

    def final_chord(self, part, bar, low, high, vel=64, beats_long=3):
        for k in self.chords[bar][-1].voicing(low, high)[:4]:
            self.note(part, bar, 0, beats_long, k, vel, 0.95)

    def loop_from(self, bar):
        """Marks the body: it loops from this bar to the end of the tune."""
        self.loop_bar = bar

    def save(self, path):
        end = self.tick(self.bar_count)
        if self.loop_bar is not None:
            start = self.tick(self.loop_bar)
            self.conductor.meta(start, 0x06, b"loopStart")
            self.conductor.meta(end, 0x06, b"loopEnd")
            track, ch = next(iter(self.parts.values()))
            track.control(start, ch, 111, 0)
        for track, _ in self.parts.values():
            track.release_by(end)
        tracks = [self.conductor] + [t for t, _ in self.parts.values()]
        smf.write(path, DIV, tracks, end)
        return self.bar_count * self.bpb * 60 / self.bpm


# ------------------------------------------------------------------------------------
def travel():
    """01: walking pace, a little wistful: flute and clarinet over a nylon guitar."""
    s = Song("Quillmarsh: travel", 100)
    s.part("flute", 0, 73, 96, 70, 50)
    s.part("clarinet", 1, 71, 82, 52, 50)
    s.part("guitar", 2, 24, 92, 78, 40)
    s.part("bass", 3, 32, 100, 64, 20)
    s.part("strings", 4, 48, 64, 60, 60)
    s.part("drums", DRUM_CH, 0, 80, 64, 30)
    A = "D | A/C# | Bm | G | D | G | Em7,A7 | D"
    A2 = "D | A/C# | Bm | G | D | G | Em7,A7 | D"
    B = "Bm | F#m | G | D | Em | Bm | G | A7"
    intro = s.chart("D | Dsus2")
    a1 = s.chart(A)
    a2 = s.chart(A2)
    b1 = s.chart(B)
    a3 = s.chart(A)
    turn = s.chart("G | Em7,A7")
    s.loop_from(a1)
    mel_a = ("F#5q A5q G5e F#5e E5q  E5h. rq  D5q F#5q B5q A5e F#5e  G5h rq D5e E5e  "
             "F#5q A5q D6q C#6e B5e  B5q. A5e G5q E5q  G5q F#5q E5q C#5q  D5h. rq")
    mel_a2 = ("F#5q A5q G5e F#5e E5q  E5h. A4e C#5e  D5q F#5q B5q A5e F#5e  G5h. rq  "
              "A5q F#5q D6q C#6e B5e  B5q. A5e G5q B5q  A5q G5e F#5e E5q C#5q  D5h. rq")
    mel_b = ("D6q. C#6e B5h  C#6q. B5e A5h  B5q A5q G5q D5q  F#5h. rq  "
             "G5q. F#5e E5h  F#5q. E5e D5h  D5q G5q B5q D6q  C#6h. rq")
    s.line("flute", a1, mel_a)
    s.line("clarinet", a2, mel_a2, vel=92, shift=-12)
    s.line("flute", b1, mel_b)
    s.line("clarinet", b1, "B4h D5h  C#5h A4h  B4h G4h  F#4h. rq  G4h. rq  F#4h. rq  G4h B4h  A4h. rq", vel=76)
    s.line("flute", a3, mel_a)
    s.line("clarinet", a3, "A4w  A4w  F#4w  G4w  F#4w  G4w  G4h G4h  F#4h. rq", vel=68)
    s.line("flute", turn, "B5q. A5e G5q E5q  G5h E5q C#5q", vel=84)
    s.line("clarinet", turn, "D5w  B4h C#5h", vel=68)
    s.arpeggio("guitar", intro, turn + 2, 50, 69)
    s.bass("bass", a1, turn + 2)
    s.bass("bass", intro, a1, style="whole", vel=80)
    s.pad("strings", b1, a3 + 8, 55, 74, vel=52)
    groove = {"K": "x.......x.......", "k": "....x.......x...", "H": "o.x.o.x.o.x.o.x."}
    s.drums("drums", intro, {"H": "o.o.o.o.o.o.o.o."}, count=2)
    s.drums("drums", a1, groove, count=turn + 2 - a1)
    for bar in (a1 + 7, a2 + 7, b1 + 7, turn + 1):
        s.drums("drums", bar, {"T": "..........o.o...", "t": "..............x."}, vel=72)
    for bar in (a1, a2, b1, a3):
        s.drums("drums", bar, {"C": "o..............."}, vel=80)
    return s


def night_train():
    """02: the night train: a rail rhythm under electric piano, vibraphone and strings."""
    s = Song("Quillmarsh: night train", 116, level=1.13)
    s.part("vibes", 0, 11, 92, 50, 60)
    s.part("violin", 1, 40, 84, 80, 70)
    s.part("epiano", 2, 4, 80, 70, 50, 30)
    s.part("bass", 3, 33, 100, 64, 20)
    s.part("strings", 4, 49, 70, 60, 70)
    s.part("drums", DRUM_CH, 0, 86, 64, 30)
    A = "Am | Am | F | G | Am | Am | Dm | E7"
    B = "F | G | Em | Am | Dm | G | Fmaj7 | E7"
    intro = s.chart("Am | Am | Am | Am")
    a1 = s.chart(A)
    b1 = s.chart(B)
    a2 = s.chart(A)
    b2 = s.chart(B)
    turn = s.chart("Dm | E7")
    s.loop_from(a1)
    mel_a = "A4q C5q E5q D5q  C5q. B4e A4h  F4q A4q C5q E5q  D5h. rq  E5q A5q G5q E5q  C5q. D5e E5h  F5q E5q D5q C5q  B4h G#4h"
    mel_b = "C5h A4q C5q  D5h. B4q  E5q G5q B5q G5q  A5h. rq  F5q. E5e D5q A4q  B4q D5q G5q F5q  E5h C5h  B4h. G#4q"
    s.line("vibes", a1, mel_a)
    s.line("violin", b1, mel_b, vel=88, gate=0.98)
    s.line("vibes", a2, mel_a, vel=90)
    s.line("violin", a2, "E5w  E5w  C5w  D5w  E5w  E5w  D5w  B4h G#4h", vel=70, gate=0.98)
    s.line("violin", b2, mel_b, vel=92, gate=0.98)
    s.line("vibes", b2, mel_b, vel=70, shift=12)
    s.line("vibes", turn, "F5q E5q D5q A4q  B4h. G#4q", vel=84)
    s.stabs("epiano", a1, turn + 2, 52, 71)
    s.pad("epiano", intro, a1, 57, 72, vel=56)
    s.pad("strings", b1, turn + 2, 52, 72, vel=54)
    s.bass("bass", intro + 2, turn + 2, style="pulse", low=33)
    rails = {"K": "x..x....x..x....", "T": "o..o....o..o....", "H": "o.x.o.x.o.x.o.x.", "M": "oooooooooooooooo"}
    s.drums("drums", intro, {"H": "o.o.o.o.o.o.o.o.", "M": "oooooooooooooooo"}, count=2)
    s.drums("drums", intro + 2, rails, count=turn + 2 - intro - 2)
    s.drums("drums", a1, {"k": "....x.......x..."}, count=turn + 2 - a1)
    for bar in (a1, b1, a2, b2):
        s.drums("drums", bar, {"C": "o..............."}, vel=82)
    return s


def unease():
    """03: unease: slow low strings, a sparse high piano that rubs against them, a heartbeat."""
    s = Song("Quillmarsh: unease", 66, level=1.233)
    s.part("cello", 0, 42, 96, 50, 70)
    s.part("piano", 1, 0, 74, 84, 90)
    s.part("tremolo", 2, 44, 66, 70, 80)
    s.part("contrabass", 3, 43, 90, 60, 60)
    s.part("horn", 4, 60, 62, 40, 80)
    s.part("drums", DRUM_CH, 0, 84, 64, 60)
    A = "Dm | Dm | Bb | A | Dm | Gm | Eb | A7"
    # The second section climbs away from the tonic over a held pedal, then falls back
    # through the same dominant, so the body repeats half as often.
    B = "Gm | Gm | Dm/A | Dm/A | Eb | Cm6 | Bb | A7"
    intro = s.chart("Dm | Dm")
    a1 = s.chart(A)
    b1 = s.chart(B)
    a2 = s.chart(A)
    s.loop_from(a1)
    s.line("cello", a1, "D3h E3h  F3h. E3q  D3h Bb2h  A2w  F3h G3h  A3h Bb3h  G3h. Eb3q  E3h C#3h",  vel=88, gate=0.98)
    s.line("cello", a2, "D3h E3h  F3h. G3q  F3h D3h  C#3w  F3h G3h  A3h Bb3q A3q  G3h Eb3h  C#3h. E3q", vel=92, gate=0.98)
    s.line("horn", b1, "D4h. C4q  Bb3w  A3h. F3q  A3w  G3h Bb3h  Eb4h. C4q  D4w  C#4w", vel=66, gate=0.98)
    s.line("cello", b1, "G2w  Bb2w  A2w  A2w  Eb3w  C3w  Bb2w  A2w", vel=80, gate=0.98)
    s.line("piano", b1, "rw  rh G5q F#5q  rw  rh A5q G#5q  rw  rh Eb6q D6q  rw  rq E6q F6q E6q", vel=60, gate=1.0)
    s.line("piano", a2, "rh A5q G#5q  rw  rh F5q E5q  rw  rh Bb5q A5q  rw  rq Eb6q D6h  C#6h. rq", vel=70, gate=1.0)
    s.line("piano", a1, "rw  rh. D6q  rw  rw  rw  rh. Db6q  rw  rw", vel=56, gate=1.0)
    s.line("horn", a2 + 4, "A3w  Bb3w  Bb3w  A3w", vel=64, gate=0.98)
    s.pad("tremolo", intro, a2 + 8, 50, 65, vel=46, size=3)
    s.bass("contrabass", intro, a1, style="whole", vel=84, low=38)
    s.bass("contrabass", a1, b1 + 2, style="whole", vel=84, low=38)
    s.bass("contrabass", b1 + 2, b1 + 4, style="whole", vel=70, low=33)
    s.bass("contrabass", b1 + 4, a2 + 8, style="whole", vel=84, low=38)
    heart = {"t": "x.o.............", "R": "................"}
    s.drums("drums", intro, heart, count=a2 + 8 - intro, vel=80)
    s.drums("drums", b1, {"C": "o..............."}, vel=64)
    s.drums("drums", a2, {"C": "o..............."}, vel=70)
    s.drums("drums", a2 + 6, {"T": "..........o.o.o."}, vel=70)
    return s


def home():
    """04: home: a warm music-box tune over piano, strings and a light brush groove."""
    s = Song("Quillmarsh: home", 84, level=1.037)
    s.part("musicbox", 0, 10, 118, 70, 60)
    s.part("piano", 1, 0, 110, 56, 50)
    s.part("strings", 2, 49, 88, 64, 70)
    s.part("bass", 3, 32, 110, 64, 30)
    s.part("flute", 4, 73, 100, 80, 60)
    s.part("drums", DRUM_CH, 0, 90, 64, 40)
    # Not the falling bass of the travel tune (I, V over its third, vi, IV): the home tune
    # opens from the subdominant and climbs I, iii, ii, through the minor chords.
    A = "F | Am7 | Gm7 | Dm | Dm7 | Gm7 | C7 | F"
    B = "Bb | C | Am | Dm | Gm | C | F/A,Bb | Gm7,C7"
    intro = s.chart("Bbmaj7 | Gm7,C7")
    a1 = s.chart(A)
    a2 = s.chart(A)
    b1 = s.chart(B)
    a3 = s.chart(A)
    turn = s.chart("Bb | Gm7,C7")
    s.loop_from(a1)
    mel_a = "A4q C5q F5q. E5e  E5q. D5e C5h  D5q F5q A5q G5q  F5h. rq  A4q C5q F5q A5q  G5q. F5e D5h  E5q G5q C6q Bb5q  A5h. rq"
    mel_b = "F5q. G5e F5q D5q  E5q. F5e E5q C5q  C5q E5q A5q G5q  F5h. rq  D5q. E5e F5q G5q  E5q. D5e C5h  C5q F5q D5q F5q  G5h. E5q"
    s.line("musicbox", a1, mel_a)
    s.line("musicbox", a2, mel_a, vel=88)
    s.line("flute", a2, "C5w  C5w  D5w  D5w  C5w  D5w  E5h E5h  C5h. rq", vel=70, gate=0.98)
    s.line("flute", b1, mel_b, vel=88)
    s.line("musicbox", b1, mel_b, vel=60, shift=12)
    s.line("musicbox", a3, mel_a, vel=92)
    s.line("musicbox", turn, "D5q F5q Bb5q A5q  G5h E5h", vel=84)
    s.arpeggio("piano", intro, turn + 2, 53, 72, pattern=(0, 1, 2, 3, 2, 1, 2, 1), vel=62)
    s.pad("strings", a2, turn + 2, 53, 72, vel=50)
    s.bass("bass", intro, a1, style="whole", vel=76)
    s.bass("bass", a1, turn + 2, style="root5", vel=86)
    brush = {"K": "x.......o.......", "k": "........x.......", "R": "o...o...o...o..."}
    s.drums("drums", a2, brush, count=turn + 2 - a2, vel=76)
    s.drums("drums", b1, {"C": "o..............."}, vel=70)
    return s


TUNES = {"midi01.mid": travel, "midi02.mid": night_train, "midi03.mid": unease, "midi04.mid": home}


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    os.makedirs(argv[1], exist_ok=True)
    for name, make in TUNES.items():
        song = make()
        secs = song.save(os.path.join(argv[1], name))
        print(f"{name}: {song.bar_count} bars at {song.bpm} bpm, {secs:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
