// SPDX-License-Identifier: MIT
#include "midi/backend/TimedMessages.h"

#include <algorithm>

void TTimedMessages::PushShort(int64_t DueUs, uint32_t Msg) {
    TTimedMessage m;
    m.DueUs = DueUs;
    m.Msg = Msg;
    Insert(std::move(m));
}

void TTimedMessages::PushLong(int64_t DueUs, const uint8_t* Data, size_t Len) {
    TTimedMessage m;
    m.DueUs = DueUs;
    m.Bytes.assign(Data, Data + Len);
    if (m.Bytes.empty()) m.Bytes.push_back(0);  // still a system-exclusive message (one the port will drop)
    Insert(std::move(m));
}

void TTimedMessages::Insert(TTimedMessage m) {
    std::lock_guard<std::mutex> g(FLock);
    // Messages nearly always come in time order: the place is at the back.
    auto at = FQueue.end();
    while (at != FQueue.begin() && std::prev(at)->DueUs > m.DueUs) --at;
    FQueue.insert(at, std::move(m));
}

void TTimedMessages::TakeDue(int64_t UntilUs, const std::function<void(const TTimedMessage&)>& Apply) {
    // Applied under the lock: it only hands a few messages to the synthesizer,
    // and a pusher waits at most that long.
    std::lock_guard<std::mutex> g(FLock);
    while (!FQueue.empty() && FQueue.front().DueUs < UntilUs) {
        Apply(FQueue.front());
        FQueue.pop_front();
    }
}

void TTimedMessages::Clear() {
    std::lock_guard<std::mutex> g(FLock);
    FQueue.clear();
}

bool TTimedMessages::Empty() const {
    std::lock_guard<std::mutex> g(FLock);
    return FQueue.empty();
}
