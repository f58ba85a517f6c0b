// SPDX-License-Identifier: MIT
// A periodic millisecond timer with a busy guard, a stopwatch and lap times.
#pragma once

#include "MidiExport.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>

#include "MMTimerDriver.h"

class TMMTimer;
using TMMTimerEvent = std::function<void(TMMTimer* Sender)>;

class QM_MIDI_API EMMTimerError : public std::runtime_error {
public:
    explicit EMMTimerError(const std::string& Msg) : std::runtime_error(Msg) {}
};

class QM_MIDI_API TMMTimer {
public:
    // Owner is kept for symmetry with the other components and never used.
    explicit TMMTimer(void* AOwner = nullptr, TMMTimerDriver* Driver = nullptr);
    virtual ~TMMTimer();
    TMMTimer(const TMMTimer&) = delete;
    TMMTimer& operator=(const TMMTimer&) = delete;

    virtual void Loaded();

    bool Enabled() const { return FEnabled.load(); }
    void SetEnabled(bool Value);
    uint32_t Interval() const { return FInterval.load(); }
    void SetInterval(uint32_t Value);
    // Assign before enabling; a running timer keeps calling the old handler
    // until the next Enabled or Interval write.
    TMMTimerEvent& OnTimer() { return FOnTimer; }

    void Start();
    void Stop();
    uint32_t ElapsedTime() const { return GetElapsedTime(); }
    uint32_t GetElapsedTime() const;
    uint32_t LapTime();

    // Fires OnTimer unless it is unassigned or still running.
    virtual void Timer();

    bool Paused() const { return FPaused.load(); }
    // Waits until no OnTimer of this timer runs (returns at once inside OnTimer).
    void WaitIdle() const;
    // True while this thread runs this timer's OnTimer.
    bool InOnTimer() const;
    uint32_t ID() const { return FID.load(); }
    TMMTimerDriver& Driver() const { return *FDriver; }

private:
    void UpdateTimer();

    std::atomic<uint32_t> FID{0};
    std::atomic<uint32_t> FInterval{1000};
    TMMTimerEvent FOnTimer;
    std::atomic<bool> FEnabled{true};
    std::atomic<uint32_t> FStartedTime{0};
    std::atomic<uint32_t> FElapsedTime{0};
    std::atomic<bool> FPaused{false};
    std::atomic<uint32_t> FOldTime{0};
    std::atomic<bool> FTimeFlag{false};

    TMMTimerDriver* FDriver;
    std::mutex FUpdateLock;  // serialises starting and stopping of the periodic timer
};
