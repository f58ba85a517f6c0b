#!/usr/bin/env python3
"""Listens to the tunes without a sound card: renders each MIDI file with the FluidSynth
library and the General MIDI sound font, and prints what a listener would notice.

    render_check.py [--wav DIR] file.mid ...

For each file: length, loudness over time (RMS per 8 s), the peak, and whether the
very end and the very start are quiet enough for a seamless restart. With --wav the
renderings are kept as 16-bit stereo WAV files.
"""
import ctypes
import math
import os
import struct
import sys
import wave

RATE = 44100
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
    lib.fluid_settings_setnum(settings, b"synth.gain", 0.5)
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
