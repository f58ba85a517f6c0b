// SPDX-License-Identifier: MIT
// A timer driver whose clock and periods move only when told: playback runs
// step by step and gives the same result every time.
#pragma once

#include "MidiExport.h"

#include <cstdint>
#include <functional>
#include <map>

#include "MMTimerDriver.h"

class QM_MIDI_API TManualTimerDriver final : public TMMTimerDriver {
public:
    uint32_t Clock() override { return FNow; }
    uint32_t StartPeriodic(uint32_t Interval, std::function<void()> Callback) override;
    void StopPeriodic(uint32_t Id) override { FTimers.erase(Id); }

    void SetNow(uint32_t Value) { FNow = Value; }
    // Moves the clock on by Ms and fires every running timer once.
    void Step(uint32_t Ms);
    // Steps by each running timer's own interval until Ms have passed
    // (the first running timer's interval is the step).
    void Run(uint32_t Ms);
    int Running() const { return static_cast<int>(FTimers.size()); }
    // When set, StartPeriodic refuses every timer.
    bool Refuse = false;

private:
    struct TEntry { uint32_t Interval; std::function<void()> Callback; };
    uint32_t FNow = 0;
    uint32_t FNextId = 1;
    std::map<uint32_t, TEntry> FTimers;
};
