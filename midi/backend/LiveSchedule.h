// SPDX-License-Identifier: MIT
// Timed messages for a synthesizer that a sound device drives. The sender
// stamps each message with its due time on its own clock (the timer driver's
// microseconds); the device's thread asks for its audio a block at a time,
// and each message is applied before the synthesizer's 64-frame rendering
// block that starts nearest its due frame.
//
// Frames and the clock are tied by the device's calls: the frame a call
// starts with is taken to sound at the clock of the call minus a fixed
// latency (the sender's longest step plus the device's block), so that a
// step's messages, sent up to one step after they fell due, have arrived
// before their frame is rendered. The tie follows the earliest calls (a call
// can be late, never early) and creeps up slowly, so that the jitter of the
// device's calls does not move the messages about; a gap much longer than the
// jitter (the device stalled) ties it anew.
//
// A message due before the block being rendered is applied at once at the
// block's start, never dropped and never passed by a later one. The queue is
// bounded and allocates nothing once made: when it is full, or a message is
// too long to wait, what waits goes out at once, in order.
//
// Any number of threads may push; one thread (the device's) processes. The
// queue is guarded by a mutex held only to insert or to apply a few messages.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

class TLiveSchedule {
public:
    // The synthesizer the schedule feeds.
    class TTarget {
    public:
        virtual ~TTarget() = default;
        virtual void ApplyShort(uint32_t Msg) = 0;
        virtual void ApplyLong(const uint8_t* Data, size_t Len) = 0;
        // Renders the synthesizer's next Frames frames into the device's block
        // from frame Offset of that block on. False on failure.
        virtual bool Render(int Offset, int Frames) = 0;
    };

    static constexpr int BlockFrames = 64;           // the synthesizer's rendering block
    static constexpr size_t Capacity = 1024;         // messages waiting at most
    static constexpr size_t LongBytes = 64;          // a longer system-exclusive message never waits
    static constexpr int64_t ResyncUs = 100000;      // a device call this much later than the tie ties anew
    static constexpr int64_t HorizonUs = 1000000;    // a message due this much later is on another clock
    static constexpr int RiseShift = 8;              // the tie creeps up by 1/256 of a late call's lateness

    // StepUs: the longest the sender takes to hand a message over after its due time.
    TLiveSchedule(TTarget& Target, double SampleRate, int64_t StepUs);

    // Sender side, any thread.
    void PushShort(int64_t DueUs, uint32_t Msg);
    void PushLong(int64_t DueUs, const uint8_t* Data, size_t Len);
    // A message without a time: applied at once, or when messages wait, right
    // after the last of them (never before what was sent earlier).
    void SendShort(uint32_t Msg);
    void SendLong(const uint8_t* Data, size_t Len);
    // Drops every waiting message and runs Silence (the synthesizer's reset)
    // with nothing applied in between.
    template <typename F>
    void DropAndRun(F&& Silence) {
        std::lock_guard<std::mutex> g(FLock);
        FCount = 0;
        Silence();
    }

    // Device side: the device asks for the next Frames frames at NowUs on the
    // sender's clock. Renders them through the target, applying the messages
    // due in them at their blocks. False when the target failed.
    bool Process(int Frames, int64_t NowUs);

    // Frames rendered so far (the device's thread).
    int64_t RenderedFrames() const { return FWritten; }
    // The clock time the tie gives a frame; meaningful after the first Process.
    int64_t FrameClockUs(int64_t Frame) const;
    int64_t LatencyUs() const { return FLatencyUs; }
    // Messages applied later than their block (they arrived too late), and
    // messages applied at once because the queue was full or they were too long.
    int64_t LateCount() const { return FLate.load(std::memory_order_relaxed); }
    int64_t OverflowCount() const { return FOverflow.load(std::memory_order_relaxed); }

private:
    struct TSlot {
        int64_t DueUs;
        uint32_t Msg;    // a channel message, when Len is 0
        uint32_t Len;    // the length of a system-exclusive message in Bytes
        std::array<uint8_t, LongBytes> Bytes;
    };

    void Tie(int Frames, int64_t NowUs);
    // With the lock held.
    TSlot& Insert(int64_t DueUs);
    void InsertLong(int64_t DueUs, const uint8_t* Data, size_t Len);
    void ApplyFront();
    void ApplyAll();
    TSlot& At(size_t i) { return FSlots[(FHead + i) % Capacity]; }

    TTarget& FTarget;
    const double FRate;
    const int64_t FStepUs;

    std::mutex FLock;
    std::array<TSlot, Capacity> FSlots{};  // a ring, sorted by due time, stable
    size_t FHead = 0;
    size_t FCount = 0;

    // The device's thread only.
    bool FTied = false;
    int64_t FLatencyUs = 0;
    int64_t FOriginUs = 0;  // the clock time of frame 0
    int64_t FWritten = 0;

    std::atomic<int64_t> FLate{0};
    std::atomic<int64_t> FOverflow{0};
};
