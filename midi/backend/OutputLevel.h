// SPDX-License-Identifier: MIT
// A port whose loudness can be set as a whole: a synthesizer's output gain.
// Ports to outside devices have none; a caller asks with dynamic_cast.
#pragma once

#include "../MidiExport.h"

class QM_MIDI_API TMidiOutputLevel {
public:
    virtual ~TMidiOutputLevel() = default;
    // The loudness of everything the port sounds, as a factor of its own level
    // (0 silent, 1 as made), whatever volume the song sets.
    virtual void SetOutputLevel(double Factor) = 0;
};
