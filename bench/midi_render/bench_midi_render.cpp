// SPDX-License-Identifier: MIT
// Where the notes of a rendered song really start, against where they are due.
//
// A song of short, separate notes (a square lead, which sounds from its first
// frame) on every eighth note, with the tempo changing every two measures
// among values whose ticks are not whole microseconds, is rendered twice
// without reverb or chorus: by our playback path (MidiRenderFile: the component
// on a manual clock, the synthesizer rendered in step) and by FluidSynth's own
// file player on an identical synthesizer. For every note the onset is the
// first frame above the silence before it; its error is that frame minus the
// due frame computed exactly from the ticks and tempos (64-bit microsecond
// arithmetic, rounded once). The synthesizer renders in blocks of 64 frames,
// so that is the floor of any error. Drift is the mean error of the last tenth
// of the notes minus that of the first tenth.
//
// The due frames are also taken from the times the reader gives the notes
// (whole milliseconds): against those, our errors show the output scheduling
// alone, apart from any error of the reader's timing map.
//
// Live: the same kind of song played on the real clock by the component's
// timer into a synthesizer that a sound device renders, 512 frames a call,
// on pace. The device here is a thread of ours (FluidSynth's own devices need
// a sound card), calling the synthesizer exactly as a device's callback does;
// frame F of its output is heard at the pace's start plus F sample periods.
// The error of a note is when it is heard minus when the play clock reached
// it (the first step plus the reader's time of the note). Three ways, same run:
// the timed messages applied at their frames (LiveScheduled), applied as they
// come (LiveAtOnce, as before), and FluidSynth's "file" device, which renders
// on a timer thread of its own at real time with messages applied as they
// come (LiveFileDevice; its frame 0 is taken as the clock when it started).
// Late messages: those that reached the device after their block was rendered
// (the step or the device's thread held up longer than the slack allows).
// A constant latency is harmless; the spread (p99 of the distance from the
// median) is what a listener hears as uneven timing.
//
//   bench_midi_render                            (a 10-minute song)
//   QM_BENCH_SONG_SECONDS=60 bench_midi_render
//   QM_BENCH_LIVE_SECONDS=60 bench_midi_render --benchmark_filter=Live
#include <benchmark/benchmark.h>

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "midi/EventItems.h"
#include "bench/common/BenchSmf.h"
#include "midi/MidiPlayV.h"
#include "midi/MMTimerDriver.h"
#include "midi/MidiRender.h"
#include "midi/backend/FluidSynthBackend.h"
#include "midi/backend/SharedPortBackend.h"

namespace {

constexpr int Division = 480;
constexpr int Eighth = Division / 2;
constexpr double Rate = 44100.0;
const uint32_t Tempos[] = {500000, 437956, 540541, 461539};  // 120, 137, 111, 130 bpm

struct TSong {
    std::string Path;
    std::vector<double> DueFrames;  // of every note-on
};

// Notes of 60 ms or less every eighth note; a tempo change every 16 eighths.
TSong WriteSong(int Seconds) {
    TSong song;
    std::vector<uint8_t> t;
    BenchVlq(t, 0);
    t.insert(t.end(), {0xC0, 80});
    int64_t dueNumerator = 0;  // microseconds times the division: exact
    uint32_t tempo = 0;
    int pending = 0;  // ticks since the last event
    for (int i = 0; dueNumerator / Division < int64_t(Seconds) * 1000000; ++i) {
        if (i % 16 == 0) {
            tempo = Tempos[(i / 16) % 4];
            BenchVlq(t, pending);
            pending = 0;
            t.insert(t.end(), {0xFF, 0x51, 0x03, uint8_t(tempo >> 16), uint8_t(tempo >> 8), uint8_t(tempo)});
        }
        song.DueFrames.push_back(static_cast<double>(dueNumerator) / Division * Rate / 1e6);
        BenchVlq(t, pending);
        t.insert(t.end(), {0x90, uint8_t(60 + i % 12), 127});
        BenchVlq(t, 48);  // a tenth of a quarter note
        t.insert(t.end(), {0x80, uint8_t(60 + i % 12), 0});
        pending = Eighth - 48;
        dueNumerator += int64_t(Eighth) * tempo;
    }
    BenchVlq(t, pending + Eighth * 4);
    t.insert(t.end(), {0xFF, 0x2F, 0x00});
    song.Path = "/tmp/qm_bench_onsets_" + std::to_string(Seconds) + ".mid";
    BenchWriteSmf(song.Path, Division, t);
    return song;
}

// The note-ons' frames from the times the reader gives them.
std::vector<double> ReaderDueFrames(const TSong& Song) {
    TMidiPlayVSetup setup;
    setup.Backends = {};
    TMidiPlayV midi(setup);
    midi.LoadFromFile(Song.Path);
    std::vector<double> due;
    for (auto* e : midi.Events())
        if (e->Mode() == emNoteOn) due.push_back(e->Ms() * Rate / 1000.0);
    return due;
}

// Left channel of the rendering.
using TMono = std::vector<int16_t>;

TMono RenderOurs(const TSong& Song) {
    TMono out;
    TMidiRenderOptions o;
    o.Synth.Effects = false;
    const auto r = MidiRenderFile(Song.Path, o, [&](const int16_t* LR, int Frames) {
        for (int i = 0; i < Frames; ++i) out.push_back(LR[2 * i]);
        return true;
    });
    if (!r.Ok) out.clear();
    return out;
}

TMono RenderFluidPlayer(const TSong& Song) {
    TMono out;
    fluid_settings_t* s = new_fluid_settings();
    fluid_settings_setnum(s, "synth.sample-rate", Rate);
    fluid_settings_setint(s, "synth.reverb.active", 0);
    fluid_settings_setint(s, "synth.chorus.active", 0);
    fluid_settings_setstr(s, "player.timing-source", "sample");
    fluid_synth_t* syn = new_fluid_synth(s);
    fluid_synth_sfload(syn, TFluidSynthOptions{}.SoundFont.c_str(), 1);
    fluid_player_t* p = new_fluid_player(syn);
    fluid_player_add(p, Song.Path.c_str());
    fluid_player_play(p);
    std::vector<int16_t> buf(2 * 4096);
    while (fluid_player_get_status(p) == FLUID_PLAYER_PLAYING) {
        fluid_synth_write_s16(syn, 4096, buf.data(), 0, 2, buf.data(), 1, 2);
        for (int i = 0; i < 4096; ++i) out.push_back(buf[2 * i]);
    }
    delete_fluid_player(p);
    delete_fluid_synth(syn);
    delete_fluid_settings(s);
    return out;
}

// Errors in frames: each note's first frame above the silence before it, minus its due frame.
std::vector<double> OnsetErrors(const TMono& Sound, const std::vector<double>& Due) {
    std::vector<double> err;
    for (double d : Due) {
        const int64_t at = std::llround(d);
        const int64_t quietFrom = at - 2000, from = at - 500, to = at + 2000;
        if (quietFrom < 0 || to >= static_cast<int64_t>(Sound.size())) continue;
        int floor = 0;
        for (int64_t i = quietFrom; i < from; ++i) floor = std::max(floor, std::abs(int(Sound[i])));
        const int threshold = std::max(8, 4 * floor);
        for (int64_t i = from; i < to; ++i)
            if (std::abs(int(Sound[i])) > threshold) {
                err.push_back(static_cast<double>(i) - d);
                break;
            }
    }
    return err;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

double Mean(const std::vector<double>& v, size_t From, size_t To) {
    if (To <= From) return 0;
    return std::accumulate(v.begin() + From, v.begin() + To, 0.0) / (To - From);
}

int SongSeconds() {
    const char* s = std::getenv("QM_BENCH_SONG_SECONDS");
    return s ? std::max(10, std::atoi(s)) : 600;
}

void ReportErrors(benchmark::State& state, const std::string& Prefix, const std::vector<double>& Err) {
    std::vector<double> abs;
    for (double e : Err) abs.push_back(std::fabs(e));
    const size_t tenth = Err.size() / 10;
    state.counters[Prefix + "onsets_found"] = static_cast<double>(Err.size());
    state.counters[Prefix + "err_mean_frames"] = Mean(Err, 0, Err.size());
    state.counters[Prefix + "abs_err_p50_frames"] = Percentile(abs, 0.50);
    state.counters[Prefix + "abs_err_p99_frames"] = Percentile(abs, 0.99);
    state.counters[Prefix + "abs_err_max_frames"] = abs.empty() ? 0 : *std::max_element(abs.begin(), abs.end());
    state.counters[Prefix + "drift_frames"] = Mean(Err, Err.size() - tenth, Err.size()) - Mean(Err, 0, tenth);
}

void Measure(benchmark::State& state, TMono (*Render)(const TSong&), bool AgainstReader) {
    const TSong song = WriteSong(SongSeconds());
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const TMono sound = Render(song);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.counters["notes"] = static_cast<double>(song.DueFrames.size());
        state.counters["x_real_time"] = sound.size() / Rate / took;
        ReportErrors(state, "", OnsetErrors(sound, song.DueFrames));
        if (AgainstReader) ReportErrors(state, "reader_", OnsetErrors(sound, ReaderDueFrames(song)));
    }
}

void BM_Onsets_OurRender(benchmark::State& state) { Measure(state, RenderOurs, true); }
void BM_Onsets_FluidSynthFilePlayer(benchmark::State& state) { Measure(state, RenderFluidPlayer, false); }

BENCHMARK(BM_Onsets_OurRender)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Onsets_FluidSynthFilePlayer)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// ---- live

int LiveSeconds() {
    const char* s = std::getenv("QM_BENCH_LIVE_SECONDS");
    return s ? std::max(10, std::atoi(s)) : 30;
}

int64_t NowUs() { return SteadyTimerDriver().ClockUs(); }

// The component, noting the clock of its first step (where its play clock starts).
class TStartNotingPlayer final : public TMidiPlayV {
public:
    using TMidiPlayV::TMidiPlayV;
    void DoTimer(int Elapsed) override {
        if (FirstStepUs == 0) FirstStepUs = NowUs();
        TMidiPlayV::DoTimer(Elapsed);
    }
    std::atomic<int64_t> FirstStepUs{0};
};

// Plays the song on the real clock into the port; returns the first step's clock.
int64_t PlayLive(const TSong& Song, TMidiOutPort& Port, const TMidiDeviceCaps& Caps) {
    TMidiPlayVSetup setup;
    setup.Backends = {std::make_shared<TSharedPortBackend>(Port, Caps)};
    TStartNotingPlayer midi(setup);
    midi.LoadFromFile(Song.Path);
    midi.PlayDevices().Add(0, false);
    midi.Open();
    midi.SetInterval(5);
    std::atomic<bool> done{false};
    midi.OnStop() = [&](TMidiPlayV*) { done = true; };
    midi.Play();
    while (!done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    midi.Stop();
    midi.Close();
    return midi.FirstStepUs.load();
}

// A sound device of ours: a thread asking for a block every block's time.
class TPacedDevice {
public:
    static constexpr int Frames = 512;
    TPacedDevice(TFluidSynthPort& Synth, int Seconds) : FSynth(Synth) {
        Sound.reserve(static_cast<size_t>((Seconds + 10) * Rate));  // no allocation while pacing
        FThread = std::thread([this] {
            std::vector<float> l(Frames), r(Frames);
            const auto start = std::chrono::steady_clock::now();
            StartUs = std::chrono::duration_cast<std::chrono::microseconds>(start.time_since_epoch()).count();
            for (int64_t k = 0; !FStop.load(); ++k) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(std::llround(k * Frames * 1e6 / Rate)));
                FSynth.RenderDeviceBlock(Frames, l.data(), r.data(), NowUs());
                for (float v : l) Sound.push_back(static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767));
            }
        });
    }
    ~TPacedDevice() { Stop(); }
    void Stop() {
        FStop = true;
        if (FThread.joinable()) FThread.join();
    }
    std::atomic<int64_t> StartUs{0};  // the clock of the first call
    TMono Sound;

private:
    TFluidSynthPort& FSynth;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

// Due frames of the notes on the device's output, from the first step's clock.
std::vector<double> LiveDueFrames(const TSong& Song, int64_t FirstStepUs, int64_t DeviceStartUs) {
    std::vector<double> due;
    for (double f : ReaderDueFrames(Song)) due.push_back(f + (FirstStepUs - DeviceStartUs) * Rate / 1e6);
    return due;
}

void ReportLive(benchmark::State& state, const TMono& Sound, const std::vector<double>& Due) {
    const std::vector<double> err = OnsetErrors(Sound, Due);
    const double median = Percentile(err, 0.5);
    std::vector<double> spread;
    for (double e : err) spread.push_back(std::fabs(e - median));
    state.counters["notes"] = static_cast<double>(Due.size());
    state.counters["onsets_found"] = static_cast<double>(err.size());
    state.counters["late_p50_ms"] = median / Rate * 1000;
    state.counters["late_p99_ms"] = Percentile(err, 0.99) / Rate * 1000;
    state.counters["spread_p50_frames"] = Percentile(spread, 0.5);
    state.counters["spread_p99_frames"] = Percentile(spread, 0.99);
    state.counters["spread_max_frames"] = spread.empty() ? 0 : *std::max_element(spread.begin(), spread.end());
    const size_t tenth = err.size() / 10;
    state.counters["drift_frames"] = Mean(err, err.size() - tenth, err.size()) - Mean(err, 0, tenth);
}

void MeasureOwnDevice(benchmark::State& state, bool Scheduled) {
    const TSong song = WriteSong(LiveSeconds());
    for (auto _ : state) {
        TFluidSynthOptions o;
        o.Effects = false;
        o.OwnDevice = true;
        o.ScheduleLive = Scheduled;
        TFluidSynthBackend backend(o);
        auto port = backend.Open(0);
        if (!port) {
            state.SkipWithError("no synthesizer (soundfont missing)");
            return;
        }
        auto& synth = static_cast<TFluidSynthPort&>(*port);
        TPacedDevice device(synth, LiveSeconds());
        const int64_t first = PlayLive(song, *port, backend.Enumerate().at(0));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the last notes, through the latency
        device.Stop();
        ReportLive(state, device.Sound, LiveDueFrames(song, first, device.StartUs));
        state.counters["late_messages"] = static_cast<double>(synth.LateMessages());
    }
}

void BM_Onsets_LiveScheduled(benchmark::State& state) { MeasureOwnDevice(state, true); }
void BM_Onsets_LiveAtOnce(benchmark::State& state) { MeasureOwnDevice(state, false); }

void BM_Onsets_LiveFileDevice(benchmark::State& state) {
    const TSong song = WriteSong(LiveSeconds());
    const std::string file = "/tmp/qm_bench_live_file.raw";
    for (auto _ : state) {
        TFluidSynthOptions o;
        o.Effects = false;
        o.AudioDriver = "file";
        o.AudioFile = file;
        TFluidSynthBackend backend(o);
        auto port = backend.Open(0);
        const int64_t startUs = NowUs();  // the device starts as the port opens
        if (!port || !static_cast<TFluidSynthPort&>(*port).HasAudio()) {
            state.SkipWithError("no synthesizer or no file device");
            return;
        }
        const int64_t first = PlayLive(song, *port, backend.Enumerate().at(0));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        port.reset();  // closes the file
        // The raw file: 16-bit stereo frames.
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        TMono sound;
        for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
            int16_t v;
            std::memcpy(&v, bytes.data() + i, 2);
            sound.push_back(v);
        }
        ReportLive(state, sound, LiveDueFrames(song, first, startUs));
    }
}

BENCHMARK(BM_Onsets_LiveScheduled)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Onsets_LiveAtOnce)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Onsets_LiveFileDevice)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
