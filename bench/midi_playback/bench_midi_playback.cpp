// SPDX-License-Identifier: MIT
// Playback timing on the real clock into a recording back-end.
//
// A dense song (16 channels, a note on and off every 32nd note at 120 bpm) is
// played at Interval 5. For every channel message the lateness is the time it
// was handed to the back-end minus its due time (the start of the play clock,
// which is the first playback step, plus the event's milliseconds). An event
// becomes due during a period and goes out with the next step, so lateness
// lies between 0 and one period plus the scheduling jitter.
//
// The baseline in the same run plays the same song on a timer thread that
// sleeps a relative period after each step (sleep_for instead of sleep_until):
// its steps drift, and the figures show by how much.
//
// The cost of a step with the synthesizer really sounding: the same song into
// the built-in synthesizer, which a thread of its own renders as an audio
// device would (256 frames at a time, on the real clock, 20 ms behind, every
// message applied at its due frame). The step's time is what it costs the
// timer thread, as a share of the period.
//
//   bench_midi_playback                       (60 s song, both timers)
//   bench_midi_playback --benchmark_filter=SleepUntil
//   QM_BENCH_SONG_SECONDS=10 bench_midi_playback
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <mutex>
#include <thread>
#include <vector>

#include "midi/EventItems.h"
#include "midi/EventShort.h"
#include "bench/common/BenchSmf.h"
#include "midi/MidiPlayV.h"
#include "midi/backend/FluidSynthBackend.h"
#include "midi/backend/SharedPortBackend.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t NowUs() { return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count(); }

// ---- the song
std::string WriteDenseSong(int Seconds) {
    std::vector<uint8_t> t;
    const int division = 480, step = 60;  // a 32nd note
    BenchVlq(t, 0);
    t.insert(t.end(), {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});  // 120 bpm
    const int steps = Seconds * 2 * division / step;
    for (int i = 0; i < steps; ++i) {
        for (int ch = 0; ch < 16; ++ch) {
            BenchVlq(t, 0);
            t.insert(t.end(), {uint8_t(0x90 | ch), uint8_t(36 + ch * 3 + i % 3), 80});
        }
        for (int ch = 0; ch < 16; ++ch) {
            BenchVlq(t, ch == 0 ? step - 1 : 0);
            t.insert(t.end(), {uint8_t(0x80 | ch), uint8_t(36 + ch * 3 + i % 3), 0});
        }
        BenchVlq(t, 1);
        t.insert(t.end(), {0xB0, 1, uint8_t(i % 128)});
    }
    BenchVlq(t, 0);
    t.insert(t.end(), {0xFF, 0x2F, 0x00});
    const std::string path = "/tmp/qm_bench_dense_" + std::to_string(Seconds) + ".mid";
    BenchWriteSmf(path, division, t);
    return path;
}

// ---- a back-end that keeps the microsecond of every channel message
class TTimedRecorder final : public TMidiOutBackend {
public:
    std::vector<TMidiDeviceCaps> Enumerate() override { return {TMidiDeviceCaps{"Timed recorder"}}; }
    std::unique_ptr<TMidiOutPort> Open(int) override { return std::make_unique<TPort>(*this); }
    std::vector<int64_t> Sent;
    std::mutex Lock;

private:
    struct TPort final : TMidiOutPort {
        explicit TPort(TTimedRecorder& o) : Owner(o) {}
        void ShortMsg(uint32_t) override {
            const int64_t t = NowUs();
            std::lock_guard<std::mutex> g(Owner.Lock);
            Owner.Sent.push_back(t);
        }
        void LongMsg(const uint8_t*, size_t) override {}
        void Reset() override {}
        TTimedRecorder& Owner;
    };
};

// ---- the baseline driver: relative sleeps
class TRelativeSleepDriver final : public TMMTimerDriver {
public:
    ~TRelativeSleepDriver() override { StopPeriodic(1); }
    uint32_t Clock() override { return SteadyTimerDriver().Clock(); }
    uint32_t StartPeriodic(uint32_t Interval, std::function<void()> Callback) override {
        if (FThread.joinable()) return 0;
        FStop = std::make_shared<std::atomic<bool>>(false);
        FThread = std::thread([stop = FStop, Interval, cb = std::move(Callback)] {
            while (!stop->load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(Interval));
                if (!stop->load()) cb();
            }
        });
        return 1;
    }
    void StopPeriodic(uint32_t) override {
        if (FStop) *FStop = true;
        if (!FThread.joinable()) return;
        if (FThread.get_id() == std::this_thread::get_id())
            FThread.detach();
        else
            FThread.join();
    }

private:
    std::shared_ptr<std::atomic<bool>> FStop;
    std::thread FThread;
};

// The component, timing its own steps.
class TTimedPlayer final : public TMidiPlayV {
public:
    using TMidiPlayV::TMidiPlayV;
    void DoTimer(int Elapsed) override {
        const int64_t t0 = NowUs();
        if (FirstStepUs == 0) FirstStepUs = t0;
        TMidiPlayV::DoTimer(Elapsed);
        StepUs.push_back(NowUs() - t0);
    }
    int64_t FirstStepUs = 0;
    std::vector<int64_t> StepUs;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

int SongSeconds() {
    const char* s = std::getenv("QM_BENCH_SONG_SECONDS");
    return s ? std::max(1, std::atoi(s)) : 60;
}

// The cost of the playback steps, as a share of the period.
void ReportSteps(benchmark::State& state, const TTimedPlayer& Midi) {
    const std::vector<double> steps(Midi.StepUs.begin(), Midi.StepUs.end());
    const double periodUs = Midi.Interval() * 1000.0;
    state.counters["step_mean_pct_of_period"] =
        steps.empty() ? 0 : 100.0 * (std::accumulate(steps.begin(), steps.end(), 0.0) / steps.size()) / periodUs;
    state.counters["step_p99_pct_of_period"] = 100.0 * Percentile(steps, 0.99) / periodUs;
    state.counters["step_max_pct_of_period"] =
        steps.empty() ? 0 : 100.0 * *std::max_element(steps.begin(), steps.end()) / periodUs;
    state.counters["steps_per_s"] = steps.size() / (SongSeconds() + 0.0);
}

void PlayAndMeasure(benchmark::State& state, TMMTimerDriver* Driver) {
    const std::string file = WriteDenseSong(SongSeconds());
    for (auto _ : state) {
        auto recorder = std::make_shared<TTimedRecorder>();
        TMidiPlayVSetup setup;
        setup.Backends = {recorder};
        setup.TimerDriver = Driver;
        TTimedPlayer midi(setup);
        midi.LoadFromFile(file);
        midi.PlayDevices().Add(0, false);
        midi.Open();
        midi.SetInterval(5);
        // Due times of the channel messages, in the order they are sent.
        std::vector<int> due;
        for (auto* e : midi.Events())
            if (e->Mode() >= emNoteOn && e->Mode() <= emPWheelChange) due.push_back(e->Ms());
        std::atomic<bool> done{false};
        midi.OnStop() = [&](TMidiPlayV*) { done = true; };
        midi.StepUs.reserve(SongSeconds() * 220);
        midi.Play();
        while (!done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        midi.Stop();

        std::vector<double> late;
        const size_t n = std::min(due.size(), recorder->Sent.size());
        for (size_t i = 0; i < n; ++i)
            late.push_back((recorder->Sent[i] - (midi.FirstStepUs + int64_t(due[i]) * 1000)) / 1000.0);
        state.counters["events"] = static_cast<double>(n);
        state.counters["late_p50_ms"] = Percentile(late, 0.50);
        state.counters["late_p99_ms"] = Percentile(late, 0.99);
        state.counters["late_max_ms"] = late.empty() ? 0 : *std::max_element(late.begin(), late.end());
        ReportSteps(state, midi);
    }
}

// Renders the synthesizer on the real clock, as an audio device's thread would.
class TAudioPump {
public:
    TAudioPump(TFluidSynthPort& Synth, int64_t OriginUs) : FSynth(Synth) {
        Synth.SetRenderOrigin(OriginUs);
        FThread = std::thread([this, OriginUs] {
            std::vector<int16_t> buf(2 * kFrames);
            auto next = Clock::now();
            while (!FStop.load()) {
                next += std::chrono::microseconds(static_cast<int64_t>(kFrames * 1e6 / FSynth.SampleRate()));
                std::this_thread::sleep_until(next);
                // Every frame up to 20 ms ago: what the step sends has arrived by then.
                const double behind = (NowUs() - kLatencyUs - OriginUs) * FSynth.SampleRate() / 1e6;
                while (FSynth.RenderedFrames() + kFrames <= behind) FSynth.RenderS16(kFrames, buf.data());
            }
        });
    }
    ~TAudioPump() {
        FStop = true;
        FThread.join();
    }

private:
    static constexpr int kFrames = 256;
    static constexpr int64_t kLatencyUs = 20000;
    TFluidSynthPort& FSynth;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

void BM_Playback_SynthRendering(benchmark::State& state) {
    const std::string file = WriteDenseSong(SongSeconds());
    for (auto _ : state) {
        TFluidSynthOptions options;
        options.Audio = false;
        TFluidSynthBackend synthBackend(options);
        auto opened = synthBackend.Open(0);
        if (!opened) {
            state.SkipWithError("no synthesizer (soundfont missing)");
            return;
        }
        auto& synth = static_cast<TFluidSynthPort&>(*opened);
        TMidiPlayVSetup setup;
        setup.Backends = {std::make_shared<TSharedPortBackend>(synth, synthBackend.Enumerate().at(0))};
        TTimedPlayer midi(setup);
        midi.LoadFromFile(file);
        midi.PlayDevices().Add(0, false);
        midi.Open();
        midi.SetInterval(5);
        std::atomic<bool> done{false};
        midi.OnStop() = [&](TMidiPlayV*) { done = true; };
        midi.StepUs.reserve(SongSeconds() * 220);
        {
            TAudioPump pump(synth, SteadyTimerDriver().ClockUs());
            midi.Play();
            while (!done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            midi.Stop();
        }
        midi.Close();
        ReportSteps(state, midi);
    }
}

void BM_Playback_SleepUntil(benchmark::State& state) { PlayAndMeasure(state, nullptr); }

void BM_Playback_RelativeSleepBaseline(benchmark::State& state) {
    TRelativeSleepDriver driver;
    PlayAndMeasure(state, &driver);
}

BENCHMARK(BM_Playback_SleepUntil)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Playback_RelativeSleepBaseline)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Playback_SynthRendering)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
