// SPDX-License-Identifier: MIT
// Offline rendering: the component plays a song on a manual clock into the
// built-in synthesizer, and the synthesizer's sound is rendered in step with
// that clock, faster than real time and with no sound device. Seeking, loops
// and play speed go through the same playback path as a live play, and every
// event sounds at its due frame (to the synthesizer's 64-frame block).
#pragma once

#include "MidiExport.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "backend/FluidSynthBackend.h"

struct QM_MIDI_API TMidiRenderLoop {
    std::pair<int, int> From;  // measure, beat where playback jumps back
    std::pair<int, int> To;    // measure, beat it jumps to
    int Repeat = 1;            // how many times it jumps
    // From and To are the loop the song marks itself (see MidiLoopMarkers.h);
    // a song that marks none renders once, without a loop.
    bool FromMarkers = false;
};

struct QM_MIDI_API TMidiRenderOptions {
    double Speed = 1.0;
    std::optional<int> FromMs;              // start here (milliseconds of the song) ...
    std::optional<std::pair<int, int>> At;  // ... or at this measure and beat
    std::optional<TMidiRenderLoop> Loop;
    int TailMs = 0;     // rendered after the song's end, so that the last notes can ring
    int Interval = 5;   // the playback step's period, as when playing live
    TFluidSynthOptions Synth;             // Audio is ignored: rendering never opens a sound device
    int64_t MaxSeconds = 3 * 60 * 60;     // a longer rendering is refused
};

// Receives the rendered sound in order: Frames stereo frames of 16-bit
// samples, left and right interleaved. Returns false to give up (a full disk).
using TMidiRenderSink = std::function<bool(const int16_t* LeftRight, int Frames)>;

struct QM_MIDI_API TMidiRenderResult {
    bool Ok = false;
    std::string Error;     // why not, in one line
    int64_t Frames = 0;    // frames handed to the sink
    int64_t SongFrames = 0;  // of which the song (the rest is the tail)
    std::string Loop;      // the loop played, "4:0-2:0", or empty for none
};

class TMidiPlayV;

// Moves a loaded song's position to FromMs (milliseconds) or, without it, to
// the measure and beat At (from 0). A position past the song's end is refused:
// false, Error says why, and the position is left as it was.
QM_MIDI_API bool MidiSeekTo(TMidiPlayV& Midi, std::optional<int> FromMs, std::optional<std::pair<int, int>> At,
                std::string& Error);

// The song ends where the play clock reaches the song's last event (its end of
// track), at the play speed, after the loop's repeats. A file that cannot be
// read, a missing soundfont or an impossible option gives Ok false and an error.
QM_MIDI_API TMidiRenderResult MidiRenderFile(const std::string& FileName, const TMidiRenderOptions& Options,
                                 const TMidiRenderSink& Sink);
