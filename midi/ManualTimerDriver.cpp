// SPDX-License-Identifier: MIT
#include "midi/ManualTimerDriver.h"

#include <vector>

// Keeps timers in a map ordered by identifier and calls them on the caller's own thread whenever
// Step or Run moves the clock.
uint32_t TManualTimerDriver::StartPeriodic(uint32_t Interval, std::function<void()> Callback) {
    if (Refuse || Interval == 0 || !Callback) return 0;
    const uint32_t id = FNextId++;
    FTimers[id] = TEntry{Interval, std::move(Callback)};
    return id;
}

void TManualTimerDriver::Step(uint32_t Ms) {
    FNow += Ms;
    // Identifiers are copied first because callbacks may change the map; a timer started during
    // this step first fires in the next.
    std::vector<uint32_t> ids;
    for (auto& [id, e] : FTimers) ids.push_back(id);
    for (uint32_t id : ids) {
        auto it = FTimers.find(id);
        if (it == FTimers.end()) continue;  // stopped by an earlier callback of this step
        auto cb = it->second.Callback;      // the callback may stop (and erase) itself
        cb();
    }
}

void TManualTimerDriver::Run(uint32_t Ms) {
    uint32_t done = 0;
    while (done < Ms && !FTimers.empty()) {
        const uint32_t step = FTimers.begin()->second.Interval;
        Step(step);
        // Whole steps may overshoot: Run(25) at interval 10 advances 30.
        done += step;
    }
    if (done < Ms) FNow += Ms - done;
}
