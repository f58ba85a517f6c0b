// One loader in a process of its own: the first load of the file (its time
// and the peak memory it takes), then repeat loads in the same process.
//   midi_load_once LOADER FILE REPEATS SECONDS
// repeats the load at least REPEATS times and for at least SECONDS, and prints
//   <first s> <peak bytes> <events> <total ticks> <fastest repeat s>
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

double SecondsSince(Clock::time_point Start)
{
    return std::chrono::duration<double>(Clock::now() - Start).count();
}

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
        const Clock::time_point start = Clock::now();
        const TLoadResult result = loader->Load(path);
        const double first = SecondsSince(start);
        const long peak = memory.GrowthBytes();

        double fastest = 0;
        double spent = 0;
        for (int i = 0; i < MaxRepeats && (i < repeats || spent < seconds); ++i) {
            loader->Prepare(path);
            const Clock::time_point again = Clock::now();
            loader->Load(path);
            const double s = SecondsSince(again);
            spent += s;
            if (i == 0 || s < fastest)
                fastest = s;
        }
        std::printf("%.9f %ld %ld %ld %.9f\n", first, peak, result.Events, result.TotalTicks, fastest);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
}
