// SPDX-License-Identifier: MIT
// The loop a song marks for itself: which conventions are read, where the
// loop lies, and that LoopAdd with its beat positions plays it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "SmfBytes.h"
#include "midi/Events.h"

namespace {

// Checks that the loop a song marks for itself is read on load and can be played. One test loads a
// table of small songs and compares the loop found with the expected ticks, beat positions and
// source name; a second loads an unmarked song into the same player, where the earlier loop must
// be gone. The last hands the beat positions found on load to LoopAdd and reads the repeats from
// the notes sent. Track bytes carry delta times, while the expected ticks are absolute, so the
// deltas add up: 480 then 1440 puts the end at 1920.
struct LoopMarkCase {
    const char* What;
    Bytes Events;  // one track at division 480, 4/4
    bool Found;
    int StartTick, EndTick;
    // Measure and beat, both counted from zero. At division 480 in 4/4 a measure is 1920 ticks, so
    // tick 960 is 0, 2 and tick 3840 is 2, 0.
    int StartVibrant, StartRhythm, EndVibrant, EndRhythm;
    const char* Source;
};

// Delta is in ticks since the event before. Channel is or-ed into the status byte, so it must lie
// in 0 to 15.
Bytes Cc(uint32_t Delta, int Ctrl, int Value, int Channel = 0)
{
    return Cat({Vlq(Delta), {static_cast<uint8_t>(0xB0 | Channel), static_cast<uint8_t>(Ctrl), static_cast<uint8_t>(Value)}});
}

}  // namespace

TEST(LoopMarkers, TheConventionsOfGameMusic)
{
    // In the row with all conventions, controller 117 comes at tick 960 and the loopEnd marker at
    // 1920; the expected end of 1920 shows that the marker's end is taken too, not just its start.
    // In the last row 500 lies 20 ticks past beat 1, so StartTick keeps 500 while the beat
    // position is 0, 1.
    const LoopMarkCase cases[] = {
        {"no marks", Cat({Note(0, 60), EndOfTrack(3840)}), false, 0, 0, 0, 0, 0, 0, ""},
        {"controller 111 loops to the end of the song", Cat({Note(0, 60), Cc(1920, 111, 0, 3), EndOfTrack(1920)}),
         true, 1920, 3840, 1, 0, 2, 0, "cc111"},
        {"controllers 116 and 117", Cat({Cc(480, 116, 0), Cc(1440, 117, 127), EndOfTrack(1920)}), true, 480, 1920, 0, 1,
         1, 0, "cc116"},
        {"markers, any letter case, blanks around", Cat({Meta(960, 0x06, " LoopStart"), Meta(2880, 0x06, "loopEnd "),
                                                          EndOfTrack(960)}),
         true, 960, 3840, 0, 2, 2, 0, "marker"},
        {"markers win over 116/117 and 111",
         Cat({Cc(0, 111, 0), Cc(0, 116, 0), Meta(480, 0x06, "loopStart"), Cc(480, 117, 127), Meta(960, 0x06, "loopEnd"),
              EndOfTrack(1920)}),
         true, 480, 1920, 0, 1, 1, 0, "marker"},
        {"an end alone loops from the start", Cat({Note(0, 60), Meta(1920, 0x06, "loopEnd"), EndOfTrack(1920)}), true, 0,
         1920, 0, 0, 1, 0, "marker"},
        {"an end before the start is not a loop's end", Cat({Cc(480, 117, 127), Cc(480, 116, 0), EndOfTrack(2880)}),
         true, 960, 3840, 0, 2, 2, 0, "cc116"},
        {"a start at the song's end is no loop", Cat({Note(0, 60), Cc(1920, 111, 0)}), false, 0, 0, 0, 0, 0, 0, ""},
        {"a mark off the beat takes the beat before it", Cat({Cc(500, 111, 0), EndOfTrack(1420)}), true, 500, 1920, 0,
         1, 1, 0, "cc111"},
    };
    for (const LoopMarkCase& c : cases) {
        RecordedPlayer p;
        // The time signature takes no ticks, so the deltas of the case still count from the song's
        // start.
        ASSERT_TRUE(p.Load(Song(480, {Cat({TimeSig(0, 4, 2), c.Events})}))) << c.What;
        const TMidiLoopMarkers& m = p->LoopMarkers();
        EXPECT_EQ(m.Found, c.Found) << c.What;
        // A mismatch in Found is already reported above; without a loop on both sides there are no
        // positions to compare.
        if (!m.Found || !c.Found)
            continue;
        EXPECT_EQ(m.StartTick, c.StartTick) << c.What;
        EXPECT_EQ(m.EndTick, c.EndTick) << c.What;
        EXPECT_EQ(std::vector<int>({m.StartVibrant, m.StartRhythm, m.EndVibrant, m.EndRhythm}),
                  std::vector<int>({c.StartVibrant, c.StartRhythm, c.EndVibrant, c.EndRhythm}))
            << c.What;
        EXPECT_EQ(m.Source, c.Source) << c.What;
    }
}

TEST(LoopMarkers, ANewSongForgetsTheOldMarks)
{
    RecordedPlayer p;
    ASSERT_TRUE(p.Load(Song(480, {Cat({Cc(0, 111, 0), EndOfTrack(1920)})})));
    ASSERT_TRUE(p->LoopMarkers().Found);
    ASSERT_TRUE(p.Load(Song(480, {Cat({Note(0, 60), EndOfTrack(1920)})})));
    EXPECT_FALSE(p->LoopMarkers().Found);
    // Only a song whose loop ends with it gets a beat position at its end.
    EXPECT_EQ(p->Vibrants().Count(), 4);
}

class LoopMarkerPlay : public TPlayerFixture {};

TEST_F(LoopMarkerPlay, ASongWithController111RepeatsFromItsMarkToItsEnd)
{
    // 4/4 at 120 bpm, division 100: a measure is 2 s. Keys 60 and 61 in
    // measure 0, the mark at measure 1, keys 62 and 63 there, the end at measure 2.
    TSmfTrackBytes t;
    // The deltas put the keys at ticks 0, 200, 400 and 600 and the mark at 400. The closing
    // note-off at 800 carries the song to the end of measure 1.
    t.TimeSig(0, 4, 2)
        .Ev(0, {0x90, 60, 100}).Ev(200, {0x90, 61, 100})
        .Ev(200, {0xB0, 111, 0}).Ev(0, {0x90, 62, 100}).Ev(200, {0x90, 63, 100})
        .Ev(200, {0x80, 63, 0})
        .End(0);
    OpenDevices({0});
    Load(SmfBytes(100, {t}));
    const TMidiLoopMarkers& m = Midi->LoopMarkers();
    ASSERT_TRUE(m.Found);
    EXPECT_EQ(m.EndTick, 800);
    // The end position goes first, then the start to jump back to.
    Midi->LoopAdd(m.EndVibrant, m.EndRhythm, m.StartVibrant, m.StartRhythm, true);
    // The first pass takes 4 s and each repeat 2 s, so the eighth note is due at 7 s and 9 s
    // leaves room for it.
    PlayFor(9000);
    std::vector<int> keys;
    for (const auto& r : Sent(0x9))
        keys.push_back(r.Data1());
    // Must stop the test here: the comparison below reads eight elements without checking.
    ASSERT_GE(keys.size(), 8u) << testing::PrintToString(keys);
    EXPECT_EQ(std::vector<int>(keys.begin(), keys.begin() + 8), (std::vector<int>{60, 61, 62, 63, 62, 63, 62, 63}));
    EXPECT_TRUE(Midi->Playing());
}
