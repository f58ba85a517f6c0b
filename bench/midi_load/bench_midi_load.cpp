// SPDX-License-Identifier: MIT
// Loading a Standard MIDI File: LoadFromFile against FluidSynth's file
// player parse, libportsmf, drumstick's file reader, libsmf and mido, and
// against the floor of reading the bytes and decoding every delta and status
// once, on a generated 1,000,000-event song, a generated 2,000,000-event song
// with hundreds of tempo changes, and the game's own tunes.
//
// Each loader runs in a fresh process of its own (midi_load_once, or Python
// for mido), several times: the fastest first load, the fastest repeat load in
// the same process, and the smallest peak memory the first load took (resident
// bytes over the process's baseline) count. A benchmark's time is its first
// load; its counters give the rest:
//   first_ms, repeat_ms   the loads in milliseconds (first_cpu_ms, repeat_cpu_ms:
//                         the processor time they took, which a busy machine inflates less)
//   B/event               peak bytes of the first load / events of the file
//   first_x_ours          the loader's time / ours (above 1: ours is faster)
//   first_x_floor         ours / the floor's (the goal is at most 3)
// A summary table per file follows the benchmarks.
//
//   build/bench/midi_load/bench_midi_load [--runs=3] [--repeats=2] [--mido_runs=1] [--keep_freed]
// --mido_runs=0 leaves mido out (it takes 20 to 30 s a load on the big song);
// --keep_freed has every loader's process keep the memory it frees mapped.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "FloorDecode.h"
#include "Loaders.h"
#include "SongGenerator.h"
#include "midi/Events.h"
#include "midi/MidiPlayV.h"

namespace {

struct TOptions {
    int Runs = 3;                 // fresh processes per loader and file
    int Repeats = 2;              // repeat loads in each process, at least
    double RepeatSeconds = 0.05;  // and repeat loads for this long, at least
    int MidoRuns = 1;             // mido's processes; 0: no mido
    int MidoRepeats = 1;
    // glibc keeps the memory a load frees for the next one instead of giving
    // it back (no trimming, no mapping of its own below 32 MB): a repeat load
    // then touches no fresh pages.
    bool KeepFreed = false;
};

TOptions Options;

struct TSongFile {
    std::string Name;
    std::string Path;
    TFloorCount Floor;  // events and length, as the floor decodes them
    std::unique_ptr<TGeneratedSong> Song;  // generated songs: their tempo map
    bool Temporary = false;
};

// Where the files' figures are kept, for the ratios and the summary.
struct TFigures {
    double First = 0;      // seconds
    double Repeat = 0;     // seconds
    double FirstCpu = 0;   // processor seconds
    double RepeatCpu = 0;  // processor seconds
    long Peak = 0;      // bytes
    long FirstFaults = -1;  // page faults of the first load; -1: not reported
    long Events = -1;
    long TotalTicks = -1;
};

std::map<std::string, std::map<std::string, TFigures>> Measured;  // file, loader

class TSongFiles {
public:
    TSongFiles()
    {
        Generate("gen1M-16trk", GenerateSong(1000000, 16));
        // A conductor track with 670 tempo changes and 16 tracks of notes.
        Generate("gen2M-17trk", GenerateConductedSong(2000000, 17, 670));
        std::vector<std::filesystem::path> tunes;
        for (const auto& entry : std::filesystem::directory_iterator(QM_TUNES_DIR))
            if (entry.path().extension() == ".mid")
                tunes.push_back(entry.path());
        std::sort(tunes.begin(), tunes.end());
        for (const auto& tune : tunes)
            Add(tune.stem().string(), tune.string());
    }
    ~TSongFiles()
    {
        for (const auto& f : Files)
            if (f->Temporary)
                std::filesystem::remove(f->Path);
    }

    std::vector<std::unique_ptr<TSongFile>> Files;

private:
    TSongFile& Add(const std::string& Name, const std::string& Path)
    {
        auto f = std::make_unique<TSongFile>();
        f->Name = Name;
        f->Path = Path;
        f->Floor = FloorDecode(Path);
        Files.push_back(std::move(f));
        return *Files.back();
    }
    void Generate(const std::string& Name, TGeneratedSong Song)
    {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("qm_bench_" + Name + "_" + std::to_string(::getpid()) + ".mid"))
                                     .string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(Song.Bytes.data()), static_cast<std::streamsize>(Song.Bytes.size()));
        TSongFile& f = Add(Name, path);
        f.Temporary = true;
        f.Song = std::make_unique<TGeneratedSong>(std::move(Song));
    }
};

TSongFiles& Songs()
{
    static TSongFiles songs;
    return songs;
}

std::vector<std::string> LoaderCommand(const std::string& Loader, const TSongFile& File)
{
    const bool mido = Loader == "mido";
    const std::string repeats = std::to_string(mido ? Options.MidoRepeats : Options.Repeats);
    const std::string seconds = std::to_string(Options.RepeatSeconds);
    if (mido)
        return {QM_MIDO_PYTHON, QM_MIDO_SCRIPT, File.Path, repeats, seconds};
    return {QM_LOAD_ONCE, Loader, File.Path, repeats, seconds};
}

// The loader run Runs times, each in a fresh process; the best of each figure.
bool Measure(const std::string& Loader, const TSongFile& File, int Runs, TFigures& Best, std::string& Error)
{
    for (int run = 0; run < Runs; ++run) {
        const TChildResult child = RunChild(LoaderCommand(Loader, File));
        TFigures f;
        std::istringstream line(child.Output);
        if (!child.Ok ||
            !(line >> f.First >> f.Peak >> f.Events >> f.TotalTicks >> f.Repeat >> f.FirstCpu >> f.RepeatCpu)) {
            Error = Loader + " cannot load " + File.Name;
            return false;
        }
        if (!(line >> f.FirstFaults))
            f.FirstFaults = -1;
        if (run == 0) {
            Best = f;
            continue;
        }
        Best.First = std::min(Best.First, f.First);
        Best.Repeat = std::min(Best.Repeat, f.Repeat);
        Best.FirstCpu = std::min(Best.FirstCpu, f.FirstCpu);
        Best.RepeatCpu = std::min(Best.RepeatCpu, f.RepeatCpu);
        Best.Peak = std::min(Best.Peak, f.Peak);
        Best.FirstFaults = std::min(Best.FirstFaults, f.FirstFaults);
    }
    return true;
}

// What the loader reports of the file must agree with the floor's decoding.
std::string Disagreement(const std::string& Loader, const TSongFile& File, const TFigures& f)
{
    if (f.TotalTicks >= 0 && f.TotalTicks != File.Floor.TotalTicks)
        return Loader + " reports " + std::to_string(f.TotalTicks) + " ticks, the file has " +
               std::to_string(File.Floor.TotalTicks);
    if (f.Events >= 0 && f.Events != File.Floor.Events)
        return Loader + " reads " + std::to_string(f.Events) + " events, the file has " +
               std::to_string(File.Floor.Events);
    return {};
}

void BM_Load(benchmark::State& state, const TSongFile* File, const std::string& Loader)
{
    const int runs = Loader == "mido" ? Options.MidoRuns : Options.Runs;
    TFigures f;
    for (auto _ : state) {
        std::string error;
        if (!Measure(Loader, *File, runs, f, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(f.First);
    }
    if (const std::string wrong = Disagreement(Loader, *File, f); !wrong.empty()) {
        state.SkipWithError(wrong.c_str());
        return;
    }
    Measured[File->Name][Loader] = f;
    state.counters["first_ms"] = f.First * 1e3;
    state.counters["repeat_ms"] = f.Repeat * 1e3;
    state.counters["first_cpu_ms"] = f.FirstCpu * 1e3;
    state.counters["repeat_cpu_ms"] = f.RepeatCpu * 1e3;
    state.counters["B/event"] = static_cast<double>(f.Peak) / static_cast<double>(File->Floor.Events);
    if (f.FirstFaults >= 0)
        state.counters["first_faults"] = static_cast<double>(f.FirstFaults);
    const auto& figures = Measured[File->Name];
    const auto ours = figures.find("LoadFromFile");
    const auto floor = figures.find("floor");
    if (Loader == "LoadFromFile" && floor != figures.end()) {
        state.counters["first_x_floor"] = f.First / floor->second.First;
        state.counters["repeat_x_floor"] = f.Repeat / floor->second.Repeat;
    } else if (Loader != "floor" && Loader != "LoadFromFile" && ours != figures.end()) {
        state.counters["first_x_ours"] = f.First / ours->second.First;
        state.counters["repeat_x_ours"] = f.Repeat / ours->second.Repeat;
    }
}

// Every event's time against exact 64-bit microsecond arithmetic over the
// song's tempo map: exact to the millisecond means within half of one.
void BM_TimesExact(benchmark::State& state, const TSongFile* File)
{
    const TGeneratedSong& song = *File->Song;
    // Tick-microseconds (ticks x microseconds per quarter) at each tempo event.
    std::vector<int64_t> at(song.Tempos.size());
    for (size_t i = 1; i < song.Tempos.size(); ++i)
        at[i] = at[i - 1] + int64_t{song.Tempos[i].Tick - song.Tempos[i - 1].Tick} * song.Tempos[i - 1].MicrosecondsPerQuarter;
    auto exact = [&](int64_t tick) {  // tick-microseconds
        auto it = std::upper_bound(song.Tempos.begin(), song.Tempos.end(), tick,
                                   [](int64_t t, const TGeneratedTempo& e) { return t < e.Tick; });
        if (it == song.Tempos.begin())
            return tick * 500000;
        const size_t i = static_cast<size_t>(it - song.Tempos.begin()) - 1;
        return at[i] + (tick - song.Tempos[i].Tick) * song.Tempos[i].MicrosecondsPerQuarter;
    };
    TMidiPlayVSetup setup;
    setup.Backends = {};
    TMidiPlayV midi(setup);
    for (auto _ : state)
        midi.LoadFromFile(File->Path);

    const int64_t unit = int64_t{song.Division} * 1000;  // tick-microseconds in a millisecond
    int64_t worst = 0;
    long off = 0;
    for (TMidiEventItemStanderd* e : midi.Events()) {
        const int64_t error = std::llabs(int64_t{e->Ms()} * unit - exact(e->Delta()));
        worst = std::max(worst, error);
        if (2 * error > unit)
            ++off;
    }
    state.counters["tempo_changes"] = static_cast<double>(song.Tempos.size());
    state.counters["events"] = midi.Events().Count();
    state.counters["max_err_ms"] = static_cast<double>(worst) / static_cast<double>(unit);
    if (off > 0)
        state.SkipWithError((std::to_string(off) + " events more than half a millisecond from exact").c_str());
}

void RegisterBenchmarks()
{
    std::vector<std::string> loaders = NativeLoaderNames();
    if (Options.MidoRuns > 0)
        loaders.push_back("mido");
    for (const auto& file : Songs().Files) {
        for (const std::string& loader : loaders)
            benchmark::RegisterBenchmark(("load/" + file->Name + "/" + loader).c_str(), BM_Load, file.get(), loader)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1);
        if (file->Song)
            benchmark::RegisterBenchmark(("times_exact/" + file->Name).c_str(), BM_TimesExact, file.get())
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    }
}

void PrintSummary()
{
    std::printf("\nSummary: each loader in a fresh process, best of %d (mido: %d)%s; ratios to LoadFromFile measured in this run\n",
                Options.Runs, Options.MidoRuns, Options.KeepFreed ? ", freed memory kept mapped" : "");
    for (const auto& file : Songs().Files) {
        const auto figures = Measured.find(file->Name);
        if (figures == Measured.end())
            continue;
        std::printf("\n%s: %ld events, %ju bytes\n", file->Name.c_str(), file->Floor.Events,
                    static_cast<uintmax_t>(std::filesystem::file_size(file->Path)));
        std::printf("| %-12s | %10s | %10s | %8s | %10s | %10s | %8s | %10s | %11s |\n", "loader", "first ms", "(cpu)",
                    "(faults)", "repeat ms", "(cpu)", "B/event", "first/ours", "repeat/ours");
        std::printf("|--------------|-----------:|-----------:|---------:|-----------:|-----------:|---------:|-----------:|------------:|\n");
        const auto ours = figures->second.find("LoadFromFile");
        std::vector<std::string> order = NativeLoaderNames();
        order.push_back("mido");
        for (const std::string& loader : order) {
            const auto it = figures->second.find(loader);
            if (it == figures->second.end())
                continue;
            const TFigures& f = it->second;
            char first[32] = "";
            char repeat[32] = "";
            if (ours != figures->second.end()) {
                std::snprintf(first, sizeof first, "%.2f", f.First / ours->second.First);
                std::snprintf(repeat, sizeof repeat, "%.2f", f.Repeat / ours->second.Repeat);
            }
            char faults[24] = "";
            if (f.FirstFaults >= 0)
                std::snprintf(faults, sizeof faults, "%ld", f.FirstFaults);
            std::printf("| %-12s | %10.3f | %10.3f | %8s | %10.3f | %10.3f | %8.1f | %10s | %11s |\n", loader.c_str(),
                        f.First * 1e3, f.FirstCpu * 1e3, faults, f.Repeat * 1e3, f.RepeatCpu * 1e3,
                        static_cast<double>(f.Peak) / static_cast<double>(file->Floor.Events), first, repeat);
        }
    }
    std::printf("\n(faults): page faults the process took during its first load (fresh pages touched, file pages\n"
                "mapped), fewest of the runs; in a virtual machine a fresh page can cost 10 to 15 microseconds.\n"
                "first/ours, repeat/ours: the loader's wall-clock time over LoadFromFile's (above 1: ours is faster);\n"
                "LoadFromFile over the floor is 1 / the floor's figure.\n");
}

// Takes --runs=N, --repeats=N, --mido_runs=N and --keep_freed out of the arguments.
void TakeOptions(int& argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&a](const char* name, int& value) {
            const std::string prefix = std::string("--") + name + "=";
            if (a.rfind(prefix, 0) != 0)
                return false;
            value = std::max(0, std::atoi(a.c_str() + prefix.size()));
            return true;
        };
        if (a == "--keep_freed")
            Options.KeepFreed = true;
        else if (!number("runs", Options.Runs) && !number("repeats", Options.Repeats) &&
                 !number("mido_runs", Options.MidoRuns))
            argv[kept++] = argv[i];
    }
    argc = kept;
    Options.Runs = std::max(1, Options.Runs);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TakeOptions(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (Options.KeepFreed)
        ::setenv("GLIBC_TUNABLES", "glibc.malloc.trim_threshold=4294967295:glibc.malloc.mmap_threshold=33554432", 1);
    RegisterBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    PrintSummary();
    benchmark::Shutdown();
    return 0;
}
