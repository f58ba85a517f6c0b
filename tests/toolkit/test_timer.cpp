// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "Fixture.h"

namespace {

class TimerTest : public tktest::HeadlessTest {
protected:
    tk::Timer& timer(const char* name, int interval, std::vector<double>& log) {
        auto& t = form->addTimer(name);
        t.setInterval(interval);
        t.onTimer = [&log](tk::Timer&) { log.push_back(tk::Application::instance().nowMs()); };
        return t;
    }
};

TEST_F(TimerTest, PeriodsHonourTheGranularity) {
    struct Case {
        int interval;
        double period;
    };
    for (const Case c : {Case{1, 15.625}, Case{10, 15.625}, Case{16, 16}, Case{80, 80}, Case{1000, 1000}}) {
        tk::Timer t("t");
        t.setInterval(c.interval);
        EXPECT_EQ(t.periodMs(), c.period) << c.interval;
    }
}

TEST_F(TimerTest, TicksFireInOrderOnTheVirtualClock) {
    std::vector<double> fast, slow;
    const double t0 = app().nowMs();
    auto& a = timer("movetimer", 1, fast);
    auto& b = timer("Miditimer", 80, slow);
    a.setEnabled(true);
    b.setEnabled(true);
    app().tick(64);  // one second
    ASSERT_EQ(fast.size(), 64u);
    ASSERT_EQ(slow.size(), 12u);
    for (std::size_t i = 0; i < fast.size(); ++i) EXPECT_DOUBLE_EQ(fast[i] - t0, 15.625 * (i + 1));
    for (std::size_t i = 0; i < slow.size(); ++i) EXPECT_DOUBLE_EQ(slow[i] - t0, 80.0 * (i + 1));
    EXPECT_DOUBLE_EQ(app().nowMs() - t0, 1000.0);

    a.setEnabled(false);
    app().tick(10);
    EXPECT_EQ(fast.size(), 64u);
    a.setEnabled(true);  // restarts a whole period from now
    app().advanceMs(15.0);
    EXPECT_EQ(fast.size(), 64u);
    app().advanceMs(0.625);
    EXPECT_EQ(fast.size(), 65u);
}

TEST_F(TimerTest, MissedTicksAreNotMadeUpAndTicksNeverNest) {
    std::vector<double> log;
    auto& t = timer("movetimer", 1, log);
    int depth = 0, maxDepth = 0;
    t.onTimer = [&](tk::Timer&) {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        log.push_back(app().nowMs());
        if (log.size() == 1) {
            app().sleepMs(100);       // one slow tick that even pumps the queue
            app().ProcessMessages();  // must not tick this timer again inside
        }
        --depth;
    };
    const double t0 = app().nowMs();
    t.setEnabled(true);
    app().tick(1);
    EXPECT_EQ(maxDepth, 1);
    // Six periods went by inside the slow tick: one late tick follows, not a burst of six,
    // and the next one keeps the timer's own cadence.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_DOUBLE_EQ(log[1] - t0, 115.625);
    app().tick(1);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_DOUBLE_EQ(log[2] - t0, 125.0);  // the eighth period
}

TEST_F(TimerTest, SleepAdvancesTheClockWithoutFiringUntilThePump) {
    std::vector<double> log;
    auto& t = timer("movetimer", 1, log);
    t.setEnabled(true);
    app().sleepMs(20);
    EXPECT_TRUE(log.empty());
    app().ProcessMessages();
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
