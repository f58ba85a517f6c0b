// SPDX-License-Identifier: MIT
#include "midi/backend/AlsaSeqBackend.h"
#include "midi/backend/FluidSynthBackend.h"
#include "midi/backend/MidiOutBackend.h"

// Lists the MIDI outputs, FluidSynth's synthesizer before the ALSA sequencer; each call makes new
// back-end objects.
TMidiBackendList DefaultMidiBackends() {
    return {std::make_shared<TFluidSynthBackend>(), MidiSystemBackend()};
}

std::shared_ptr<TMidiOutBackend> MidiSystemBackend() { return std::make_shared<TAlsaSeqBackend>(); }
