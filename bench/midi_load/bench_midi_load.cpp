// LoadFromFile of a generated 1,000,000-event, 16-track song: events per
// second and bytes of memory per event, side by side with libsmf and mido
// loading the same file in the same run.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "Peers.h"
#include "SongGenerator.h"
#include "midi/Events.h"
#include "midi/MidiPlayV.h"

namespace {

constexpr int SongEvents = 1000000;
constexpr int SongTracks = 16;

struct TSongFile {
    TGeneratedSong Song;
    std::string Path;
    std::string TinyPath;  // loaded between runs to drop the big song untimed

    TSongFile()
    {
        Song = GenerateSong(SongEvents, SongTracks);
        const auto dir = std::filesystem::temp_directory_path();
        Path = (dir / ("qm_bench_song_" + std::to_string(::getpid()) + ".mid")).string();
        TinyPath = (dir / ("qm_bench_tiny_" + std::to_string(::getpid()) + ".mid")).string();
        std::ofstream(Path, std::ios::binary)
            .write(reinterpret_cast<const char*>(Song.Bytes.data()), static_cast<std::streamsize>(Song.Bytes.size()));
        const TGeneratedSong tiny = GenerateSong(4, 1);
        std::ofstream(TinyPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(tiny.Bytes.data()), static_cast<std::streamsize>(tiny.Bytes.size()));
    }
    ~TSongFile()
    {
        std::filesystem::remove(Path);
        std::filesystem::remove(TinyPath);
    }
};

TSongFile& File()
{
    static TSongFile file;
    return file;
}

std::unique_ptr<TMidiPlayV> NewPlayer()
{
    TMidiPlayVSetup setup;
    setup.Backends = {};
    return std::make_unique<TMidiPlayV>(setup);
}

size_t HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void BM_Quillmarsh_LoadFromFile(benchmark::State& state)
{
    auto midi = NewPlayer();
    for (auto _ : state) {
        state.PauseTiming();
        midi->LoadFromFile(File().TinyPath);
        state.ResumeTiming();
        midi->LoadFromFile(File().Path);
    }
    state.counters["events/s"] = benchmark::Counter(File().Song.Events, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_libsmf_smf_load(benchmark::State& state)
{
    long events = 0;
    for (auto _ : state) {
        void* smf = SmfLoad(File().Path);
        state.PauseTiming();
        if (smf == nullptr) {
            state.SkipWithError("libsmf cannot load the song");
            break;
        }
        events = SmfEventCount(smf);
        SmfFree(smf);
        state.ResumeTiming();
    }
    state.counters["events/s"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsIterationInvariantRate);
}

double midoLoadSeconds = 0;  // mido.MidiFile alone, mean of the timed runs

void BM_mido_MidiFile_subprocess(benchmark::State& state)
{
    double load = 0;
    long events = 0;
    for (auto _ : state) {
        const TMidoRun run = MidoLoad(File().Path, false);
        if (!run.Ok) {
            state.SkipWithError("mido cannot load the song (is python3-mido installed?)");
            break;
        }
        load += run.LoadSeconds;
        events = run.Events;
    }
    state.counters["events/s"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["load_only_ms"] = benchmark::Counter(load * 1000, benchmark::Counter::kAvgIterations);
    if (state.iterations() > 0)
        midoLoadSeconds = load / static_cast<double>(state.iterations());
}

BENCHMARK(BM_Quillmarsh_LoadFromFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_libsmf_smf_load)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_mido_MidiFile_subprocess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Keeps the mean real time of each benchmark for the summary.
class TSummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                Seconds[r.benchmark_name()] = r.GetAdjustedRealTime() / 1000.0;  // reported in ms
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Seconds;
};

struct TMemory {
    double BytesPerEvent = 0;         // everything the loaded song holds / events of the file
    double BytesPerChannelEvent = 0;  // a channel message's own block plus the list slots that refer to it
    double BytesPerEventWithGrid = 0; // everything / (events of the file + generated beat positions)
};

TMemory MeasureQuillmarsh()
{
    TMemory m;
    auto midi = NewPlayer();
    midi->LoadFromFile(File().TinyPath);
    malloc_trim(0);
    const size_t before = HeapInUse();
    midi->LoadFromFile(File().Path);
    const size_t after = HeapInUse();
    const double held = static_cast<double>(after - before);
    m.BytesPerEvent = held / File().Song.Events;
    m.BytesPerEventWithGrid = held / midi->Events().Count();

    // A channel message: its block in the song's arena and one slot in the
    // song's list and one in its track's.
    double blocks = 0;
    long count = 0;
    for (TMidiEventItemStanderd* e : midi->Events()) {
        if (dynamic_cast<TMidiEventItemShort*>(e) == nullptr)
            continue;
        size_t size = sizeof(TMidiEventItemShort);
        if (dynamic_cast<TMidiEventItemCtrlChange*>(e) != nullptr)
            size = sizeof(TMidiEventItemCtrlChange);
        else if (dynamic_cast<TMidiEventItemProgramChange*>(e) != nullptr)
            size = sizeof(TMidiEventItemProgramChange);
        else if (dynamic_cast<TMidiEventItemPitchBend*>(e) != nullptr)
            size = sizeof(TMidiEventItemPitchBend);
        blocks += static_cast<double>((size + 7) & ~size_t{7});
        ++count;
    }
    double trackSlots = 0;
    for (int t = 0; t < midi->Tracks().Count(); ++t)
        trackSlots += static_cast<double>(midi->Tracks()[t]->Items().SlotBytes());
    const double listSlot = static_cast<double>(midi->Events().SlotBytes()) / midi->Events().Count();
    m.BytesPerChannelEvent = blocks / count + listSlot + trackSlots / count;
    return m;
}

double MeasureSmfBytesPerEvent()
{
    malloc_trim(0);
    const size_t before = HeapInUse();
    void* smf = SmfLoad(File().Path);
    if (smf == nullptr)
        return 0;
    const size_t after = HeapInUse();
    const long events = SmfEventCount(smf);
    SmfFree(smf);
    return static_cast<double>(after - before) / static_cast<double>(events);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Song: %d events (%d channel messages), %d tracks, %zu bytes\n", File().Song.Events,
                File().Song.ChannelEvents, SongTracks, File().Song.Bytes.size());

    TSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const TMemory ours = MeasureQuillmarsh();
    const double smfBytes = MeasureSmfBytesPerEvent();
    const TMidoRun mido = MidoLoad(File().Path, true);

    const double events = File().Song.Events;
    auto rate = [&](const char* name) {
        const auto it = reporter.Seconds.find(name);
        return it == reporter.Seconds.end() || it->second <= 0 ? 0.0 : events / it->second;
    };
    const double oursRate = rate("BM_Quillmarsh_LoadFromFile/min_time:2.000/real_time");
    const double smfRate = rate("BM_libsmf_smf_load/min_time:2.000/real_time");
    const double midoRate = rate("BM_mido_MidiFile_subprocess/iterations:2/real_time");

    std::printf("\nSummary (same file, same run)\n");
    std::printf("  %-34s %14s %16s\n", "", "events/s", "bytes/event");
    std::printf("  %-34s %14.0f %16.1f\n", "Quillmarsh LoadFromFile", oursRate, ours.BytesPerEvent);
    std::printf("  %-34s %14.0f %16.1f\n", "libsmf smf_load", smfRate, smfBytes);
    std::printf("  %-34s %14.0f %16.1f\n", "mido MidiFile (subprocess)", midoRate,
                mido.Ok && mido.Events > 0 ? static_cast<double>(mido.HeldBytes) / mido.Events : 0.0);
    if (midoLoadSeconds > 0)
        std::printf("  %-34s %14.0f\n", "mido MidiFile (load only)", events / midoLoadSeconds);
    std::printf("  speed ratio Quillmarsh / libsmf: %.2f\n", smfRate > 0 ? oursRate / smfRate : 0.0);
    std::printf("  speed ratio Quillmarsh / mido:   %.2f\n", midoRate > 0 ? oursRate / midoRate : 0.0);
    std::printf("  Quillmarsh bytes per channel event (own block + list slots): %.1f (goal under 100)\n",
                ours.BytesPerChannelEvent);
    std::printf("  Quillmarsh bytes per event, beat grid counted as events:     %.1f\n", ours.BytesPerEventWithGrid);
    benchmark::Shutdown();
    return 0;
}
