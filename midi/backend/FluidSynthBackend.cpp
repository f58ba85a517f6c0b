// SPDX-License-Identifier: MIT
#include "midi/backend/FluidSynthBackend.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "midi/MMTimerDriver.h"
#include "midi/backend/LiveSchedule.h"
#include "midi/backend/TimedMessages.h"

namespace {

void QuietLog(int Level, const char* Message, void*) {
    if (std::getenv("QM_MIDI_DEBUG")) std::fprintf(stderr, "fluidsynth(%d): %s\n", Level, Message);
}

void SilenceFluidLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, QuietLog, nullptr);
    });
}

class TFluidPort final : public TFluidSynthPort, private TLiveSchedule::TTarget {
public:
    TFluidPort(fluid_settings_t* s, fluid_synth_t* syn, const TFluidSynthOptions& Options)
        : FSettings(s), FSynth(syn), FGain(Options.Gain) {
        FSampleRate = Options.SampleRate;
        if (Options.OwnDevice) {
            if (Options.ScheduleLive) FLive = MakeLive(Options);
        } else if (Options.Audio) {
            StartAudio(Options);
        }
    }
    ~TFluidPort() override {
        // The device's thread renders no more once the driver is gone.
        if (FDriver) delete_fluid_audio_driver(FDriver);
        delete_fluid_synth(FSynth);
        delete_fluid_settings(FSettings);
    }

    // At once; on the sound device never before the timed messages sent earlier.
    void ShortMsg(uint32_t Msg) override {
        if (FLive)
            FLive->SendShort(Msg);
        else
            ApplyShort(Msg);
    }
    void LongMsg(const uint8_t* Data, size_t Len) override {
        if (FLive)
            FLive->SendLong(Data, Len);
        else
            ApplyLong(Data, Len);
    }

    void ShortMsgAt(uint32_t Msg, int64_t DueUs) override {
        if (FLive)
            FLive->PushShort(DueUs, Msg);
        else if (FScheduled.load())
            FTimed.PushShort(DueUs, Msg);
        else
            ApplyShort(Msg);
    }
    void LongMsgAt(const uint8_t* Data, size_t Len, int64_t DueUs) override {
        if (FLive)
            FLive->PushLong(DueUs, Data, Len);
        else if (FScheduled.load())
            FTimed.PushLong(DueUs, Data, Len);
        else
            ApplyLong(Data, Len);
    }

    void Reset() override {
        if (FLive) {
            // Nothing that waited may sound after the reset.
            FLive->DropAndRun([this] { Silence(); });
            return;
        }
        FTimed.Clear();
        Silence();
    }

    bool RenderS16(int Frames, int16_t* LeftRight) override {
        if (!FScheduled.load()) return Write(Frames, LeftRight);
        for (int done = 0; done < Frames;) {
            // A message applied now acts from the synthesizer's next block
            // boundary (its blocks count from its first frame, not from the
            // origin); those due nearer to it than to the boundary after are
            // applied now.
            const int64_t w = FWritten;
            const int64_t boundary = (w + BlockFrames - 1) / BlockFrames * BlockFrames;
            FTimed.TakeDue(FrameUs(boundary - FOriginFrame + BlockFrames / 2), [this](const TTimedMessage& m) {
                if (m.Bytes.empty())
                    ApplyShort(m.Msg);
                else
                    ApplyLong(m.Bytes.data(), m.Bytes.size());
            });
            const int64_t upto = boundary > w ? boundary : w + BlockFrames;
            const int n = static_cast<int>(std::min<int64_t>(upto - w, Frames - done));
            if (!Write(n, LeftRight + 2 * done)) return false;
            done += n;
        }
        return true;
    }

    bool HasAudio() const override { return FDriver != nullptr; }
    bool RenderDeviceBlock(int Frames, float* Left, float* Right, int64_t NowUs) override {
        std::fill(Left, Left + Frames, 0.0f);  // the synthesizer mixes into the buffers
        std::fill(Right, Right + Frames, 0.0f);
        float* out[2] = {Left, Right};
        return ProcessDevice(Frames, 0, nullptr, 2, out, NowUs);
    }
    bool SchedulesLive() const override { return FLive != nullptr; }
    int64_t LateMessages() const override { return FLive ? FLive->LateCount() : 0; }

    void SetRenderOrigin(int64_t OriginUs) override {
        FOriginUs = OriginUs;
        FOriginFrame = FWritten;
        FScheduled = true;
    }
    int64_t RenderedFrames() const override { return FWritten - FOriginFrame; }

    // The gain is read by the synthesizer's rendering under its own lock.
    void SetOutputLevel(double Factor) override {
        fluid_synth_set_gain(FSynth, static_cast<float>(FGain * std::clamp(Factor, 0.0, 1.0)));
    }

private:
    void Silence() {
        // Notes held by a pedal would outlive an all-notes-off: the pedals go up first.
        for (int ch = 0; ch < 16; ++ch)
            for (int pedal : MidiHoldPedals) fluid_synth_cc(FSynth, ch, pedal, 0);
        fluid_synth_all_notes_off(FSynth, -1);
    }

    // The first audio output that works; none when there is no sound device.
    // One that lets us render its blocks gets the timed messages at their frames.
    void StartAudio(const TFluidSynthOptions& Options) {
        if (!Options.AudioFile.empty()) fluid_settings_setstr(FSettings, "audio.file.name", Options.AudioFile.c_str());
        std::vector<std::string> names = {"pulseaudio", "pipewire", "alsa", "sdl2"};
        if (!Options.AudioDriver.empty()) names = {Options.AudioDriver};
        for (const std::string& name : names) {
            if (fluid_settings_setstr(FSettings, "audio.driver", name.c_str()) != FLUID_OK) continue;
            if (Options.ScheduleLive) {
                // Made before the driver: its thread may call back at once.
                FLive = MakeLive(Options);
                if ((FDriver = new_fluid_audio_driver2(FSettings, DeviceCallback, this))) return;
                FLive.reset();
            }
            if ((FDriver = new_fluid_audio_driver(FSettings, FSynth))) return;
        }
    }

    std::unique_ptr<TLiveSchedule> MakeLive(const TFluidSynthOptions& Options) {
        return std::make_unique<TLiveSchedule>(static_cast<TLiveSchedule::TTarget&>(*this), FSampleRate,
                                               Options.StepSlackUs);
    }

    static int DeviceCallback(void* Data, int Len, int Nfx, float* Fx[], int Nout, float* Out[]) {
        auto* port = static_cast<TFluidPort*>(Data);
        return port->ProcessDevice(Len, Nfx, Fx, Nout, Out, SteadyTimerDriver().ClockUs()) ? FLUID_OK : FLUID_FAILED;
    }

    bool ProcessDevice(int Len, int Nfx, float** Fx, int Nout, float** Out, int64_t NowUs) {
        FDevice = {Nfx, Fx, Nout, Out};
        if (FLive) return FLive->Process(Len, NowUs);
        return Render(0, Len);
    }

    // TLiveSchedule::TTarget, on the device's thread (ApplyShort/ApplyLong from any).
    bool Render(int Offset, int Frames) override {
        constexpr int kMaxBuffers = 16;
        float* out[kMaxBuffers];
        float* fx[kMaxBuffers];
        const int nout = std::min(FDevice.Nout, kMaxBuffers);
        if (nout < 1) return false;
        for (int i = 0; i < nout; ++i) out[i] = FDevice.Out[i] + Offset;
        // Most devices give no effect buffers: the effects are mixed into the dry ones.
        const int nfx = FDevice.Nfx > 0 ? std::min(FDevice.Nfx, kMaxBuffers) : 4;
        for (int i = 0; i < nfx; ++i) fx[i] = FDevice.Nfx > 0 ? FDevice.Fx[i] + Offset : out[i % nout];
        return fluid_synth_process(FSynth, Frames, nfx, fx, nout, out) == FLUID_OK;
    }

    void ApplyShort(uint32_t Msg) override {
        const int status = Msg & 0xFF;
        const int ch = status & 0x0F;
        const int d1 = (Msg >> 8) & 0x7F;
        const int d2 = (Msg >> 16) & 0x7F;
        switch (status >> 4) {
            case 0x8: fluid_synth_noteoff(FSynth, ch, d1); break;
            case 0x9: fluid_synth_noteon(FSynth, ch, d1, d2); break;  // velocity 0 is a note-off
            case 0xA: fluid_synth_key_pressure(FSynth, ch, d1, d2); break;
            case 0xB: fluid_synth_cc(FSynth, ch, d1, d2); break;
            case 0xC: fluid_synth_program_change(FSynth, ch, d1); break;
            case 0xD: fluid_synth_channel_pressure(FSynth, ch, d1); break;
            case 0xE: fluid_synth_pitch_bend(FSynth, ch, (d2 << 7) | d1); break;
            default:
                if (status == 0xFF) fluid_synth_system_reset(FSynth);
                break;
        }
    }

    void ApplyLong(const uint8_t* Data, size_t Len) override {
        // The synth takes the message without its F0 and F7 framing.
        if (Len < 2 || Data[0] != 0xF0) return;
        size_t n = Len - 1;
        if (Data[Len - 1] == 0xF7) --n;
        fluid_synth_sysex(FSynth, reinterpret_cast<const char*>(Data + 1), static_cast<int>(n), nullptr,
                          nullptr, nullptr, 0);
    }

    bool Write(int Frames, int16_t* LeftRight) {
        if (fluid_synth_write_s16(FSynth, Frames, LeftRight, 0, 2, LeftRight, 1, 2) != FLUID_OK) return false;
        FWritten += Frames;
        return true;
    }

    // The first microsecond at or after frame Frame after the origin.
    int64_t FrameUs(int64_t Frame) const {
        return FOriginUs + static_cast<int64_t>(std::ceil(static_cast<long double>(Frame) * 1e6L / FSampleRate));
    }

    fluid_settings_t* FSettings;
    fluid_synth_t* FSynth;
    double FGain;
    fluid_audio_driver_t* FDriver = nullptr;
    // Timed messages on the sound device; only while a device renders through us.
    std::unique_ptr<TLiveSchedule> FLive;
    struct {
        int Nfx = 0;
        float** Fx = nullptr;
        int Nout = 0;
        float** Out = nullptr;
    } FDevice;  // the buffers of the device's current call
    // Timed messages of an offline rendering (SetRenderOrigin).
    TTimedMessages FTimed;
    std::atomic<bool> FScheduled{false};
    // On the rendering thread: frames written since the synthesizer was made, and the origin.
    int64_t FWritten = 0;
    int64_t FOriginFrame = 0;
    int64_t FOriginUs = 0;
};

}  // namespace

TFluidSynthBackend::TFluidSynthBackend(TFluidSynthOptions Options) : FOptions(std::move(Options)) {}

std::vector<TMidiDeviceCaps> TFluidSynthBackend::Enumerate() {
    TMidiDeviceCaps c;
    c.Name = DeviceName;
    c.Technology = MOD_SWSYNTH;
    c.Voices = 256;
    c.Notes = 256;
    c.ChannelMask = 0xFFFF;
    return {c};
}

std::unique_ptr<TMidiOutPort> TFluidSynthBackend::Open(int Index) {
    if (Index != 0) return nullptr;
    SilenceFluidLog();
    fluid_settings_t* s = new_fluid_settings();
    if (!s) return nullptr;
    fluid_settings_setnum(s, "synth.sample-rate", FOptions.SampleRate);
    fluid_settings_setint(s, "synth.threadsafe-api", 1);
    fluid_settings_setnum(s, "synth.gain", FOptions.Gain);
    if (!FOptions.Effects) {
        fluid_settings_setint(s, "synth.reverb.active", 0);
        fluid_settings_setint(s, "synth.chorus.active", 0);
    }
    fluid_synth_t* syn = new_fluid_synth(s);
    if (!syn) {
        delete_fluid_settings(s);
        return nullptr;
    }
    if (fluid_synth_sfload(syn, FOptions.SoundFont.c_str(), 1) == FLUID_FAILED) {
        delete_fluid_synth(syn);
        delete_fluid_settings(s);
        return nullptr;
    }
    return std::make_unique<TFluidPort>(s, syn, FOptions);
}
