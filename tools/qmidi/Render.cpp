// qmidi render: plays a file into the built-in synthesizer offline and writes
// the sound as a 16-bit stereo WAV file, faster than real time.
#include <chrono>
#include <cstdio>

#include "midi/MidiRender.h"
#include "tools/qmidi/Commands.h"
#include "tools/qmidi/PlayOptions.h"
#include "tools/qmidi/WavFile.h"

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

    TWavWriter wav;
    if (!wav.Open(opt->Out, static_cast<int>(ro.Synth.SampleRate), 2)) {
        std::fprintf(stderr, "qmidi: cannot write %s\n", opt->Out.c_str());
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    const TMidiRenderResult r = MidiRenderFile(
        opt->File, ro, [&](const int16_t* LeftRight, int Frames) { return wav.Write(LeftRight, Frames); });
    const bool written = wav.Finish();
    if (!r.Ok || !written) {
        std::fprintf(stderr, "qmidi: %s\n", r.Ok ? ("cannot write " + opt->Out).c_str() : r.Error.c_str());
        std::remove(opt->Out.c_str());
        return 1;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (opt->LoopAuto) std::printf("loop %s\n", r.Loop.empty() ? "none: the song marks no loop" : r.Loop.c_str());
    std::printf("%s: %.3f s (song %.3f s) in %.2f s\n", opt->Out.c_str(), r.Frames / ro.Synth.SampleRate,
                r.SongFrames / ro.Synth.SampleRate, took);
    return 0;
}
