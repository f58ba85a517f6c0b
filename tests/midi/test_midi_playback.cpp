// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "PlayerFixture.h"
#include "midi/EventItems.h"
#include "midi/EventTrack.h"

namespace {

// Division 100 at the default tempo: one tick is 5 ms, a quarter note 500 ms.
constexpr int Div = 100;

// Plays short songs on a clock the tests move by hand and checks what reaches the recording
// devices, and when. The usual order is to open devices, load, set options, then step the driver.
// Record times are readings of the driver's clock, while PlayMs is song time; the first step after
// Play merely starts the song clock, so at normal speed with 5 ms steps song time runs 5 ms
// behind.
class MidiPlayback : public TPlayerFixture {
protected:
    // Three devices let the routing test fail the middle one and still have one after it.
    MidiPlayback() : TPlayerFixture(3) {}
};

TEST_F(MidiPlayback, FirstStepPlaysNothingAndEventsAtZeroComeWithTheSecond) {
    TSmfTrackBytes t;
    t.Ev(0, {0x90, 60, 100}).Ev(100, {0x80, 60, 0}).End(100);
    OpenDevices({0});
    Load(SmfBytes(Div, {t}));
    ASSERT_TRUE(Midi->Play());
    EXPECT_TRUE(Midi->Playing());
    EXPECT_EQ(Recorder->Records().at(0).Kind, TMidiRecord::rkReset) << "Play resets the outputs";
    Driver.Step(5);
    EXPECT_TRUE(Recorder->Shorts().empty());
    EXPECT_EQ(Midi->PlayMs(), 0);
    Driver.Step(5);
    const auto on = Sent(0x9);
    ASSERT_EQ(on.size(), 1u);
    // The second step brings the driver to 10 ms and the song clock to 5, which is past the note's
    // time of 0.
    EXPECT_EQ(on[0].Time, 10u);
    EXPECT_EQ(Midi->PlayMs(), 5);
    // Due once the play clock has passed it: at exactly 500 ms the note-off waits.
    Driver.Run(495);
    // The driver now stands at 505 ms. One more step takes the song clock to 505, past the
    // note-off at tick 100, so it goes out at 510.
    EXPECT_EQ(Midi->PlayMs(), 500);
    EXPECT_TRUE(Sent(0x8).empty());
    Driver.Step(5);
    ASSERT_EQ(Sent(0x8).size(), 1u);
    EXPECT_EQ(Sent(0x8)[0].Time, 510u);
}

TEST_F(MidiPlayback, PlaySpeedTwoPlaysAt1000MsAfterAbout500) {
    TSmfTrackBytes t;
    t.Ev(200, {0x90, 60, 100}).End(100);  // tick 200: 1000 ms
    OpenDevices({0});
    Load(SmfBytes(Div, {t}));
    Midi->SetPlaySpeed(2.0);
    PlayFor(600);
    const auto on = Sent(0x9);
    ASSERT_EQ(on.size(), 1u);
    // Each 5 ms step moves the song by 10 ms. The first step starts the clock at 5, so 1000 ms is
    // reached at 505 and passed at 510.
    EXPECT_GE(on[0].Time, 500u);
    EXPECT_LE(on[0].Time, 510u);
}

TEST_F(MidiPlayback, GSResetHoldsBackTheNextEventsUntilThePauseHasRunOut) {
    TSmfTrackBytes t;
    t.Sysex(0, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})
        .Ev(2, {0x90, 60, 100})
        .Ev(0, {0x90, 64, 100})
        .End(200);
    OpenDevices({0});
    Load(SmfBytes(Div, {t}));
    PlayFor(300);
    const auto on = Sent(0x9);
    ASSERT_EQ(on.size(), 2u);
    // Both notes fall due at 10 ms, within the pause, and so are released together when it ends.
    EXPECT_EQ(on[0].Time, on[1].Time) << "sent together in one step";
    EXPECT_GE(on[0].Time, 110u);  // reset sent at 10, then 100 ms of pause
    EXPECT_LE(on[0].Time, 115u);
    EXPECT_EQ(Midi->Handle()->Pending(), 1) << "the reset's buffer waits for its notice";
    // Playback leaves the buffer of a long message allocated; handling its notice is what frees
    // it.
    Midi->ProcessNotices();
    EXPECT_EQ(Midi->LongMsgBufCount(), 0);
}

TEST_F(MidiPlayback, ProgramChangePausesTenMilliseconds) {
    OpenDevices({0});
    // A note at 5 ms: without a program change it goes with the step at 15 ms,
    // behind a program change at 0 ms it waits for the pause to run out.
    struct Case { bool Program; uint32_t NoteAt; };
    // Tick 1 is 5 ms. The song clock equals 5 at the step at 10 and passes it at 15; with the
    // program change sent at 10, a 10 ms pause moves the note to 20.
    for (const Case c : {Case{false, 15}, Case{true, 20}}) {
        Recorder->ClearRecords();
        TSmfTrackBytes t;
        if (c.Program) t.Ev(0, {0xC0, 5});
        t.Ev(1, {0x90, 60, 100}).End(100);
        Load(SmfBytes(Div, {t}));
        // The driver's clock runs on from one case to the next, so times are taken relative to
        // this start.
        const uint32_t start = Driver.Clock();
        PlayFor(100);
        // The song lasts 505 ms and is still playing after 100, so it is stopped before the next
        // case loads another.
        Midi->Stop();
        const auto on = Sent(0x9);
        ASSERT_EQ(on.size(), 1u);
        EXPECT_EQ(on[0].Time - start, c.NoteAt) << c.Program;
        if (c.Program) {
            EXPECT_EQ(Sent(0xC).at(0).Time - start, 10u);
        }
    }
}

TEST_F(MidiPlayback, MetronomeClicksEveryBeatAndEndsEachClick) {
    TSmfTrackBytes t;
    // Beats at 0 to 3500 ms give eight clicks; the song's end at 4000 adds none.
    t.TimeSig(0, 4, 2).Tempo(0, 500000).Ev(800, {0x90, 60, 1}).End();  // 4000 ms, beats every 500 ms
    OpenDevices({0});
    Load(SmfBytes(Div, {t}));
    Midi->Metronome().SetEnabled(true);
    PlayFor(4100);
    std::vector<TMidiRecord> ons, offs;
    for (const auto& r : Recorder->Shorts()) {
        // The metronome's default channel is 9, hence status 0x99 and 0x89. The song's own note is
        // on channel 0 and is not counted.
        if (r.Status() == 0x99) ons.push_back(r);
        if (r.Status() == 0x89) offs.push_back(r);
    }
    ASSERT_EQ(ons.size(), 8u);
    ASSERT_EQ(offs.size(), 8u);
    for (size_t i = 0; i < ons.size(); ++i) {
        // Beats 0 and 4 open a measure and take sound A, key 34; the others take sound B, key 33.
        EXPECT_EQ(ons[i].Data1(), i % 4 == 0 ? 34 : 33) << i;
        EXPECT_EQ(ons[i].Data2(), 127);
        if (i) {
            EXPECT_EQ(ons[i].Time - ons[i - 1].Time, 500u) << i;
        }
        EXPECT_EQ(offs[i].Data1(), ons[i].Data1());
        EXPECT_EQ(offs[i].Data2(), 127) << "the note-off carries the click's velocity";
        // A click lasts 100 ms, and its end can fall only on a step, so up to two steps of delay
        // are allowed.
        EXPECT_GE(offs[i].Time - ons[i].Time, 100u);
        EXPECT_LE(offs[i].Time - ons[i].Time, 110u);
    }
    EXPECT_EQ(ons[4].Time - ons[0].Time, 2000u);
}

// Beats every 50 ms, shorter than a click: each click is ended before the
// next starts, and the last one at the end of play.
TEST_F(MidiPlayback, EveryMetronomeClickGetsItsNoteOff) {
    TSmfTrackBytes t;
    // 50000 microseconds for 100 ticks is 0.5 ms a tick, so the song lasts 400 ms.
    t.TimeSig(0, 4, 2).Tempo(0, 50000).Ev(800, {0x90, 60, 1}).End();  // eight beats of 50 ms
    OpenDevices({0});
    Load(SmfBytes(Div, {t}));
    Midi->Metronome().SetEnabled(true);
    PlayFor(3000);
    ASSERT_FALSE(Midi->Playing());
    // Records are walked in the order sent, so this also checks that a note-off and a note-on sent
    // in the same step come in that order.
    int sounding = 0, clicks = 0;
    for (const auto& r : Recorder->Shorts()) {
        if (r.Status() == 0x99) {
            EXPECT_EQ(sounding, 0) << "a click starts while another sounds";
            ++sounding;
            ++clicks;
        }
        if (r.Status() == 0x89) --sounding;
    }
    EXPECT_EQ(clicks, 8);
    EXPECT_EQ(sounding, 0) << "the last click is ended";
}

TEST_F(MidiPlayback, AnEscapeGoesOutAsTheRawBytesItCarries) {
    TSmfTrackBytes t;
    // After 0xF7 comes the length, 2, then the two data bytes. Neither 0xF7 nor the length may
    // appear in what is sent.
    t.Ev(0, {0xF7, 0x02, 0xF3, 0x01}).End(10);  // an escape carrying a song select
    OpenDevices({0});
    Load(SmfBytes(Div, {t}));
    PlayFor(100);
    std::vector<std::vector<uint8_t>> sent;
    // The reset that Play sends is recorded under another kind and is left out here.
    for (const auto& r : Recorder->Records())
        if (r.Kind == TMidiRecord::rkLong) sent.push_back(r.Bytes);
    EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{{0xF3, 0x01}}));
}

TEST_F(MidiPlayback, EndOfPlayStopsOnceAtTheLastEventsTime) {
    TSmfTrackBytes t;
    t.Ev(0, {0x90, 60, 100}).Ev(100, {0x80, 60, 0}).End(100);  // last event at 1000 ms
    OpenDevices({0});
    Load(SmfBytes(Div, {t}));
    int stops = 0;
    Midi->OnStop() = [&](TMidiPlayV* Sender) {
        EXPECT_EQ(Sender, Midi.get());
        ++stops;
    };
    PlayFor(1200);
    EXPECT_FALSE(Midi->Playing());
    // The clock ends on the last event's time exactly, although it had to step past 1000 to get
    // there.
    EXPECT_EQ(Midi->PlayMs(), 1000);
    EXPECT_EQ(Midi->MsLast(), 1000);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(Driver.Running(), 0) << "the timer stops";
    EXPECT_FALSE(Midi->Timer().Enabled());
    // At the end a new Play stops again at once.
    PlayFor(20);
    // Stopping does not rewind: the song clock still stands at the end, so the second Play runs
    // into it and calls OnStop again.
    EXPECT_EQ(stops, 2);
}

TEST_F(MidiPlayback, TimerIsDisabledAlsoWhenOnStopRaises) {
    TSmfTrackBytes t;
    t.Ev(0, {0x90, 60, 100}).End(10);
    OpenDevices({0});
    Load(SmfBytes(Div, {t}));
    // The exception leaves the handler while the player is stopping; the timer must be off
    // regardless, or it would go on firing for a song that has ended.
    Midi->OnStop() = [](TMidiPlayV*) { throw std::runtime_error("handler failed"); };
    PlayFor(200);
    EXPECT_FALSE(Midi->Playing());
    EXPECT_EQ(Driver.Running(), 0);
}

// Left in place, the failing event would be sent again every period (a
// display text 200 times a second).
TEST_F(MidiPlayback, AThrowingHandlerDoesNotStallTheSong) {
    TSmfTrackBytes t;
    t.Sysex(0, {0xF0, 0x41, 0x10, 0x45, 0x12, 0x10, 0x00, 0x00, 'H', 'i', 0x2E, 0xF7})
        .Ev(10, {0x90, 60, 100})
        .End(100);
    OpenDevices({0});
    Load(SmfBytes(Div, {t}));
    // This throws in the middle of a step, after which the step's event must still count as done
    // and the note at tick 10 must still be reached.
    Midi->OnLcdStr() = [](TMidiPlayV*, const std::string&) { throw std::runtime_error("display broken"); };
    std::vector<std::string> errors;
    Midi->OnError() = [&](TMidiPlayV*, const std::string& m) { errors.push_back(m); };
    int stops = 0;
    Midi->OnStop() = [&](TMidiPlayV*) { ++stops; };
    PlayFor(1000);
    int texts = 0;
    for (const auto& r : Recorder->Records()) texts += r.Kind == TMidiRecord::rkLong;
    EXPECT_EQ(texts, 1) << "the display text is sent once";
    EXPECT_EQ(Sent(0x9).size(), 1u) << "the song goes on";
    ASSERT_EQ(errors.size(), 1u);
    // The exception's own text must be part of the message, so whoever handles OnError can tell
    // what failed.
    EXPECT_NE(errors[0].find("display broken"), std::string::npos) << errors[0];
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(Midi->Playing());
}

TEST_F(MidiPlayback, KaraokeEndsAtTheE06Marker) {
    // Both variants place the third note at tick 220 and the end at tick 420: 100 + 100 + 20 with
    // the marker, 100 + 120 without. They differ in the marker alone.
    auto song = [](bool Marker) {
        TSmfTrackBytes t;
        t.Ev(0, {0x90, 50, 100}).Ev(100, {0x90, 51, 100});  // 0 and 500 ms
        if (Marker) t.Text(100, 0x06, "E-06 end");           // 1000 ms
        t.Ev(Marker ? 20 : 120, {0x90, 52, 100}).End(200);   // 1100 ms, end at 2100
        return SmfBytes(Div, {t});
    };
    OpenDevices({0});
    Midi->SetKaraokeMode(true);
    Load(song(true));
    // In karaoke mode the marker at tick 200 sets the last time played, not the end of the track.
    EXPECT_EQ(Midi->MsLast(), 1000);
    int stops = 0;
    Midi->OnStop() = [&](TMidiPlayV*) { ++stops; };
    PlayFor(1500);
    auto on = Sent(0x9);
    // The third note, at 1100 ms, lies behind the marker and is not sent.
    ASSERT_EQ(on.size(), 2u);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(Midi->PlayMs(), 2100) << "the clock goes to the last event's time";
    EXPECT_LE(Driver.Clock(), 1500u);

    Recorder->ClearRecords();
    Load(song(false));
    // Karaoke mode without a marker leaves the last time at 0, so play ends as soon as the clock
    // has passed the start.
    EXPECT_EQ(Midi->MsLast(), 0);
    PlayFor(100);
    on = Sent(0x9);
    ASSERT_EQ(on.size(), 1u) << "only the events at 0 ms";
    EXPECT_EQ(on[0].Data1(), 50);
    // The handler survives the second load, so the count goes on from the first song.
    EXPECT_EQ(stops, 2);
}

TEST_F(MidiPlayback, PortRoutingSkipsADeviceThatFailedToOpen) {
    // Must come before OpenDevices, which is when the failure takes effect.
    Recorder->FailOpen(1);
    TSmfTrackBytes t0, t1, t2;
    t0.Ev(0, {0x90, 60, 100}).End(100);
    // Meta event 0x21 names the track's port. The first track has none and plays on port 0.
    t1.Meta(0, 0x21, {1}).Ev(0, {0x91, 61, 100}).End(100);
    t2.Meta(0, 0x21, {2}).Ev(0, {0x92, 62, 100}).End(100);
    OpenDevices({0, 1, 2});
    Load(SmfBytes(Div, {t0, t1, t2}));
    PlayFor(50);
    const auto on = Sent(0x9);
    // Outputs that open are packed without gaps: device 0 takes place 0, device 2 takes place 1,
    // and place 2 stays empty.
    ASSERT_EQ(on.size(), 2u) << "port 2 has no opened output: dropped";
    EXPECT_EQ(on[0].Device, 0);
    EXPECT_EQ(on[1].Device, 2) << "port 1 plays on the third device";
    EXPECT_EQ(on[1].Data1(), 61);
}

TEST_F(MidiPlayback, NotificationsAndCurrentState) {
    TSmfTrackBytes t;
    t.Tempo(0, 500000).TimeSig(0, 3, 2).Text(0, 0x03, "Intro").Text(100, 0x05, "la").Tempo(100, 250000);
    t.Sysex(0, {0xF0, 0x41, 0x10, 0x45, 0x12, 0x10, 0x00, 0x00, 'H', 'i', 0x2E, 0xF7}).End(100);
    OpenDevices({0});
    Load(SmfBytes(Div, {t}));
    EXPECT_DOUBLE_EQ(Midi->Tempo(), 120.0);
    std::vector<double> tempos;
    std::vector<std::string> lyrics;
    // Pairs of measure and beat, both from zero.
    std::vector<std::pair<int, int>> beats;
    int rhythms = 0;
    std::string lcd;
    Midi->OnLcdStr() = [&](TMidiPlayV*, const std::string& s) { lcd = s; };
    Midi->OnTempo() = [&](TMidiPlayV*, double bpm) { tempos.push_back(bpm); };
    Midi->OnLyric() = [&](TMidiPlayV*, const std::string& s) { lyrics.push_back(s); };
    Midi->OnVibrant() = [&](TMidiPlayV*, int m, int b) { beats.emplace_back(m, b); };
    Midi->OnRhythm() = [&](TMidiPlayV*, int n, int d, int div) {
        EXPECT_EQ(n, 3);
        EXPECT_EQ(d, 4);
        EXPECT_EQ(div, 24);
        ++rhythms;
    };
    // 200 ticks at 5 ms and 100 at 2.5 ms make 1250 ms, so the whole song is played.
    PlayFor(2000);
    // The tempo at tick 0 is reported as well, although Tempo already read 120 before play.
    EXPECT_EQ(tempos, (std::vector<double>{120.0, 240.0}));
    EXPECT_EQ(lyrics, (std::vector<std::string>{"la"}));
    EXPECT_EQ(rhythms, 1);
    ASSERT_GE(beats.size(), 3u);
    EXPECT_EQ(beats[0], std::make_pair(0, 0));
    EXPECT_EQ(beats[1], std::make_pair(0, 1));
    EXPECT_EQ(Midi->Lyric(), "la");
    EXPECT_DOUBLE_EQ(Midi->Tempo(), 240.0);
    ASSERT_NE(Midi->Rhythm(), nullptr);
    EXPECT_EQ(lcd, "Hi");
    EXPECT_EQ(Midi->LcdStr(), "Hi");
    EXPECT_TRUE(Recorder->Shorts().empty()) << "meta events send nothing";
    ASSERT_EQ(Recorder->Records().size(), 2u) << "the reset of Play and the display text";
    // The whole message is sent, from 0xF0 to the closing 0xF7: twelve bytes.
    EXPECT_EQ(Recorder->Records()[1].Bytes.size(), 12u);
}

TEST_F(MidiPlayback, SettersIgnoreValuesOutOfRange) {
    // Values out of range are dropped, not clamped as the volume is: 101 does not become 100.
    Midi->SetInterval(0);
    Midi->SetInterval(101);
    EXPECT_EQ(Midi->Interval(), 5);
    Midi->SetInterval(10);
    EXPECT_EQ(Midi->Interval(), 10);
    // An accepted interval must reach the timer as well as the player's own setting.
    EXPECT_EQ(Midi->Timer().Interval(), 10u);
}

TEST_F(MidiPlayback, PlaySpeedRefusesWhatCannotPlay) {
    // NaN compares false with every bound, so a check of the form "below or above the limits"
    // would let it through.
    for (const double bad : {0.0, -0.5, 100.001, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(Midi->SetPlaySpeed(bad), std::invalid_argument) << bad;
        EXPECT_EQ(Midi->PlaySpeed(), 1.0) << "the speed stays as it was";
    }
    // 100 itself is allowed, while 100.001 above is refused.
    for (const double good : {0.01, 100.0}) {
        Midi->SetPlaySpeed(good);
        EXPECT_EQ(Midi->PlaySpeed(), good);
    }
}

// The scaled lap of each step is rounded to a whole millisecond; what the
// rounding leaves is carried, so that at a 5 ms period 0.5 does not play at
// 0.4 and 1.1 not at 1.2.
TEST_F(MidiPlayback, AnySpeedKeepsItsRateOverALongSong) {
    TSmfTrackBytes t;
    t.Ev(0, {0x90, 60, 100}).Ev(60000, {0x90, 61, 100}).End();  // the second note at 300 s
    OpenDevices({0});
    Load(SmfBytes(Div, {t}));
    for (const double speed : {0.5, 1.1, 2.5, 0.1, 10.0}) {
        Recorder->ClearRecords();
        // Each speed starts from the top; the round before left the clock past the second note.
        Midi->SetPlayMs(0);
        Midi->SetPlaySpeed(speed);
        const uint32_t start = Driver.Clock();
        // For example 600000 ms at speed 0.5 and 272727 at 1.1, the fraction cut off.
        const uint32_t expected = static_cast<uint32_t>(300000 / speed);
        PlayFor(expected + 100);
        Midi->Stop();
        const auto on = Sent(0x9);
        ASSERT_EQ(on.size(), 2u) << speed;
        // Play's first step (5 ms on) starts the clock; the note waits for the step after its time.
        const uint32_t at = on[1].Time - start - 5;
        // Catches a song that runs fast. Rounding 5.5 to 6 at every step would play 1.1 as 1.2 and
        // bring the note at 250000 ms instead of 272727.
        EXPECT_GE(at, expected) << speed;
        // One step, or one millisecond of song time when that is longer.
        EXPECT_LE(at, expected + std::max(5.0, 1 / speed)) << speed;
    }
}

TEST_F(MidiPlayback, PlayReportsFalseWhenNoTimerCanBeHad) {
    TSmfTrackBytes t;
    t.Ev(0, {0x90, 60, 100}).End(100);
    Load(SmfBytes(Div, {t}));
    Driver.Refuse = true;
    EXPECT_FALSE(Midi->Play());
    EXPECT_TRUE(Midi->Playing()) << "set before the timer is started";
    // Stop must succeed even though the timer never ran, since Playing was already set.
    EXPECT_TRUE(Midi->Stop());
}

TEST_F(MidiPlayback, MutedTrackPlaysNoNoteOn) {
    TSmfTrackBytes t;
    t.Ev(0, {0x90, 60, 100}).Ev(10, {0x80, 60, 0}).End(10);
    OpenDevices({0});
    Load(SmfBytes(Div, {t}));
    // Set after Load, which makes the tracks.
    Midi->Tracks()[0]->SetMute(true);
    PlayFor(200);
    EXPECT_TRUE(Sent(0x9).empty());
    // The mute holds back note-ons but lets note-offs pass, so a note that sounds when its track
    // is muted can still end.
    EXPECT_EQ(Sent(0x8).size(), 1u);
}

}  // namespace

namespace {

TEST_F(MidiPlayback, MasterWritesDuringPlaybackKeepThePlayClock) {
    TSmfTrackBytes t;
    t.Ev(0, {0x90, 60, 100}).Ev(200, {0x80, 60, 0}).End(100);
    OpenDevices({0});
    Load(SmfBytes(Div, {t}));
    ASSERT_TRUE(Midi->Play());
    Driver.Run(100);
    // 95 after 100 ms of steps, the first having only started the clock.
    const int before = Midi->PlayMs();
    for (int i = 0; i < 10; ++i) {
        // Each value differs from the one before, and the write falls between two steps of the
        // running timer.
        Midi->SetVolume(100 + i);  // a fade, one step per period
        Driver.Step(5);
    }
    // Ten steps of 5 ms: the writes neither hold the song clock back nor push it on.
    EXPECT_EQ(Midi->PlayMs(), before + 50);
    EXPECT_TRUE(Midi->Timer().Enabled());
    // Ten writes, each sent to all 16 channels of the one port; the song has no controller events
    // of its own.
    EXPECT_EQ(Sent(0xB).size(), 160u);
}

}  // namespace
