// SPDX-License-Identifier: MIT
#include "midi/MidiMetronome.h"

// Copies one click's settings to another, and starts a metronome with two clicks differing only in
// key.
void TMidiMetronomeSound::Assign(const TMidiMetronomeSound& Source) {
    FKey = Source.FKey;
    FVel = Source.FVel;
    FMs = Source.FMs;
}

TMidiMetronome::TMidiMetronome()
    : FSoundA(std::make_unique<TMidiMetronomeSound>(34, 127, 100)),
      FSoundB(std::make_unique<TMidiMetronomeSound>(33, 127, 100)) {}
