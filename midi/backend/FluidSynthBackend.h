// SPDX-License-Identifier: MIT
// The built-in General MIDI synthesizer on FluidSynth. It is always listed;
// opening it loads the soundfont and starts the system's audio output. With
// no sound device it still accepts every message and stays silent.
//
// With a sound device, a message given with its due time (ShortMsgAt) sounds
// at its frame: the device's thread applies it before the 64-frame block
// nearest its time, a fixed latency (StepSlackUs plus the device's block)
// after it fell due, so that how late the sender's step hands it over no
// longer shows (see LiveSchedule.h). Messages without a time act at once,
// or while timed ones wait, right after the last of them (a level change
// must not be undone by a song's volume sent before it).
#pragma once

#include "../MidiExport.h"

#include <cstdint>
#include <memory>
#include <string>

#include "MidiOutBackend.h"
#include "OutputLevel.h"

#ifndef QM_SOUNDFONT
#define QM_SOUNDFONT "/usr/share/sounds/sf2/TimGM6mb.sf2"
#endif

struct QM_MIDI_API TFluidSynthOptions {
    std::string SoundFont = QM_SOUNDFONT;
    bool Audio = true;  // false: no audio output; the sound is only rendered on request
    double SampleRate = 44100.0;
    bool Effects = true;  // reverb and chorus
    // The synthesizer's output gain: the one place that sets how loud a song
    // sounds, on a sound device and in a rendering alike. FluidSynth's own
    // default, 0.2, leaves General MIDI songs some 15 dB under full scale; at
    // this gain the game's tunes peak about 2 dB under it.
    double Gain = DefaultGain;
    static constexpr double DefaultGain = 1.16;
    // The audio output: empty for the first of the system's that works, or a
    // FluidSynth driver name ("file" writes AudioFile, for measurements).
    std::string AudioDriver;
    std::string AudioFile;
    // Timed messages sound at their frame on the sound device (false: at once).
    bool ScheduleLive = true;
    // No audio driver: the caller is the sound device and asks for each block
    // with RenderDeviceBlock (measurements and tests of the live path).
    bool OwnDevice = false;
    // How late after its due time a sender hands a message over at most: the
    // playback step's period (5 ms) and the timer thread's own lateness.
    int64_t StepSlackUs = 8000;
};

class QM_MIDI_API TFluidSynthPort : public TMidiOutPort, public TMidiOutputLevel {
public:
    // Renders Frames stereo frames, interleaved left and right, from the synth
    // (only meaningful without an audio output). Returns false on failure.
    virtual bool RenderS16(int Frames, int16_t* LeftRight) = 0;
    virtual bool HasAudio() const = 0;
    // Timed messages wait for their frame on the sound device.
    virtual bool SchedulesLive() const = 0;
    // Timed messages that reached the sound device after their block was rendered.
    virtual int64_t LateMessages() const = 0;
    // With OwnDevice: renders the next block as a sound device's call would,
    // NowUs being the clock at the call; Left and Right receive Frames samples.
    virtual bool RenderDeviceBlock(int Frames, float* Left, float* Right, int64_t NowUs) = 0;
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

class QM_MIDI_API TFluidSynthBackend final : public TMidiOutBackend {
public:
    explicit TFluidSynthBackend(TFluidSynthOptions Options = {});
    std::vector<TMidiDeviceCaps> Enumerate() override;
    // nullptr when the synthesizer cannot be made or the soundfont cannot be loaded.
    std::unique_ptr<TMidiOutPort> Open(int Index) override;

    static constexpr const char* DeviceName = "Quillmarsh Synth";

private:
    TFluidSynthOptions FOptions;
};
