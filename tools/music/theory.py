# SPDX-License-Identifier: MIT
"""Note names, chord symbols and the little melody notation of the tunes.

Melody notation: space-separated tokens NOTE+LENGTH, e.g. "F#5q A5e. r h".
    NOTE    C..B with # or b, and an octave (C4 = 60); "r" for a rest
    LENGTH  w (4 beats), h (2), q (1), e (1/2), s (1/4); a trailing "." adds half again
"""
import re

NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
LENGTHS = {"w": 4.0, "h": 2.0, "q": 1.0, "e": 0.5, "s": 0.25}

CHORD_KINDS = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10), "maj7": (0, 4, 7, 11),
    "sus4": (0, 5, 7), "sus2": (0, 2, 7), "dim": (0, 3, 6), "add9": (0, 4, 7, 14), "m9": (0, 3, 7, 10, 14),
    "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9), "7sus4": (0, 5, 7, 10),
}


def pitch(name):
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", name)
    if not m:
        raise ValueError(f"bad note {name}")
    p = NAMES[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    return 12 * (int(m.group(3)) + 1) + p


def melody(text):
    """Returns [(beat_offset, beats, key or None)]."""
    out, t = [], 0.0
    for tok in text.split():
        m = re.fullmatch(r"(r|[A-G][#b]?-?\d)([whqes])(\.?)", tok)
        if not m:
            raise ValueError(f"bad melody token {tok}")
        ln = LENGTHS[m.group(2)] * (1.5 if m.group(3) else 1)
        out.append((t, ln, None if m.group(1) == "r" else pitch(m.group(1))))
        t += ln
    return out


def beats(text):
    return sum(ln for _, ln, _ in melody(text))


class Chord:
    """A chord symbol like "F#m7" or "C/E"."""

    def __init__(self, symbol):
        m = re.fullmatch(r"([A-G][#b]?)([a-z0-9]*)(?:/([A-G][#b]?))?", symbol)
        if not m or m.group(2) not in CHORD_KINDS:
            raise ValueError(f"bad chord {symbol}")
        self.symbol = symbol
        self.root = pitch(m.group(1) + "0") % 12
        self.intervals = CHORD_KINDS[m.group(2)]
        self.bass = pitch(m.group(3) + "0") % 12 if m.group(3) else self.root

    def tones(self):
        return [(self.root + i) % 12 for i in self.intervals]

    def voicing(self, low, high):
        """Every chord tone between the keys low and high."""
        pcs = set(self.tones())
        return [k for k in range(low, high + 1) if k % 12 in pcs]

    def bass_key(self, low=36):
        """The bass note at or just above `low`."""
        k = low
        while k % 12 != self.bass:
            k += 1
        return k

    def fifth_key(self, low=36):
        b = self.bass_key(low)
        return b + 7 if b + 7 < low + 14 else b - 5


def bars(text):
    """Chord chart: bars separated by "|", two chords in a bar separated by ","."""
    out = []
    for bar in text.split("|"):
        syms = bar.split(",")
        out.append([Chord(s.strip()) for s in syms])
    return out
