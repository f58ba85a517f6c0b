// SPDX-License-Identifier: MIT
// Timed messages on a synthesizer a sound device drives, on a manual clock:
// which frame each message lands on as the device asks for its blocks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "midi/backend/LiveSchedule.h"

namespace {

// Two microseconds a frame, so that a scheduler ignoring the rate would be seen.
constexpr double Rate = 500000.0;
constexpr int64_t UsPerFrame = 2;
constexpr int64_t StepUs = 1000;
constexpr int64_t T0 = 5000000;  // the clock at the device's first call

// A synthesizer that notes on which frame each message lands: the next
// 64-frame boundary of what it has rendered.
class TFakeSynth final : public TLiveSchedule::TTarget {
public:
    struct TLanded {
        uint32_t Msg;
        int64_t Frame;
        std::vector<uint8_t> Bytes;
    };
    void ApplyShort(uint32_t Msg) override { Landed.push_back({Msg, NextBoundary(), {}}); }
    void ApplyLong(const uint8_t* Data, size_t Len) override {
        Landed.push_back({0, NextBoundary(), std::vector<uint8_t>(Data, Data + Len)});
    }
    bool Render(int Offset, int Frames) override {
        // The pieces of one device block follow each other.
        if (Offset == 0) BlockDone = 0;
        EXPECT_EQ(Offset, BlockDone);
        BlockDone += Frames;
        Rendered += Frames;
        return true;
    }
    int64_t NextBoundary() const {
        const int64_t r = Rendered.load();
        return (r + 63) / 64 * 64;
    }
    std::vector<int64_t> FramesOf() const {
        std::vector<int64_t> f;
        for (const auto& l : Landed) f.push_back(l.Frame);
        return f;
    }
    std::vector<TLanded> Landed;
    std::atomic<int64_t> Rendered{0};
    int BlockDone = 0;
};

class LiveSchedule : public testing::Test {
protected:
    // The clock time the first call ties frame F to: the call's time minus one
    // step and one device block.
    static int64_t DueAtFrame(int64_t F, int DeviceFrames) {
        return T0 - StepUs - DeviceFrames * UsPerFrame + F * UsPerFrame;
    }
    // The device asks for Frames frames, on pace, plus Late microseconds.
    void Call(int Frames, int64_t Late = 0) {
        ASSERT_TRUE(Schedule.Process(Frames, T0 + Schedule.RenderedFrames() * UsPerFrame + Late));
        EXPECT_EQ(Synth.BlockDone, Frames);
    }
    void CallUntil(int64_t Frame, int Frames) {
        while (Schedule.RenderedFrames() < Frame) Call(Frames);
    }
    static uint32_t Note(int i) { return 0x90 | (i << 8) | (100 << 16); }

    TFakeSynth Synth;
    TLiveSchedule Schedule{Synth, Rate, StepUs};
};

TEST_F(LiveSchedule, EachMessageLandsOnTheBlockNearestItsDueFrame) {
    struct Case { int64_t DueFrame, Lands; };
    const Case cases[] = {
        {-1000, 0},  // due before the first frame: at once, at the first block
        {0, 0},      {31, 0},   {32, 64},  // half a block goes to the later boundary
        {64, 64},    {223, 192}, {224, 256}, {255, 256},
        {256, 256},  {300, 320}, {640, 640},
    };
    // Device blocks of whole synthesizer blocks and of ones that split them.
    for (int deviceFrames : {256, 100}) {
        SCOPED_TRACE(testing::Message() << "device block " << deviceFrames);
        TFakeSynth synth;
        TLiveSchedule schedule(synth, Rate, StepUs);
        for (size_t i = 0; i < std::size(cases); ++i)
            schedule.PushShort(DueAtFrame(cases[i].DueFrame, deviceFrames), Note(static_cast<int>(i)));
        for (int64_t now = T0; schedule.RenderedFrames() < 1000; now += deviceFrames * UsPerFrame) {
            ASSERT_TRUE(schedule.Process(deviceFrames, now));
        }
        ASSERT_EQ(synth.Landed.size(), std::size(cases));
        for (size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(synth.Landed[i].Msg, Note(static_cast<int>(i))) << "in due order";
            EXPECT_EQ(synth.Landed[i].Frame, cases[i].Lands) << "due at frame " << cases[i].DueFrame;
        }
        EXPECT_EQ(schedule.LateCount(), 1);
        EXPECT_EQ(schedule.LatencyUs(), StepUs + deviceFrames * UsPerFrame);
    }
}

TEST_F(LiveSchedule, MessagesPushedTooLateGoAtTheNextBlockInTheirOrder) {
    Call(256);
    // Due inside the block just rendered, and one due now, pushed in the order sent.
    Schedule.PushShort(DueAtFrame(100, 256), Note(1));
    Schedule.PushShort(DueAtFrame(100, 256), Note(2));
    Schedule.PushShort(DueAtFrame(256, 256), Note(3));
    Call(256);
    ASSERT_EQ(Synth.Landed.size(), 3u);
    EXPECT_EQ(Synth.Landed[0].Msg, Note(1));
    EXPECT_EQ(Synth.Landed[1].Msg, Note(2));
    EXPECT_EQ(Synth.FramesOf(), (std::vector<int64_t>{256, 256, 256}));
    EXPECT_EQ(Schedule.LateCount(), 2);
}

TEST_F(LiveSchedule, TheDevicesJitterDoesNotMoveTheMessages) {
    // One message on every boundary of 40 device blocks.
    const int frames = 256, calls = 40;
    for (int64_t f = 0; f < frames * calls; f += 64) Schedule.PushShort(DueAtFrame(f, frames), Note(f / 64 % 128));
    // Calls late by up to two device blocks, never early, some on time.
    const int64_t late[] = {0, 900, 300, 1000, 0, 700, 150, 1024, 500, 0};
    for (int i = 0; i < calls; ++i) Call(frames, late[i % std::size(late)]);
    ASSERT_EQ(Synth.Landed.size(), static_cast<size_t>(frames * calls / 64));
    for (size_t i = 0; i < Synth.Landed.size(); ++i) EXPECT_EQ(Synth.Landed[i].Frame, static_cast<int64_t>(i) * 64);
    EXPECT_EQ(Schedule.LateCount(), 0);
}

TEST_F(LiveSchedule, ADeviceFillingItsBufferFirstIsTiedToItsPace) {
    // Four blocks asked for at once, then one a block's time apart: frame 1024
    // is played one block's time after the first call.
    const int frames = 256;
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Schedule.Process(frames, T0));
    const int64_t first = T0 - StepUs - frames * UsPerFrame;  // the tie of the first call
    for (int i = 1; i <= 8; ++i) ASSERT_TRUE(Schedule.Process(frames, T0 + i * frames * UsPerFrame));
    EXPECT_EQ(Schedule.FrameClockUs(1024), first + frames * UsPerFrame);
}

TEST_F(LiveSchedule, AStalledDeviceIsTiedAnewAndLosesNothing) {
    Call(256);
    Schedule.PushShort(DueAtFrame(512, 256), Note(1));
    Schedule.PushShort(DueAtFrame(768, 256), Note(2));
    // The device comes back half a second later: what fell due meanwhile goes at once.
    ASSERT_TRUE(Schedule.Process(256, T0 + 500000));
    EXPECT_EQ(Schedule.FrameClockUs(256), T0 + 500000 - StepUs - 256 * UsPerFrame);
    ASSERT_EQ(Synth.Landed.size(), 2u);
    EXPECT_EQ(Synth.FramesOf(), (std::vector<int64_t>{256, 256}));
    EXPECT_EQ(Synth.Landed[1].Msg, Note(2));
}

TEST_F(LiveSchedule, AResetDropsWhatWaitsAndActsAtOnce) {
    Call(256);
    Schedule.PushShort(DueAtFrame(300, 256), Note(1));
    Schedule.PushShort(DueAtFrame(600, 256), Note(2));
    Schedule.DropAndRun([&] { Synth.ApplyShort(0xFF); });
    Schedule.PushShort(DueAtFrame(640, 256), Note(3));
    CallUntil(1024, 256);
    ASSERT_EQ(Synth.Landed.size(), 2u);
    EXPECT_EQ(Synth.Landed[0].Msg, 0xFFu);
    EXPECT_EQ(Synth.Landed[0].Frame, 256) << "before any more frames";
    EXPECT_EQ(Synth.Landed[1].Msg, Note(3));
    EXPECT_EQ(Synth.Landed[1].Frame, 640);
}

TEST_F(LiveSchedule, AFullQueueAndALongMessageLetWhatWaitsGoInOrder) {
    Call(256);
    // The queue's last place, then three more: the earliest three go at once.
    const int n = static_cast<int>(TLiveSchedule::Capacity) + 3;
    for (int i = 0; i < n; ++i) Schedule.PushShort(DueAtFrame(1024 + i, 256), Note(i % 128));
    ASSERT_EQ(Synth.Landed.size(), 3u);
    EXPECT_EQ(Synth.Landed[2].Msg, Note(2));
    EXPECT_EQ(Schedule.OverflowCount(), 3);

    // The longest message that waits in a slot, whole, then one byte more: it
    // goes at once, after everything before it.
    std::vector<uint8_t> fits(TLiveSchedule::LongBytes, 0x11), tooLong(TLiveSchedule::LongBytes + 1, 0x22);
    fits.front() = tooLong.front() = 0xF0;
    fits.back() = tooLong.back() = 0xF7;
    Synth.Landed.clear();
    Schedule.DropAndRun([] {});
    Schedule.PushShort(DueAtFrame(2048, 256), Note(1));
    Schedule.PushLong(DueAtFrame(2048, 256), fits.data(), fits.size());
    CallUntil(2048, 256);
    ASSERT_EQ(Synth.Landed.size(), 0u);
    Call(256);
    ASSERT_EQ(Synth.Landed.size(), 2u);
    EXPECT_EQ(Synth.Landed[1].Bytes, fits);
    EXPECT_EQ(Synth.Landed[1].Frame, 2048);

    Schedule.PushShort(DueAtFrame(4096, 256), Note(2));
    Schedule.PushLong(DueAtFrame(4096, 256), tooLong.data(), tooLong.size());
    ASSERT_EQ(Synth.Landed.size(), 4u);
    EXPECT_EQ(Synth.Landed[2].Msg, Note(2));
    EXPECT_EQ(Synth.Landed[3].Bytes, tooLong);
    EXPECT_EQ(Synth.Landed[3].Frame, 2304) << "applied before the device asked for more";
}

TEST_F(LiveSchedule, AMessageWithoutATimeNeverPassesTheTimedOnesSentBeforeIt) {
    Call(256);
    const uint8_t sysex[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    Schedule.SendShort(Note(1));  // nothing waits: at once
    Schedule.PushShort(DueAtFrame(300, 256), Note(2));
    Schedule.PushShort(DueAtFrame(512, 256), Note(3));
    Schedule.SendShort(Note(4));  // a level change after the song's volume: with the last that waits
    Schedule.SendLong(sysex, sizeof sysex);
    Schedule.PushShort(DueAtFrame(512, 256), Note(5));
    CallUntil(1024, 256);
    ASSERT_EQ(Synth.Landed.size(), 6u);
    const uint32_t order[] = {Note(1), Note(2), Note(3), Note(4), 0, Note(5)};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Synth.Landed[i].Msg, order[i]) << i;
    EXPECT_EQ(Synth.FramesOf(), (std::vector<int64_t>{256, 320, 512, 512, 512, 512}));
}

TEST_F(LiveSchedule, AMessageOnAnotherClockDoesNotWait) {
    // A sender on a clock of its own stamps times far from the device's.
    Call(256);
    Schedule.PushShort(T0 + 2 * TLiveSchedule::HorizonUs, Note(1));
    Call(256);
    EXPECT_EQ(Synth.FramesOf(), (std::vector<int64_t>{256}));
}

// A sender thread pushes (and resets) while the device's thread renders;
// every message not dropped lands once, in push order.
TEST(LiveScheduleThreads, PushWhileTheDeviceRenders) {
    TFakeSynth synth;
    TLiveSchedule schedule(synth, Rate, StepUs);
    std::atomic<int64_t> clock{T0};
    std::atomic<bool> quit{false};
    std::thread device([&] {
        while (!quit.load()) {
            schedule.Process(128, clock.load());
            std::this_thread::yield();
        }
    });
    constexpr int n = 3000, lastDrop = 2100;
    for (int i = 0; i < n; ++i) {
        clock += 100;
        schedule.PushShort(clock.load(), static_cast<uint32_t>(i));
        if (i > 0 && i <= lastDrop && i % 700 == 0) schedule.DropAndRun([] {});
    }
    quit = true;
    device.join();
    // The device comes back long after: everything still waiting goes.
    ASSERT_TRUE(schedule.Process(128, clock.load() + 10 * TLiveSchedule::HorizonUs));
    for (size_t i = 1; i < synth.Landed.size(); ++i) EXPECT_LT(synth.Landed[i - 1].Msg, synth.Landed[i].Msg);
    int afterLastDrop = 0;
    for (const auto& l : synth.Landed) afterLastDrop += l.Msg > static_cast<uint32_t>(lastDrop);
    EXPECT_EQ(afterLastDrop, n - 1 - lastDrop);
}

}  // namespace
