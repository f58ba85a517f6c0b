# SPDX-License-Identifier: MIT
"""Writes Standard MIDI Files (format 1) byte by byte."""
import struct


def vlq(n):
    """Variable-length quantity of a delta time."""
    if n < 0:
        raise ValueError("negative delta time")
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Track:
    """Events at absolute ticks; at equal ticks note-offs go first, then controls, then note-ons."""

    def __init__(self, name):
        self.events = []  # (tick, order, seq, bytes)
        self.meta(0, 0x03, name.encode("ascii"))

    def _add(self, tick, order, data):
        self.events.append((int(tick), order, len(self.events), bytes(data)))

    def meta(self, tick, kind, data):
        self._add(tick, 1, bytes([0xFF, kind]) + vlq(len(data)) + data)

    def tempo(self, tick, bpm):
        us = round(60_000_000 / bpm)
        self.meta(tick, 0x51, us.to_bytes(3, "big"))

    def time_signature(self, tick, num, den):
        self.meta(tick, 0x58, bytes([num, {2: 1, 4: 2, 8: 3}[den], 24, 8]))

    def program(self, tick, ch, prog):
        self._add(tick, 1, [0xC0 | ch, prog])

    def control(self, tick, ch, cc, value):
        self._add(tick, 1, [0xB0 | ch, cc, value])

    def note(self, tick, length, ch, key, vel):
        if not (0 <= key <= 127 and 1 <= vel <= 127 and length > 0):
            raise ValueError(f"bad note {key} vel {vel} len {length}")
        self._add(tick, 2, [0x90 | ch, key, vel])
        self._add(tick + length, 0, [0x80 | ch, key, 0x40])

    def release_by(self, tick):
        """Moves the note-offs that fall after `tick` onto it, so no note sounds past it."""
        self.events = [(min(t, tick), o, q, d) if o == 0 and t > tick else (t, o, q, d)
                       for t, o, q, d in self.events]

    def last_tick(self):
        return max((e[0] for e in self.events), default=0)

    def encode(self, end_tick):
        if self.last_tick() > end_tick:
            raise ValueError("an event lies past the end of the tune")
        body = bytearray()
        now = 0
        for tick, _, _, data in sorted(self.events):
            body += vlq(tick - now) + data
            now = tick
        body += vlq(end_tick - now) + b"\xFF\x2F\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def read_vlq(data, i):
    """The variable-length quantity at data[i]: (value, index after it)."""
    value = 0
    while True:
        b = data[i]
        i += 1
        value = (value << 7) | (b & 0x7F)
        if not b & 0x80:
            return value, i


def write(path, division, tracks, end_tick):
    data = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), division)
    data += b"".join(t.encode(end_tick) for t in tracks)
    with open(path, "wb") as f:
        f.write(data)
