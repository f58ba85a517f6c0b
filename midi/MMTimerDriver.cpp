// SPDX-License-Identifier: MIT
#include "midi/MMTimerDriver.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// One running periodic timer: its thread sleeps to absolute deadlines, the
// next multiple of the period after its start, so the pace does not drift.
struct TPeriodic {
    std::mutex Lock;
    std::condition_variable Wake;
    bool Stopping = false;
    std::thread Thread;
};

// FLock guards the map and the identifiers; each timer's own Lock guards its Stopping flag.
class TSteadyTimerDriver final : public TMMTimerDriver {
public:
    ~TSteadyTimerDriver() override {
        std::map<uint32_t, std::shared_ptr<TPeriodic>> all;
        {
            std::lock_guard<std::mutex> g(FLock);
            all.swap(FTimers);
        }
        // Halted outside FLock: joining waits for a running callback, which may itself need FLock
        // to start or stop a timer.
        for (auto& [id, p] : all) Halt(*p);
    }

    uint32_t Clock() override {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch());
        // Keeps the low 32 bits, which wrap after about 49.7 days.
        return static_cast<uint32_t>(ms.count());
    }

    int64_t ClockUs() override {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
    }

    uint32_t StartPeriodic(uint32_t Interval, std::function<void()> Callback) override {
        if (Interval == 0 || !Callback) return 0;
        auto p = std::make_shared<TPeriodic>();
        uint32_t id;
        {
            std::lock_guard<std::mutex> g(FLock);
            id = FNextId++;
            // 0 reports failure to the caller, so the counter skips it on wrapping.
            if (FNextId == 0) FNextId = 1;
            FTimers[id] = p;
        }
        const auto period = std::chrono::milliseconds(Interval);
        try {
            // The thread holds its own reference to p, which keeps the lock and flag alive after
            // StopPeriodic has erased the map entry, even when the thread is detached.
            p->Thread = std::thread([p, period, cb = std::move(Callback)] {
                auto next = Clock::now() + period;
                std::unique_lock<std::mutex> lk(p->Lock);
                while (!p->Stopping) {
                    // True means a stop was asked for; false means the deadline passed and the
                    // callback is due.
                    if (p->Wake.wait_until(lk, next, [&] { return p->Stopping; })) break;
                    // Released during the callback, so that Halt can set Stopping meanwhile, also
                    // from inside the callback.
                    lk.unlock();
                    cb();
                    lk.lock();
                    next += period;
                    const auto now = Clock::now();
                    // Stays on the period's grid: with a period of 10, next at 20 and now at 47,
                    // it adds (2 + 1) * 10 and waits for 50.
                    if (next <= now) next += ((now - next) / period + 1) * period;  // periods missed are dropped
                }
            });
        } catch (const std::system_error&) {
            std::lock_guard<std::mutex> g(FLock);
            FTimers.erase(id);
            return 0;
        }
        return id;
    }

    void StopPeriodic(uint32_t Id) override {
        std::shared_ptr<TPeriodic> p;
        {
            std::lock_guard<std::mutex> g(FLock);
            auto it = FTimers.find(Id);
            if (it == FTimers.end()) return;
            p = it->second;
            // Once erased, a second stop of the same Id finds nothing and returns at once.
            FTimers.erase(it);
        }
        Halt(*p);
    }

private:
    static void Halt(TPeriodic& p) {
        {
            std::lock_guard<std::mutex> g(p.Lock);
            p.Stopping = true;
        }
        p.Wake.notify_all();
        if (!p.Thread.joinable()) return;
        if (p.Thread.get_id() == std::this_thread::get_id())
            p.Thread.detach();  // stopped from its own callback: it ends when the callback returns
        else
            p.Thread.join();
    }

    std::mutex FLock;
    std::map<uint32_t, std::shared_ptr<TPeriodic>> FTimers;
    uint32_t FNextId = 1;
};

}  // namespace

TMMTimerDriver& SteadyTimerDriver() {
    static TSteadyTimerDriver driver;
    return driver;
}
