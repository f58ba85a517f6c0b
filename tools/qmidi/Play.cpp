// SPDX-License-Identifier: MIT
// qmidi play: plays a file on one device, printing what the song tells.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "midi/MidiPlayV.h"
#include "midi/MidiRender.h"
#include "midi/PortConfigs.h"
#include "midi/backend/FluidSynthBackend.h"
#include "tools/qmidi/Commands.h"
#include "tools/qmidi/PlayOptions.h"

namespace {

std::atomic<bool> Interrupted{false};

extern "C" void OnInterrupt(int) { Interrupted = true; }

// Lines from the timer's thread, printed by the main thread.
class TLineQueue {
public:
    void Push(std::string Line) {
        std::lock_guard<std::mutex> g(FLock);
        FLines.push_back(std::move(Line));
    }
    void Flush() {
        std::deque<std::string> lines;
        {
            std::lock_guard<std::mutex> g(FLock);
            lines.swap(FLines);
        }
        for (const auto& l : lines) std::printf("%s\n", l.c_str());
        std::fflush(stdout);
    }

private:
    std::mutex FLock;
    std::deque<std::string> FLines;
};

// The built-in synthesizer, watched for an audio output: without a sound
// device it opens and renders for nobody.
class TWatchedSynth final : public TMidiOutBackend {
public:
    std::vector<TMidiDeviceCaps> Enumerate() override { return FSynth.Enumerate(); }
    std::unique_ptr<TMidiOutPort> Open(int Index) override {
        std::unique_ptr<TMidiOutPort> port = FSynth.Open(Index);
        if (const auto* fluid = dynamic_cast<const TFluidSynthPort*>(port.get()); fluid && !fluid->HasAudio())
            Silent = true;
        return port;
    }
    bool Silent = false;

private:
    TFluidSynthBackend FSynth;
};

std::string Format(const char* Fmt, auto... Args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, Fmt, Args...);
    return buf;
}

}  // namespace

int QmidiPlay(const std::vector<std::string>& Args) {
    std::string error;
    const auto opt = ParseQmidiPlay(Args, error);
    if (!opt) {
        std::fprintf(stderr, "qmidi play: %s\n", error.c_str());
        return 2;
    }

    auto synth = std::make_shared<TWatchedSynth>();
    TMidiPlayVSetup setup;
    setup.Backends = {synth, MidiSystemBackend()};  // as DefaultMidiBackends, the synthesizer watched
    TMidiPlayV midi(setup);
    midi.SetKaraokeMode(opt->Karaoke);
    try {
        midi.LoadFromFile(opt->File);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qmidi: %s\n", e.what());
        return 1;
    }
    if (opt->Device >= midi.Devices().Count()) {
        std::fprintf(stderr, "qmidi: no output device %d (see qmidi list)\n", opt->Device);
        return 1;
    }
    // Every port the song names (a karaoke track can name higher ones) plays on the chosen device.
    const int ports = std::max(midi.PortConfigs().Count(), 1);
    for (int port = 0; port < ports; ++port) midi.PlayDevices().Add(opt->Device, false);
    if (!midi.Open()) {
        std::fprintf(stderr, "qmidi: cannot open output device %d\n", opt->Device < 0 ? 0 : opt->Device);
        return 1;
    }
    if (synth->Silent) {
        std::fprintf(stderr, "qmidi: no sound device: the built-in synthesizer has nothing to play on "
                             "(qmidi render writes the sound to a file)\n");
        midi.Close();
        return 1;
    }

    TLineQueue lines;
    std::atomic<bool> ended{false};
    midi.OnTempo() = [&](TMidiPlayV*, double Bpm) { lines.Push(Format("tempo %.2f bpm", Bpm)); };
    midi.OnRhythm() = [&](TMidiPlayV*, int N, int D, int) { lines.Push(Format("time signature %d/%d", N, D)); };
    midi.OnVibrant() = [&](TMidiPlayV*, int M, int B) { lines.Push(Format("beat %d:%d", M, B)); };
    midi.OnLyric() = [&](TMidiPlayV*, const std::string& S) { lines.Push("lyric " + S); };
    midi.OnLcdStr() = [&](TMidiPlayV*, const std::string& S) { lines.Push("display " + S); };
    midi.OnStop() = [&](TMidiPlayV*) { ended = true; };

    if (!midi.Title().empty()) std::printf("title %s\n", midi.Title().c_str());
    midi.SetPlaySpeed(opt->Speed);
    midi.Metronome().SetEnabled(opt->Metronome);
    // One loop with a count (or for ever): a huge --repeat costs nothing.
    TMidiLoop* loop = nullptr;
    if (opt->LoopAuto) {
        const TMidiLoopMarkers& m = midi.LoopMarkers();
        if (m.Found) {
            loop = midi.LoopAddTicks(m.EndTick, m.StartTick, opt->Repeat == 0);
            std::printf("loop tick %d-%d (%s)\n", m.EndTick, m.StartTick, m.Source.c_str());
        } else {
            std::printf("loop none: the song marks no loop\n");
        }
    } else if (opt->Loop) {
        const auto& [from, to] = *opt->Loop;
        midi.LoopAdd(from.first, from.second, to.first, to.second, opt->Repeat == 0);
        loop = midi.Loops()[midi.Loops().Count() - 1];
    }
    if (loop && opt->Repeat > 0) loop->SetRepeat(opt->Repeat);
    // Before the seek: its replay may sleep for resets, and Ctrl-C must still end with the notes off.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    if (opt->FromMs || opt->At) {
        if (!MidiSeekTo(midi, opt->FromMs, opt->At, error)) {
            std::fprintf(stderr, "qmidi: %s\n", error.c_str());
            return 1;
        }
        midi.PlaySetting(false);  // sounds, controllers and resets in force there
        lines.Flush();
    }

    if (!midi.Play()) {
        std::fprintf(stderr, "qmidi: no timer available\n");
        return 1;
    }
    while (!ended.load() && !Interrupted.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lines.Flush();
        midi.ProcessNotices();
    }
    midi.Stop();
    midi.AllNotesOff();
    lines.Flush();
    if (!Interrupted.load()) std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let the last notes ring
    midi.Close();
    midi.ProcessNotices();
    return 0;
}
