#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Listens to the tunes without a sound card: renders each MIDI file with the FluidSynth
library and the General MIDI sound font, and prints what a listener would notice.

    render_check.py [--wav DIR] file.mid ...

For each file: length, loudness over time (RMS per 8 s), the peak, and, for a tune that
marks its loop ("loopStart"/"loopEnd" markers), where the loop starts and ends, whether
both fall on a beat, and the loudness just before the loop end and just after the loop
start (both must sound: the seam is inside the music, not in a silence). With --wav the
renderings are kept as 16-bit stereo WAV files.
"""
import ctypes
import math
import os
import re
import struct
import sys
import wave

import smf  # noqa: E402  (beside this script)

RATE = 44100


def game_gain():
    """The output gain the game and qmidi render use, read where it is set."""
    here = os.path.dirname(os.path.abspath(__file__))
    header = os.path.join(here, "..", "..", "midi", "backend", "FluidSynthBackend.h")
    with open(header, encoding="utf-8") as f:
        m = re.search(r"DefaultGain\s*=\s*([0-9.]+)", f.read())
    if not m:
        sys.exit("render_check.py: no DefaultGain in " + header)
    return float(m.group(1))
SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2"


def load_fluidsynth():
    lib = ctypes.CDLL("libfluidsynth.so.3")
    lib.new_fluid_settings.restype = ctypes.c_void_p
    lib.new_fluid_synth.restype = ctypes.c_void_p
    lib.new_fluid_synth.argtypes = [ctypes.c_void_p]
    lib.new_fluid_player.restype = ctypes.c_void_p
    lib.new_fluid_player.argtypes = [ctypes.c_void_p]
    lib.fluid_settings_setstr.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p]
    lib.fluid_settings_setnum.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_double]
    lib.fluid_synth_sfload.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.fluid_player_add.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    lib.fluid_player_play.argtypes = [ctypes.c_void_p]
    lib.fluid_player_get_status.argtypes = [ctypes.c_void_p]
    lib.fluid_synth_write_s16.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    for f in ("delete_fluid_player", "delete_fluid_synth", "delete_fluid_settings"):
        getattr(lib, f).argtypes = [ctypes.c_void_p]
    return lib


def render(lib, path):
    settings = lib.new_fluid_settings()
    lib.fluid_settings_setnum(settings, b"synth.sample-rate", float(RATE))
    lib.fluid_settings_setstr(settings, b"player.timing-source", b"sample")
    lib.fluid_settings_setnum(settings, b"synth.gain", game_gain())
    synth = lib.new_fluid_synth(settings)
    if lib.fluid_synth_sfload(synth, SOUNDFONT.encode(), 1) < 0:
        raise SystemExit(f"cannot load {SOUNDFONT}")
    player = lib.new_fluid_player(synth)
    lib.fluid_player_add(player, path.encode())
    lib.fluid_player_play(player)
    block = 4410
    buf = (ctypes.c_int16 * (block * 2))()
    frames = bytearray()
    while lib.fluid_player_get_status(player) == 1 and len(frames) < RATE * 4 * 400:
        lib.fluid_synth_write_s16(synth, block, buf, 0, 2, buf, 1, 2)
        frames += bytes(buf)
    for _ in range(10):  # the release tails
        lib.fluid_synth_write_s16(synth, block, buf, 0, 2, buf, 1, 2)
        frames += bytes(buf)
    lib.delete_fluid_player(player)
    lib.delete_fluid_synth(synth)
    lib.delete_fluid_settings(settings)
    return bytes(frames)


def loop_marks(path):
    """(division, microseconds per quarter, loopStart tick, loopEnd tick) from the file's
    first track, or None when it marks no loop. Reads what tools/music/smf.py writes."""
    data = open(path, "rb").read()
    division = struct.unpack(">H", data[12:14])[0]
    length = struct.unpack(">I", data[18:22])[0]
    body, i, tick, found, tempo = data[22:22 + length], 0, 0, {}, 500000
    while i < len(body):
        delta, i = smf.read_vlq(body, i)
        tick += delta
        if body[i] != 0xFF:
            raise ValueError("the first track holds only meta events")
        kind, n = body[i + 1], body[i + 2]
        payload, i = body[i + 3:i + 3 + n], i + 3 + n
        if kind == 0x51:
            tempo = int.from_bytes(payload, "big")
        elif kind == 0x06:
            found[payload.decode("ascii")] = tick
    if "loopStart" not in found or "loopEnd" not in found:
        return None
    return division, tempo, found["loopStart"], found["loopEnd"]


def check_loop(path, mono):
    marks = loop_marks(path)
    if not marks:
        print("  no loop marked")
        return True
    division, tempo, start, end = marks
    secs = [t / division * tempo / 1e6 for t in (start, end)]
    on_beat = start % division == 0 and end % division == 0
    window = RATE // 2
    a, b = (round(x * RATE) for x in secs)
    before, after = rms(mono[max(0, b - window):b]), rms(mono[a:a + window])
    ok = on_beat and before > 0.005 and after > 0.005
    print(f"  loop {secs[0]:.2f} s to {secs[1]:.2f} s (beats {start / division:g} to {end / division:g}), "
          f"{'on the beat' if on_beat else 'OFF THE BEAT'}; level before the end {before:.3f}, "
          f"after the start {after:.3f}{'' if ok else '  <- check'}")
    return ok


def rms(samples):
    return math.sqrt(sum(s * s for s in samples) / max(1, len(samples))) / 32768


def report(path, pcm):
    n = len(pcm) // 2
    samples = struct.unpack(f"<{n}h", pcm)
    mono = samples[0::2]
    secs = len(mono) / RATE
    peak = max(abs(s) for s in samples) / 32768
    win = RATE * 8
    levels = [rms(mono[i:i + win:4]) for i in range(0, len(mono), win)]
    print(f"{os.path.basename(path)}: {secs:.1f} s, peak {peak:.2f}, RMS per 8 s: " + " ".join(f"{v:.3f}" for v in levels))
    if peak >= 0.99:
        print("  CLIPPED")
    if max(levels) < 0.005:
        print("  SILENT")
    check_loop(path, mono)
    return secs, peak


def main(argv):
    args = argv[1:]
    wav_dir = None
    if args[:1] == ["--wav"]:
        wav_dir, args = args[1], args[2:]
    lib = load_fluidsynth()
    for path in args:
        pcm = render(lib, path)
        report(path, pcm)
        if wav_dir:
            os.makedirs(wav_dir, exist_ok=True)
            with wave.open(os.path.join(wav_dir, os.path.basename(path) + ".wav"), "wb") as w:
                w.setnchannels(2)
                w.setsampwidth(2)
                w.setframerate(RATE)
                w.writeframes(pcm)


if __name__ == "__main__":
    main(sys.argv)
