// The built-in General MIDI synthesizer on FluidSynth. It is always listed;
// opening it loads the soundfont and starts the system's audio output. With
// no sound device it still accepts every message and stays silent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "midi/backend/MidiOutBackend.h"

#ifndef QM_SOUNDFONT
#define QM_SOUNDFONT "/usr/share/sounds/sf2/TimGM6mb.sf2"
#endif

struct TFluidSynthOptions {
    std::string SoundFont = QM_SOUNDFONT;
    bool Audio = true;  // false: no audio output; the sound is only rendered on request
    double SampleRate = 44100.0;
};

class TFluidSynthPort : public TMidiOutPort {
public:
    // Renders Frames stereo frames, interleaved left and right, from the synth
    // (only meaningful without an audio output). Returns false on failure.
    virtual bool RenderS16(int Frames, int16_t* LeftRight) = 0;
    virtual bool HasAudio() const = 0;
};

class TFluidSynthBackend final : public TMidiOutBackend {
public:
    explicit TFluidSynthBackend(TFluidSynthOptions Options = {});
    std::vector<TMidiDeviceCaps> Enumerate() override;
    // nullptr when the synthesizer cannot be made or the soundfont cannot be loaded.
    std::unique_ptr<TMidiOutPort> Open(int Index) override;

    static constexpr const char* DeviceName = "Quillmarsh Synth";

private:
    TFluidSynthOptions FOptions;
};
