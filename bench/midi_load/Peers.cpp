/*
 * Loads a song through two peers. libsmf runs in this process and its song travels as an untyped
 * pointer that the caller must free. The mido script runs through the shell, and the one line it
 * prints is parsed into a TMidoRun.
 */
#include "Peers.h"

#include <smf.h>

#include <chrono>
#include <cstdio>
#include <string>

void* SmfLoad(const std::string& Path)
{
    return smf_load(Path.c_str());
}

void SmfFree(void* Song)
{
    if (Song != nullptr)
        smf_delete(static_cast<smf_t*>(Song));
}

long SmfEventCount(void* Song)
{
    // Song must not be null here, unlike in SmfFree. libsmf numbers its tracks from 1.
    auto* smf = static_cast<smf_t*>(Song);
    long n = 0;
    for (int t = 1; t <= smf->number_of_tracks; ++t)
        n += smf_get_track_by_number(smf, t)->number_of_events;
    return n;
}

TMidoRun MidoLoad(const std::string& Path, bool Memory)
{
    TMidoRun run;
    const std::string command = std::string(QM_MIDO_PYTHON) + " " + QM_MIDO_SCRIPT + " '" + Path + "'" +
                                (Memory ? " --memory" : "");
    const auto start = std::chrono::steady_clock::now();
    std::FILE* p = popen(command.c_str(), "r");
    if (p == nullptr)
        return run;
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, p) != nullptr;
    const int status = pclose(p);
    run.WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Ok needs a line, exit status 0 and all three numbers, so the script has to print a third one
    // even without --memory.
    if (read && status == 0 &&
        std::sscanf(line, "%lf %ld %ld", &run.LoadSeconds, &run.Events, &run.HeldBytes) == 3)
        run.Ok = true;
    return run;
}
