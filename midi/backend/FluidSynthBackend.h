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
    bool Effects = true;  // reverb and chorus
};

class TFluidSynthPort : public TMidiOutPort {
public:
    // Renders Frames stereo frames, interleaved left and right, from the synth
    // (only meaningful without an audio output). Returns false on failure.
    virtual bool RenderS16(int Frames, int16_t* LeftRight) = 0;
    virtual bool HasAudio() const = 0;
    // Makes the rendering the port's clock: from now on the next frame
    // RenderS16 renders is at OriginUs on the sender's clock, each frame one
    // sample period after the one before, and a message given with its time
    // sounds from the rendering block (64 frames) that starts nearest its due
    // frame. Without it, every message acts at once.
    virtual void SetRenderOrigin(int64_t OriginUs) = 0;
    // Frames rendered since the origin was set.
    virtual int64_t RenderedFrames() const = 0;
    double SampleRate() const { return FSampleRate; }

    // The synthesizer renders in blocks of this many frames; a message given
    // between two blocks acts from the next one.
    static constexpr int BlockFrames = 64;

protected:
    double FSampleRate = 44100.0;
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
