// SPDX-License-Identifier: MIT
// Messages waiting for their time: a port that schedules keeps them here
// until its rendering reaches their due time. Safe to push from one thread
// while another takes the due ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

struct TTimedMessage {
    int64_t DueUs = 0;
    uint32_t Msg = 0;            // a channel message, when Bytes is empty
    std::vector<uint8_t> Bytes;  // a system-exclusive message
};

class TTimedMessages {
public:
    void PushShort(int64_t DueUs, uint32_t Msg);
    void PushLong(int64_t DueUs, const uint8_t* Data, size_t Len);
    // Hands every message due before UntilUs to Apply, in time order (the
    // order of pushing among equal times), and forgets it.
    void TakeDue(int64_t UntilUs, const std::function<void(const TTimedMessage&)>& Apply);
    void Clear();
    bool Empty() const;

private:
    void Insert(TTimedMessage m);

    mutable std::mutex FLock;
    std::deque<TTimedMessage> FQueue;  // sorted by due time, stable
};
