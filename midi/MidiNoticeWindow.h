// SPDX-License-Identifier: MIT
// The notice queue of the sequencer: any thread posts, and the thread that
// created the queue handles the notices when it calls Dispatch (the game's
// event loop, or the player's main loop).
#pragma once

#include "MidiExport.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

constexpr uint32_t MM_MOM_DONE = 0x03C9;

class QM_MIDI_API TMidiNoticeWindow {
public:
    using THandler = std::function<void(uint32_t Msg, uintptr_t WParam, uintptr_t LParam)>;
    explicit TMidiNoticeWindow(THandler Handler);

    void Post(uint32_t Msg, uintptr_t WParam, uintptr_t LParam);
    // Handles every pending notice when called on the creating thread; returns
    // how many were handled (0 on any other thread). An error of the handler
    // is reported on stderr and does not leave Dispatch.
    int Dispatch();
    int Pending() const;
    bool OnOwnerThread() const { return std::this_thread::get_id() == FOwner; }

private:
    struct TNotice { uint32_t Msg; uintptr_t WParam; uintptr_t LParam; };
    THandler FHandler;
    std::thread::id FOwner;
    mutable std::mutex FLock;
    std::deque<TNotice> FQueue;
};
