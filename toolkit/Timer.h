// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>

namespace tk {

// The timers never tick faster than this: 64 ticks a second.
constexpr double kTimerGranularityMs = 15.625;

// A timer whose ticks arrive as events on the UI thread, from the event loop.
// An interval below the granularity ticks at the granularity. Ticks never nest and
// missed ticks are not made up in a burst.
class Timer {
public:
    explicit Timer(std::string name);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    const std::string& name() const { return name_; }
    int interval() const { return interval_; }
    void setInterval(int ms);
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    // The period the timer really ticks at, in milliseconds.
    double periodMs() const;

    std::function<void(Timer&)> onTimer;

private:
    friend class Application;
    std::string name_;
    int interval_ = 1000;
    bool enabled_ = false;
    double nextDueMs_ = 0;  // on the application clock
    bool ticking_ = false;  // inside its own handler: a nested event pump does not tick it again
};

}  // namespace tk
