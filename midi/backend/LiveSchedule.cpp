// SPDX-License-Identifier: MIT
#include "midi/backend/LiveSchedule.h"

#include <algorithm>
#include <cmath>

TLiveSchedule::TLiveSchedule(TTarget& Target, double SampleRate, int64_t StepUs)
    : FTarget(Target), FRate(SampleRate), FStepUs(StepUs) {}

TLiveSchedule::TSlot& TLiveSchedule::Insert(int64_t DueUs) {
    // A full queue lets its earliest message go at once: later than nothing,
    // and still in order.
    if (FCount == Capacity) {
        ApplyFront();
        FOverflow.fetch_add(1, std::memory_order_relaxed);
    }
    // Messages nearly always come in time order: the place is at the back.
    size_t at = FCount;
    while (at > 0 && At(at - 1).DueUs > DueUs) {
        At(at) = At(at - 1);
        --at;
    }
    ++FCount;
    TSlot& s = At(at);
    s.DueUs = DueUs;
    return s;
}

void TLiveSchedule::PushShort(int64_t DueUs, uint32_t Msg) {
    std::lock_guard<std::mutex> g(FLock);
    TSlot& s = Insert(DueUs);
    s.Msg = Msg;
    s.Len = 0;
}

void TLiveSchedule::PushLong(int64_t DueUs, const uint8_t* Data, size_t Len) {
    std::lock_guard<std::mutex> g(FLock);
    InsertLong(DueUs, Data, Len);
}

void TLiveSchedule::InsertLong(int64_t DueUs, const uint8_t* Data, size_t Len) {
    if (Len == 0 || Len > LongBytes) {
        // It cannot wait in a slot: it goes now, after everything sent before it.
        FOverflow.fetch_add(1, std::memory_order_relaxed);
        ApplyAll();
        FTarget.ApplyLong(Data, Len);
        return;
    }
    TSlot& s = Insert(DueUs);
    s.Msg = 0;
    s.Len = static_cast<uint32_t>(Len);
    std::copy(Data, Data + Len, s.Bytes.begin());
}

void TLiveSchedule::SendShort(uint32_t Msg) {
    std::lock_guard<std::mutex> g(FLock);
    if (FCount == 0) return FTarget.ApplyShort(Msg);
    TSlot& s = Insert(At(FCount - 1).DueUs);
    s.Msg = Msg;
    s.Len = 0;
}

void TLiveSchedule::SendLong(const uint8_t* Data, size_t Len) {
    std::lock_guard<std::mutex> g(FLock);
    if (FCount == 0) return FTarget.ApplyLong(Data, Len);
    InsertLong(At(FCount - 1).DueUs, Data, Len);
}

void TLiveSchedule::ApplyFront() {
    const TSlot& s = At(0);
    if (s.Len == 0)
        FTarget.ApplyShort(s.Msg);
    else
        FTarget.ApplyLong(s.Bytes.data(), s.Len);
    FHead = (FHead + 1) % Capacity;
    --FCount;
}

void TLiveSchedule::ApplyAll() {
    while (FCount > 0) ApplyFront();
}

int64_t TLiveSchedule::FrameClockUs(int64_t Frame) const {
    return FOriginUs + static_cast<int64_t>(std::llround(static_cast<double>(Frame) * 1e6 / FRate));
}

void TLiveSchedule::Tie(int Frames, int64_t NowUs) {
    if (!FTied) {
        FLatencyUs = FStepUs + static_cast<int64_t>(std::llround(Frames * 1e6 / FRate));
        FTied = true;
        FOriginUs = NowUs - FLatencyUs - static_cast<int64_t>(std::llround(FWritten * 1e6 / FRate));
        return;
    }
    // Where this call puts frame 0.
    const int64_t origin = NowUs - FLatencyUs - static_cast<int64_t>(std::llround(FWritten * 1e6 / FRate));
    if (origin < FOriginUs || origin - FOriginUs > ResyncUs)
        FOriginUs = origin;  // an earlier call shows the device's pace; a stall starts it anew
    else
        FOriginUs += (origin - FOriginUs) >> RiseShift;  // follows a device slower than the clock
}

bool TLiveSchedule::Process(int Frames, int64_t NowUs) {
    Tie(Frames, NowUs);
    const double horizonFrames = HorizonUs * FRate / 1e6;
    for (int done = 0; done < Frames;) {
        // A message applied now acts from the synthesizer's next block
        // boundary; those due nearer to it than to the boundary after go now.
        const int64_t w = FWritten;
        const int64_t boundary = (w + BlockFrames - 1) / BlockFrames * BlockFrames;
        {
            std::lock_guard<std::mutex> g(FLock);
            while (FCount > 0) {
                const double dueFrame = (At(0).DueUs - FOriginUs) * FRate / 1e6;
                const bool due = dueFrame < boundary + BlockFrames / 2;
                if (!due && dueFrame - boundary <= horizonFrames) break;
                if (dueFrame < boundary - BlockFrames / 2) FLate.fetch_add(1, std::memory_order_relaxed);
                ApplyFront();
            }
        }
        const int64_t upto = boundary > w ? boundary : w + BlockFrames;
        const int n = static_cast<int>(std::min<int64_t>(upto - w, Frames - done));
        if (!FTarget.Render(done, n)) return false;
        FWritten += n;
        done += n;
    }
    return true;
}
