// SPDX-License-Identifier: MIT
// One loader in a process of its own: the first load of the file (its time
// and the peak memory it takes), then repeat loads in the same process.
//   midi_load_once LOADER FILE REPEATS SECONDS
// repeats the load at least REPEATS times and for at least SECONDS, and prints
//   <first s> <peak bytes> <events> <total ticks> <fastest repeat s> <first cpu s> <least repeat cpu s>
//   <first load's page faults>
// (wall-clock seconds, and the processor time the process spent, which a busy
// machine inflates less).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "Loaders.h"
#include "PeakMemory.h"

namespace {

constexpr int MaxRepeats = 10000;

using Clock = std::chrono::steady_clock;

// The time of one load on the wall clock and on the process's processor clock.
class TStopwatch {
public:
    TStopwatch() : FFaults(Usage().ru_minflt + Usage().ru_majflt), FWall(Clock::now()), FCpu(CpuSeconds()) {}
    double Wall() const { return std::chrono::duration<double>(Clock::now() - FWall).count(); }
    double Cpu() const { return CpuSeconds() - FCpu; }
    // Page faults the process took since the start (fresh pages touched, file pages mapped).
    long Faults() const { return Usage().ru_minflt + Usage().ru_majflt - FFaults; }

private:
    static struct rusage Usage()
    {
        struct rusage u {};
        ::getrusage(RUSAGE_SELF, &u);
        return u;
    }
    static double CpuSeconds()
    {
        const struct rusage u = Usage();
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }

    long FFaults;
    Clock::time_point FWall;
    double FCpu;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s LOADER FILE REPEATS SECONDS\n", argv[0]);
        return 2;
    }
    const std::string path = argv[2];
    const int repeats = std::atoi(argv[3]);
    const double seconds = std::atof(argv[4]);
    try {
        std::unique_ptr<TLoader> loader = NewLoader(argv[1]);
        if (loader == nullptr) {
            std::fprintf(stderr, "no loader named %s\n", argv[1]);
            return 2;
        }
        loader->Prepare(path);
        const TPeakMemory memory;
        const TStopwatch start;
        const TLoadResult result = loader->Load(path);
        const double first = start.Wall();
        const double firstCpu = start.Cpu();
        const long firstFaults = start.Faults();
        const long peak = memory.GrowthBytes();

        double fastest = 0;
        double fastestCpu = 0;
        double spent = 0;
        for (int i = 0; i < MaxRepeats && (i < repeats || spent < seconds); ++i) {
            loader->Prepare(path);
            const TStopwatch again;
            loader->Load(path);
            const double s = again.Wall();
            const double cpu = again.Cpu();
            spent += s;
            fastest = i == 0 ? s : std::min(fastest, s);
            fastestCpu = i == 0 ? cpu : std::min(fastestCpu, cpu);
        }
        std::printf("%.9f %ld %ld %ld %.9f %.9f %.9f %ld\n", first, peak, result.Events, result.TotalTicks, fastest, firstCpu,
                    fastestCpu, firstFaults);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
}
