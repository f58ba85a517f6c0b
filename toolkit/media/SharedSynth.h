// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "midi/backend/MidiOutBackend.h"

namespace tk::media {

// The one synthesizer of the process, as an output back-end for the sequencer: every
// port opened from it plays on the same FluidSynth instance, made on first use and
// kept until the program ends. Without a sound device or a soundfont it offers no
// port (the music then runs silently, its clock and end notices unchanged).
std::shared_ptr<TMidiOutBackend> sharedSynthBackend();

// The back-end that media players opened from now on play on: the shared synthesizer
// in a window, none in a headless run. A test hands in a recording back-end here;
// nullptr goes back to the default.
void useMusicOutput(std::shared_ptr<TMidiOutBackend> backend);
std::shared_ptr<TMidiOutBackend> musicOutput(bool window);

}  // namespace tk::media
