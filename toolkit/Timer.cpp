// SPDX-License-Identifier: MIT
#include "toolkit/Timer.h"

#include <algorithm>

#include "toolkit/Application.h"

namespace tk {

// Keeps the interval and the next due time; the ticking itself happens elsewhere. Starting the
// timer or changing the interval while it runs counts a full period from now.
Timer::Timer(std::string name) : name_(std::move(name)) {}

Timer::~Timer() = default;

double Timer::periodMs() const { return std::max<double>(interval_, kTimerGranularityMs); }

void Timer::setInterval(int ms) {
    if (ms < 0) ms = 0;
    // Setting the same interval does not restart the period.
    if (ms == interval_) return;
    interval_ = ms;
    if (enabled_) nextDueMs_ = Application::instance().nowMs() + periodMs();  // restarts the period
}

void Timer::setEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    if (enabled_) nextDueMs_ = Application::instance().nowMs() + periodMs();
}

}  // namespace tk
