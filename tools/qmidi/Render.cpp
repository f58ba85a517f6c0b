// SPDX-License-Identifier: MIT
// qmidi render: plays a file into the built-in synthesizer offline and writes
// the sound as a 16-bit stereo WAV file, faster than real time.
#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdio>

#include "fileio/WriteReplacing.h"

#include "midi/MidiRender.h"
#include "tools/qmidi/Commands.h"
#include "tools/qmidi/PlayOptions.h"
#include "tools/qmidi/WavFile.h"

namespace {

// The signal that asked the render to stop (SIGINT or SIGTERM), 0 while none has.
volatile std::sig_atomic_t GStopSignal = 0;

void AskToStop(int Signal) { GStopSignal = Signal; }

// While a render runs, SIGINT and SIGTERM stop it between two pieces of sound, so
// that its unfinished file is removed rather than left behind half written; the
// handlers before are put back afterwards.
class TStopOnSignals {
public:
    TStopOnSignals() {
        GStopSignal = 0;
        struct sigaction sa {};
        sa.sa_handler = AskToStop;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &FOldInt);
        sigaction(SIGTERM, &sa, &FOldTerm);
    }
    ~TStopOnSignals() {
        sigaction(SIGINT, &FOldInt, nullptr);
        sigaction(SIGTERM, &FOldTerm, nullptr);
    }
    TStopOnSignals(const TStopOnSignals&) = delete;
    TStopOnSignals& operator=(const TStopOnSignals&) = delete;

private:
    struct sigaction FOldInt {}, FOldTerm {};
};

}  // namespace

int QmidiRender(const std::vector<std::string>& Args) {
    std::string error;
    const auto opt = ParseQmidiRender(Args, error);
    if (!opt) {
        std::fprintf(stderr, "qmidi render: %s\n", error.c_str());
        return 2;
    }
    TMidiRenderOptions ro;
    ro.Speed = opt->Speed;
    ro.FromMs = opt->FromMs;
    ro.At = opt->At;
    if (opt->Loop) ro.Loop = TMidiRenderLoop{opt->Loop->first, opt->Loop->second, opt->Repeat};
    if (opt->LoopAuto) ro.Loop = TMidiRenderLoop{{}, {}, opt->Repeat, true};
    ro.TailMs = opt->TailMs;

    // Before anything is touched: writing the song over itself would lose it.
    if (qm::fileio::sameFile(opt->Out, opt->File)) {
        std::fprintf(stderr, "qmidi render: the output %s is the input file %s; nothing was written\n",
                     opt->Out.c_str(), opt->File.c_str());
        return 1;
    }
    // The sound goes into a new file beside the output; the output keeps what it
    // holds until the render has finished well.
    TWavWriter wav;
    if (!wav.Open(opt->Out, static_cast<int>(ro.Synth.SampleRate), 2)) {
        std::fprintf(stderr, "qmidi: %s\n", wav.Error().c_str());
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    TMidiRenderResult r;
    {
        const TStopOnSignals stopOnSignals;
        r = MidiRenderFile(opt->File, ro, [&](const int16_t* LeftRight, int Frames) {
            return GStopSignal == 0 && wav.Write(LeftRight, Frames);
        });
        if (GStopSignal != 0) {
            wav.Discard();
            std::fprintf(stderr, "qmidi: stopped; %s was not written\n", opt->Out.c_str());
            return 128 + GStopSignal;
        }
    }
    if (!r.Ok) {
        wav.Discard();
        std::fprintf(stderr, "qmidi: %s\n", wav.Error().empty() ? r.Error.c_str() : wav.Error().c_str());
        return 1;
    }
    if (!wav.Finish()) {
        std::fprintf(stderr, "qmidi: %s\n", wav.Error().c_str());
        return 1;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (opt->LoopAuto) std::printf("loop %s\n", r.Loop.empty() ? "none: the song marks no loop" : r.Loop.c_str());
    std::printf("%s: %.3f s (song %.3f s) in %.2f s\n", opt->Out.c_str(), r.Frames / ro.Synth.SampleRate,
                r.SongFrames / ro.Synth.SampleRate, took);
    return 0;
}
