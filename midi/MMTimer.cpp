// SPDX-License-Identifier: MIT
#include "midi/MMTimer.h"

#include <thread>

namespace {
// The timer whose OnTimer runs on this thread, if any.
thread_local const TMMTimer* InOnTimer = nullptr;

struct TBusyGuard {
    std::atomic<bool>& Flag;
    const TMMTimer* Saved;
    TBusyGuard(std::atomic<bool>& f, const TMMTimer* t) : Flag(f), Saved(InOnTimer) { InOnTimer = t; }
    ~TBusyGuard() {
        InOnTimer = Saved;
        Flag.store(false);
    }
};
}  // namespace

TMMTimer::TMMTimer(void* /*AOwner*/, TMMTimerDriver* Driver)
    : FDriver(Driver ? Driver : &SteadyTimerDriver()) {
    FStartedTime = FDriver->Clock();
}

TMMTimer::~TMMTimer() {
    FEnabled = false;
    UpdateTimer();
}

bool TMMTimer::InOnTimer() const { return ::InOnTimer == this; }

void TMMTimer::Loaded() { UpdateTimer(); }

void TMMTimer::SetEnabled(bool Value) {
    FTimeFlag = false;
    if (Value != FEnabled.load()) {
        FEnabled = Value;
        UpdateTimer();
    }
    // Disabling returns only once no OnTimer runs any more (the handler may
    // have stopped the timer itself and still be finishing).
    if (!Value) WaitIdle();
}

void TMMTimer::WaitIdle() const {
    if (::InOnTimer == this) return;
    while (FPaused.load()) std::this_thread::yield();
}

void TMMTimer::SetInterval(uint32_t Value) {
    if (Value != FInterval.load()) {
        FInterval = Value;
        UpdateTimer();
    }
}

void TMMTimer::Start() {
    SetEnabled(true);
    FStartedTime = FDriver->Clock();
}

void TMMTimer::Stop() {
    FElapsedTime = FDriver->Clock() - FStartedTime.load();
    SetEnabled(false);
}

uint32_t TMMTimer::GetElapsedTime() const {
    if (FEnabled.load()) return FDriver->Clock() - FStartedTime.load();
    return FElapsedTime.load();
}

uint32_t TMMTimer::LapTime() {
    if (!FTimeFlag.load()) {
        FTimeFlag = true;
        FOldTime = FDriver->TickCount();
        return 0;
    }
    const uint32_t now = FDriver->TickCount();
    const uint32_t old = FOldTime.load();
    FOldTime = now;
    // Unsigned subtraction is the wrap-around difference: ($FFFFFFFF - old) + now + 1.
    return now - old;
}

void TMMTimer::Timer() {
    if (!FOnTimer) return;
    bool idle = false;
    if (!FPaused.compare_exchange_strong(idle, true)) return;  // the previous call still runs
    TBusyGuard guard(FPaused, this);
    try {
        FOnTimer(this);
    } catch (...) {
        // An error of the handler must not reach the timer's thread; the period simply ends.
    }
}

void TMMTimer::UpdateTimer() {
    // Stop the running timer without holding the lock, so that a handler that
    // writes Enabled from inside OnTimer cannot dead-lock against us.
    const uint32_t old = FID.exchange(0);
    if (old != 0) FDriver->StopPeriodic(old);
    // A handler still running (stopped from its own thread earlier) finishes
    // before anyone may free what it uses.
    WaitIdle();

    std::lock_guard<std::mutex> g(FUpdateLock);
    if (!FEnabled.load() || FInterval.load() == 0 || !FOnTimer || FID.load() != 0) return;
    const uint32_t id = FDriver->StartPeriodic(FInterval.load(), [this] { Timer(); });
    if (id == 0) throw EMMTimerError("No timer available");
    FID = id;
}
