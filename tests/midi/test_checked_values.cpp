// SPDX-License-Identifier: MIT
// Values and calls checked where they enter the component and qmidi, each
// case one that went wrong before: a huge repeat count, a seek past the end,
// a longer file header, a second Open, a Close while playing, and playing
// with no sound device.
#include <gtest/gtest.h>

#include <glob.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>

#include "PlayerFixture.h"
#include "tools/qmidi/Commands.h"

namespace {

// Inherits the manual clock, so a case can play many seconds of song without waiting for them.
class CheckedValues : public TPlayerFixture {
protected:
    CheckedValues() : TPlayerFixture(2) {}
    // 4/4 at 120 bpm, division 480: a note on every downbeat of measures 0 to 3; the song ends at 8 s.
    static std::vector<uint8_t> FourMeasures(int HeaderLength = 6) {
        TSmfTrackBytes t;
        t.Tempo(0, 500000).TimeSig(0, 4, 2);
        // Each note lasts 480 ticks and the next follows 1440 later, making 1920 ticks or 2 s a
        // measure: the notes start at 0, 2, 4 and 6 s.
        for (int m = 0; m < 4; ++m) t.Ev(m == 0 ? 0 : 1440, {0x90, 60 + m, 100}).Ev(480, {0x80, 60 + m, 0});
        t.End();
        std::vector<uint8_t> bytes = SmfBytes(480, {t}, 0);
        if (HeaderLength > 6) {
            // Byte 7 is the low byte of the big-endian header length. The padding goes in at 14,
            // after 8 bytes of tag and length and 6 of fields; with a length of 10 the track chunk
            // moves to byte 18, so a reader assuming 6 lands on the padding.
            bytes[7] = static_cast<uint8_t>(HeaderLength);
            bytes.insert(bytes.begin() + 14, static_cast<size_t>(HeaderLength - 6), 0xAA);  // fields of a later version
        }
        return bytes;
    }
    // The path is the same on every call within a process, so a file left by one case would upset
    // the next one's existence check.
    std::string Out() const { return testing::TempDir() + std::to_string(::getpid()) + "_checked.wav"; }
    // Counts by status alone, which works because FourMeasures ends its notes with 0x80 and not
    // with velocity 0.
    int NoteOns() const { return static_cast<int>(Sent(0x9).size()); }
};

TEST_F(CheckedValues, EachIsRefusedOrHandledWhereItEnters) {
    // The qmidi cases take a path, so this copy stays on disk until all cases have run.
    const std::string song = WriteTempFile(FourMeasures(), "checked_song.mid");
    struct Case {
        const char* What;
        std::function<void()> Check;
    };
    const Case cases[] = {
        {"a header chunk of 10 bytes (the format allows more than 6) is read past its end",
         [&] {
             Load(FourMeasures(10));
             EXPECT_EQ(Midi->Division(), 480);
             OpenDevices({0});
             PlayFor(9000);
             EXPECT_EQ(NoteOns(), 4);
         }},
        {"a loop with a repeat count jumps that often, as one loop",
         [&] {
             Load(FourMeasures());
             OpenDevices({0});
             Midi->LoopAdd(1, 0, 0, 0, false);
             Midi->Loops()[0]->SetRepeat(3);
             // Three jumps add 6 s, moving the last note from 6 s to 12 s, well within the 20 s
             // played.
             PlayFor(20000);
             EXPECT_EQ(Midi->Loops().Count(), 1);
             EXPECT_EQ(NoteOns(), 4 + 3) << "measure 0 three times more, then on";
         }},
        {"qmidi render --repeat 2147483647 is refused at once, in constant memory",
         [&] {
             const auto t0 = std::chrono::steady_clock::now();
             // Repeating a 2 s measure this often would make over four billion seconds of song, so
             // the time limit tells a refusal from an attempt to render.
             EXPECT_NE(QmidiRender({song, Out(), "--loop", "1:0-0:0", "--repeat", "2147483647"}), 0);
             EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
             EXPECT_FALSE(std::filesystem::exists(Out()));
         }},
        {"qmidi render --at past the song's end is an error, not an empty WAV",
         [&] {
             testing::internal::CaptureStderr();
             // Measures count from 0, so the song's last is 3 and 4:1 lies beyond it.
             EXPECT_NE(QmidiRender({song, Out(), "--at", "4:1"}), 0);
             EXPECT_NE(testing::internal::GetCapturedStderr().find("past the song's end"), std::string::npos);
             EXPECT_FALSE(std::filesystem::exists(Out()));
         }},
        {"qmidi render --from past the song's end is an error",
         [&] {
             // Four measures of 2 s end at 8000 ms; this is one millisecond later.
             EXPECT_NE(QmidiRender({song, Out(), "--from", "8001"}), 0);
             EXPECT_FALSE(std::filesystem::exists(Out()));
             EXPECT_EQ(QmidiRender({song, Out(), "--from", "8000", "--at", "3:3"}), 2) << "excluding each other";
         }},
        {"a second Open silences and closes the outputs of the first",
         [&] {
             Load(FourMeasures());
             OpenDevices({0, 1});
             ASSERT_EQ(Recorder->OpenPorts(), 2);
             // The note lasts 500 ms, so it is still on when the second Open comes.
             PlayFor(100);  // the first note sounds on device 0
             Midi->PlayDevices().Clear();
             Midi->PlayDevices().Add(1, false);
             // With the earlier records gone, a reset found below must come from the second Open
             // or later.
             Recorder->ClearRecords();
             ASSERT_TRUE(Midi->Open());
             EXPECT_EQ(Recorder->OpenPorts(), 1);
             bool reset = false;
             for (const auto& r : Recorder->Records())
                 reset = reset || (r.Kind == TMidiRecord::rkReset && r.Device == 0);
             EXPECT_TRUE(reset) << "device 0 was silenced before it closed";
             Midi->Stop();
         }},
        {"Close while playing ends the play: Playing false, OnStop once",
         [&] {
             Load(FourMeasures());
             OpenDevices({0});
             int stops = 0;
             Midi->OnStop() = [&](TMidiPlayV*) { ++stops; };
             PlayFor(100);
             ASSERT_TRUE(Midi->Playing());
             EXPECT_TRUE(Midi->Close());
             EXPECT_FALSE(Midi->Playing());
             EXPECT_EQ(stops, 1);
             Midi->Close();
             EXPECT_EQ(stops, 1) << "a stopped component closes without a notice";
             // The handler refers to the local counter, and the loop below still calls Stop and
             // Close after this lambda has returned.
             Midi->OnStop() = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // A failed ASSERT inside a case returns from its lambda only, so the clean-up below still
        // runs and the next case starts afresh.
        c.Check();
        // All cases share one fixture, so devices, loops and records must be emptied or they would
        // alter the next case's counts.
        Midi->Stop();
        Midi->Close();
        Midi->PlayDevices().Clear();
        Midi->Loops().Clear();
        Recorder->ClearRecords();
        std::remove(Out().c_str());
    }
    std::remove(song.c_str());
}

// The game says "no sound device" and goes on silent; qmidi play says so and ends.
TEST(QmidiPlayWithoutSound, SaysThereIsNoSoundDevice) {
    glob_t g{};
    // glob returns 0 only when something matches, here a playback device node; with one present
    // the expected message would not appear, so the test is skipped.
    const bool sound = glob("/dev/snd/pcmC*p", 0, nullptr, &g) == 0;
    globfree(&g);
    if (sound) GTEST_SKIP() << "skipped: this machine has a sound device";
    TSmfTrackBytes t;
    t.Ev(0, {0x90, 60, 100}).Ev(480, {0x80, 60, 0}).End();
    const std::string song = WriteTempFile(SmfBytes(480, {t}, 0), "checked_play.mid");
    testing::internal::CaptureStderr();
    EXPECT_EQ(QmidiPlay({song}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no sound device"), std::string::npos);
    std::remove(song.c_str());
}

}  // namespace
