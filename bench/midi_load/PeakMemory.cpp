// SPDX-License-Identifier: MIT
#include "PeakMemory.h"

#include <cstdio>
#include <cstring>

namespace {

// A "VmRSS:"-like line of /proc/self/status, in bytes.
long StatusBytes(const char* Field)
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr)
        return 0;
    char line[256];
    long kb = 0;
    const size_t n = std::strlen(Field);
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::strncmp(line, Field, n) == 0 && std::sscanf(line + n, " %ld", &kb) == 1)
            break;
    std::fclose(f);
    return kb * 1024;
}

}  // namespace

TPeakMemory::TPeakMemory()
{
    // "5" sets the peak resident size back to the present one.
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    FBaseline = StatusBytes("VmRSS:");
}

long TPeakMemory::GrowthBytes() const
{
    return StatusBytes("VmHWM:") - FBaseline;
}
