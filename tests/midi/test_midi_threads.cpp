// SPDX-License-Identifier: MIT
// Playback on the real clock with the caller's thread busy at the same time
// (these run under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "PlayerFixture.h"

namespace {

using namespace std::chrono_literals;

// Sixteen channels of short notes for Seconds seconds at division 96.
std::vector<uint8_t> DenseSong(int Seconds) {
    TSmfTrackBytes t;
    t.Tempo(0, 500000).Text(0, 0x05, "la");
    const int steps = Seconds * 2 * 8;  // eight notes per quarter note
    for (int i = 0; i < steps; ++i) {
        for (int ch = 0; ch < 16; ++ch) t.Ev(0, {0x90 | ch, 40 + ch, 90});
        t.Ev(6, {0xB0, 7, i % 128});
        for (int ch = 0; ch < 16; ++ch) t.Ev(0, {0x80 | ch, 40 + ch, 0});
        t.Ev(6, {0xE0, 0, 64});
    }
    t.End();
    return SmfBytes(96, {t});
}

class PlaybackThreads : public testing::Test {
protected:
    PlaybackThreads()
        : Recorder(std::make_shared<TMidiRecordBackend>(2, [] { return SteadyTimerDriver().Clock(); })) {
        TMidiPlayVSetup setup;
        setup.Backends = {Recorder};
        Midi = std::make_unique<TMidiPlayV>(setup);
        Midi->PlayDevices().Add(0, false);
        Midi->PlayDevices().Add(1, false);
        Midi->Open();
    }
    std::shared_ptr<TMidiRecordBackend> Recorder;
    std::unique_ptr<TMidiPlayV> Midi;
};

TEST_F(PlaybackThreads, MasterControlWritesDuringPlaybackThenStop) {
    ASSERT_TRUE(Midi->LoadFromFile(WriteTempFile(DenseSong(5), "midi_a_dense.mid")));
    std::atomic<bool> lyric{false};
    Midi->OnLyric() = [&](TMidiPlayV*, const std::string&) { lyric = true; };
    ASSERT_TRUE(Midi->Play());
    std::atomic<bool> quit{false};
    std::thread writer([&] {
        for (int i = 0; !quit.load(); ++i) {
            Midi->SetVolume(i % 256);
            Midi->SetPanpot(255 - i % 256);
            Midi->SetDirectExpression(i % 128);
            (void)Midi->PlayMs();
            (void)Midi->Lyric();
            std::this_thread::sleep_for(1ms);
        }
    });
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(Midi->Playing());
    EXPECT_GT(Midi->PlayMs(), 0);
    EXPECT_TRUE(Midi->Stop());  // while the writer still runs
    std::this_thread::sleep_for(20ms);
    quit = true;
    writer.join();
    EXPECT_FALSE(Midi->Playing());
    EXPECT_FALSE(Midi->Timer().Enabled());
    EXPECT_TRUE(lyric.load());
    const int at = Midi->PlayMs();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(Midi->PlayMs(), at) << "no step after Stop";
    EXPECT_GT(Recorder->Shorts().size(), 100u);
    EXPECT_TRUE(Midi->Close());
}

TEST_F(PlaybackThreads, PlaysToTheEndAndStopsItself) {
    TSmfTrackBytes t;
    t.Ev(0, {0x90, 60, 100}).Ev(48, {0x80, 60, 0}).End(48);  // 500 ms at division 96
    ASSERT_TRUE(Midi->LoadFromFile(WriteTempFile(SmfBytes(96, {t}), "midi_a_short.mid")));
    std::atomic<int> stops{0};
    Midi->OnStop() = [&](TMidiPlayV*) { ++stops; };
    ASSERT_TRUE(Midi->Play());
    // Playing turns False before OnStop runs: the end is seen by its notice.
    for (int i = 0; i < 300 && stops.load() == 0; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(Midi->Playing());
    EXPECT_EQ(stops.load(), 1);
    EXPECT_EQ(Midi->PlayMs(), 500);
    EXPECT_EQ(Recorder->Shorts().size(), 2u);
}

TEST_F(PlaybackThreads, DestroyingWhilePlayingSilencesAndClosesTheOutputs) {
    ASSERT_TRUE(Midi->LoadFromFile(WriteTempFile(DenseSong(2), "midi_a_dense2.mid")));
    ASSERT_TRUE(Midi->Play());
    std::this_thread::sleep_for(50ms);
    Midi.reset();
    EXPECT_EQ(Recorder->OpenPorts(), 0);
    const auto recs = Recorder->Records();
    ASSERT_GE(recs.size(), 2u);
    // The last messages are the resets of both outputs: nothing went out after them.
    EXPECT_EQ(recs[recs.size() - 2].Kind, TMidiRecord::rkReset);
    EXPECT_EQ(recs[recs.size() - 1].Kind, TMidiRecord::rkReset);
    EXPECT_NE(recs[recs.size() - 2].Device, recs[recs.size() - 1].Device);
}

TEST_F(PlaybackThreads, OpenAndCloseWhilePlaying) {
    ASSERT_TRUE(Midi->LoadFromFile(WriteTempFile(DenseSong(3), "midi_a_dense3.mid")));
    ASSERT_TRUE(Midi->Play());
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(5ms);
        EXPECT_TRUE(Midi->Open()) << i;  // replaces the outputs under the playing step
        if (i % 5 == 4) {
            EXPECT_TRUE(Midi->Close());
            EXPECT_TRUE(Midi->Open());
            EXPECT_TRUE(Midi->Play());
        }
    }
    EXPECT_TRUE(Midi->Stop());
    EXPECT_TRUE(Midi->Close());
    EXPECT_GT(Recorder->Shorts().size(), 0u);
}

// Stop from a handler on the timer's thread: it returns, and nothing of the
// song goes out after the reset it sends.
TEST_F(PlaybackThreads, StopFromAHandlerEndsThePlay) {
    ASSERT_TRUE(Midi->LoadFromFile(WriteTempFile(DenseSong(3), "midi_a_dense4.mid")));
    std::atomic<int> beats{0};
    std::atomic<bool> stopped{false};
    Midi->OnVibrant() = [&](TMidiPlayV* Sender, int, int) {
        if (++beats == 2) stopped = Sender->Stop();
    };
    ASSERT_TRUE(Midi->Play());
    for (int i = 0; i < 300 && !stopped.load(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(stopped.load());
    EXPECT_FALSE(Midi->Playing());
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(beats.load(), 2) << "no step after Stop";
    const auto recs = Recorder->Records();
    ASSERT_GE(recs.size(), 2u);
    EXPECT_EQ(recs.back().Kind, TMidiRecord::rkReset);
    // Play goes on from there, and the component can go away while it plays.
    EXPECT_TRUE(Midi->Play());
    std::this_thread::sleep_for(20ms);
    Midi.reset();
}

}  // namespace
