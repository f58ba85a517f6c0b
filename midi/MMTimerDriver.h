// SPDX-License-Identifier: MIT
// The periodic timer and the millisecond clocks a TMMTimer runs on. The
// real driver uses one thread per running timer over std::chrono::steady_clock;
// tests swap in TManualTimerDriver and fire the periods by hand.
#pragma once

#include "MidiExport.h"

#include <cstdint>
#include <functional>

class QM_MIDI_API TMMTimerDriver {
public:
    virtual ~TMMTimerDriver() = default;

    // Milliseconds since an arbitrary start, 32-bit and wrapping.
    virtual uint32_t Clock() = 0;
    // The same, as the coarser tick count; the steady driver gives the same reading.
    virtual uint32_t TickCount() { return Clock(); }
    // The same clock in microseconds, 64-bit, not wrapping: the time base of
    // scheduled output (TMidiOutPort::ShortMsgAt).
    virtual int64_t ClockUs() { return static_cast<int64_t>(Clock()) * 1000; }

    // Starts calling Callback every Interval ms on a thread of the driver's.
    // Returns a nonzero identifier, or 0 when no periodic timer can be had.
    virtual uint32_t StartPeriodic(uint32_t Interval, std::function<void()> Callback) = 0;
    // Stops the periodic calls of Id. Called from any thread, also from inside
    // the callback itself. When called from another thread it returns only
    // once no call of Id is running any more.
    virtual void StopPeriodic(uint32_t Id) = 0;
};

// The process-wide driver on steady_clock; lives until the program ends.
QM_MIDI_API TMMTimerDriver& SteadyTimerDriver();
