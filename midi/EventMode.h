// SPDX-License-Identifier: MIT
// The kind of an event of the song.
#pragma once

#include "MidiExport.h"

#include <cstdint>

enum TMidiEventMode : uint8_t {
    emNon,
    emNoteOn,
    emNoteOff,
    emKeyPressure,
    emCtrlChange,
    emProgChange,
    emChangePressure,
    emPWheelChange,
    emGMReset,
    emGSReset,
    emXGReset,
    emTempo,
    emSequenceNo,
    emText,
    emCopyright,
    emTrackName,
    emInstrument,
    emLyric,
    emMarker,
    emCuePoint,
    emTrackEnd,
    emOffset,
    emRhythm,
    emKey,
    emExclusive,
    emPortNo,
    emLcdDot,
    emLcdStr,
};

// The name of a mode as written in code ("emNoteOn"); used by dumps.
QM_MIDI_API const char* MidiEventModeName(TMidiEventMode Mode);
