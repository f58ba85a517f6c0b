// SPDX-License-Identifier: MIT
#include "midi/MidiNoticeWindow.h"

#include <cstdio>
#include <exception>

// Carries notices from any thread to the one that built the queue. Post and Pending touch the
// queue only under its lock, and Dispatch hands notices to the handler in the order they came.
TMidiNoticeWindow::TMidiNoticeWindow(THandler Handler)
    : FHandler(std::move(Handler)), FOwner(std::this_thread::get_id()) {}

void TMidiNoticeWindow::Post(uint32_t Msg, uintptr_t WParam, uintptr_t LParam) {
    std::lock_guard<std::mutex> g(FLock);
    FQueue.push_back(TNotice{Msg, WParam, LParam});
}

int TMidiNoticeWindow::Pending() const {
    std::lock_guard<std::mutex> g(FLock);
    return static_cast<int>(FQueue.size());
}

int TMidiNoticeWindow::Dispatch() {
    if (!OnOwnerThread()) return 0;
    int handled = 0;
    for (;;) {
        TNotice n;
        {
            // The lock is held only while one notice is taken, so the handler may itself call
            // Post; that notice is handled in this same call.
            std::lock_guard<std::mutex> g(FLock);
            if (FQueue.empty()) break;
            n = FQueue.front();
            FQueue.pop_front();
        }
        ++handled;
        if (!FHandler) continue;
        try {
            FHandler(n.Msg, n.WParam, n.LParam);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "MIDI notice: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "MIDI notice: unknown error\n");
        }
    }
    return handled;
}
