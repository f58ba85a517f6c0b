// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "midi/MMTimer.h"
#include "midi/ManualTimerDriver.h"

namespace {

// Checks TMMTimer first with a TManualTimerDriver, where the test moves the clock by Step or
// SetNow and can therefore expect exact counts, then on the real clock, where the handler runs on
// another thread and reports through atomics. A timer runs only once it is enabled and has a
// handler, a nonzero interval and a call that starts it. The driver is declared before the timer
// it is passed to, so it is destroyed after it.
TEST(MMTimer, CreatedEnabledWithoutRunningTimer) {
    TManualTimerDriver drv;
    TMMTimer t(nullptr, &drv);
    EXPECT_TRUE(t.Enabled());
    EXPECT_EQ(t.Interval(), 1000u);
    EXPECT_EQ(t.ID(), 0u);
    int fired = 0;
    t.OnTimer() = [&](TMMTimer*) { ++fired; };
    // This is one full default interval, so a timer that was already running would fire here.
    drv.Step(1000);
    EXPECT_EQ(fired, 0) << "assigning OnTimer alone starts nothing";
    t.SetInterval(10);
    EXPECT_EQ(drv.Running(), 1);
    drv.Step(10);
    EXPECT_EQ(fired, 1);
    t.Loaded();  // restarts, still exactly one timer
    EXPECT_EQ(drv.Running(), 1);
    t.SetInterval(0);
    EXPECT_EQ(drv.Running(), 0) << "interval 0 runs no timer";
}

TEST(MMTimer, LapTimeStartsAtZeroAndCrossesTheWrap) {
    TManualTimerDriver drv;
    TMMTimer t(nullptr, &drv);
    drv.SetNow(0xFFFFFFF0u);
    EXPECT_EQ(t.LapTime(), 0u);
    // The clock goes from 16 before the 32-bit wrap to 16 past it; unsigned subtraction gives 32.
    drv.SetNow(0x00000010u);
    EXPECT_EQ(t.LapTime(), 32u);
    drv.SetNow(0x00000015u);
    EXPECT_EQ(t.LapTime(), 5u);
    t.SetEnabled(true);  // no change of state, but the measure starts over
    drv.SetNow(0x00000100u);
    // The first reading after the restart is 0 although the clock moved on by 235; the next one
    // counts 7 from here.
    EXPECT_EQ(t.LapTime(), 0u);
    drv.SetNow(0x00000107u);
    EXPECT_EQ(t.LapTime(), 7u);
}

TEST(MMTimer, StopwatchKeepsItsValueUntilTheNextStart) {
    TManualTimerDriver drv;
    drv.SetNow(100);
    TMMTimer t(nullptr, &drv);
    t.Start();
    drv.SetNow(350);
    EXPECT_EQ(t.ElapsedTime(), 250u);
    t.Stop();
    drv.SetNow(900);
    EXPECT_EQ(t.ElapsedTime(), 250u);
    // A new start drops the old 250 and measures from 900, which gives 10.
    t.Start();
    drv.SetNow(910);
    EXPECT_EQ(t.ElapsedTime(), 10u);
}

TEST(MMTimer, RefusedTimerRaisesNoTimerAvailable) {
    TManualTimerDriver drv;
    drv.Refuse = true;
    TMMTimer t(nullptr, &drv);
    // Disabled first, so that SetEnabled(true) is a change of state and asks the driver for a
    // timer.
    t.SetEnabled(false);
    t.OnTimer() = [](TMMTimer*) {};
    try {
        t.SetEnabled(true);
        FAIL() << "no error raised";
    } catch (const EMMTimerError& e) {
        EXPECT_STREQ(e.what(), "No timer available");
    }
    // The failed start leaves the timer enabled with ID 0, so SetInterval tries again and throws
    // again.
    EXPECT_TRUE(t.Enabled());
    EXPECT_EQ(t.ID(), 0u);
    EXPECT_THROW(t.SetInterval(20), EMMTimerError);
}

TEST(MMTimer, BusyGuardDropsAPeriodThatArrivesWhileTheHandlerRuns) {
    TManualTimerDriver drv;
    TMMTimer t(nullptr, &drv);
    int calls = 0;
    t.OnTimer() = [&](TMMTimer* Sender) {
        ++calls;
        EXPECT_TRUE(Sender->Paused());
        Sender->Timer();  // a period arriving meanwhile
    };
    t.Timer();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t.Paused());
}

TEST(MMTimer, ErrorInsideOnTimerIsCaughtAndClearsTheBusyFlag) {
    TManualTimerDriver drv;
    TMMTimer t(nullptr, &drv);
    int calls = 0;
    t.OnTimer() = [&](TMMTimer*) {
        ++calls;
        throw std::runtime_error("handler failed");
    };
    t.SetInterval(5);
    EXPECT_NO_THROW(drv.Step(5));
    EXPECT_FALSE(t.Paused());
    // A busy flag left set would drop this period and leave calls at 1.
    drv.Step(5);
    EXPECT_EQ(calls, 2);
}

TEST(MMTimer, HandlerMayDisableItsOwnTimer) {
    TManualTimerDriver drv;
    TMMTimer t(nullptr, &drv);
    int calls = 0;
    t.OnTimer() = [&](TMMTimer* Sender) {
        ++calls;
        Sender->SetEnabled(false);
    };
    t.SetInterval(5);
    drv.Step(5);
    drv.Step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(drv.Running(), 0);
}

// On the real clock (these also run under ThreadSanitizer).

TEST(MMTimerThread, FiresPeriodicallyOnAnotherThread) {
    TMMTimer t;
    std::atomic<int> calls{0};
    std::atomic<bool> otherThread{false};
    const auto self = std::this_thread::get_id();
    t.OnTimer() = [&](TMMTimer*) {
        // Set before calls is raised, so the flag is valid once the test has seen a call.
        otherThread = std::this_thread::get_id() != self;
        ++calls;
    };
    t.SetInterval(2);
    // Waits for about a second at least before giving up, so a dead timer fails the test instead
    // of hanging it.
    for (int i = 0; i < 500 && calls.load() < 5; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The handler refers to atomics declared after t, which are destroyed before it; the timer
    // must be off before the body ends.
    t.SetEnabled(false);
    const int after = calls.load();
    EXPECT_GE(after, 5);
    EXPECT_TRUE(otherThread.load());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(calls.load(), after) << "no call after the timer was disabled";
}

TEST(MMTimerThread, DestroyingWaitsForARunningHandler) {
    // These stand outside the block because the handler still writes to them while t is being
    // destroyed.
    std::atomic<bool> entered{false}, finished{false};
    {
        TMMTimer t;
        t.OnTimer() = [&](TMMTimer*) {
            entered = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            finished = true;
        };
        t.SetInterval(1);
        while (!entered.load()) std::this_thread::yield();
    }
    EXPECT_TRUE(finished.load());
}

TEST(MMTimerThread, HandlerDisablingItselfThenOwnerDestroyed) {
    std::atomic<int> calls{0};
    std::atomic<bool> done{false};
    {
        TMMTimer t;
        t.OnTimer() = [&](TMMTimer* Sender) {
            ++calls;
            // The timer is already disabled when the block ends, yet its destructor still has to
            // wait for the rest of this handler.
            Sender->SetEnabled(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            done = true;
        };
        t.SetInterval(1);
        while (calls.load() == 0) std::this_thread::yield();
    }
    EXPECT_TRUE(done.load());
    EXPECT_EQ(calls.load(), 1);
}

}  // namespace
