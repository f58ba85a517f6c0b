// SPDX-License-Identifier: MIT
// Scheduled output: every message the playback step sends carries the time
// it fell due on the play clock, whatever the step's period.
#include <gtest/gtest.h>

#include "PlayerFixture.h"

namespace {

// Division 100 at the default tempo: one tick is 5 ms.
constexpr int Div = 100;

class MidiSchedule : public TPlayerFixture {
protected:
    MidiSchedule() : TPlayerFixture(1) {}

    // Plays until the song ends; returns the clock of the first step (the play clock's start) in microseconds.
    int64_t PlayToEnd() {
        EXPECT_TRUE(Midi->Play());
        const int64_t origin = (static_cast<int64_t>(Driver.Clock()) + Midi->Interval()) * 1000;
        Driver.Run(5000);
        EXPECT_FALSE(Midi->Playing());
        return origin;
    }
};

TEST_F(MidiSchedule, EachEventIsStampedWithItsDueTimeOnTheStepClock) {
    // Notes on the first tick, on a step boundary, between steps, and on a beat late in the song.
    TSmfTrackBytes t;
    t.Ev(0, {0x90, 60, 100}).Ev(1, {0x90, 62, 100}).Ev(99, {0x90, 64, 100}).Ev(101, {0x90, 65, 100}).End(10);
    const int noteMs[] = {0, 5, 500, 1005};
    struct Case { int Interval; double Speed; };
    for (const Case c : {Case{5, 1.0}, Case{3, 1.0}, Case{5, 2.0}, Case{4, 0.5}}) {
        SCOPED_TRACE(testing::Message() << "interval " << c.Interval << " speed " << c.Speed);
        Midi.reset();
        Recorder->ClearRecords();
        TMidiPlayVSetup setup;
        setup.Backends = {Recorder};
        setup.TimerDriver = &Driver;
        Midi = std::make_unique<TMidiPlayV>(setup);
        OpenDevices({0});
        Load(SmfBytes(Div, {t}));
        Midi->SetInterval(c.Interval);
        Midi->SetPlaySpeed(c.Speed);
        const int64_t origin = PlayToEnd();
        const auto on = Sent(0x9);
        ASSERT_EQ(on.size(), 4u);
        for (size_t i = 0; i < on.size(); ++i) {
            EXPECT_EQ(on[i].DueUs, origin + static_cast<int64_t>(noteMs[i] * 1000 / c.Speed)) << "note " << i;
            EXPECT_LE(on[i].DueUs, static_cast<int64_t>(on[i].Time) * 1000) << "never stamped in the future";
        }
    }
}

TEST_F(MidiSchedule, APausedEventIsDueWhenThePauseRunsOut) {
    // A program change at 0 ms holds the note at 5 ms back by its pause (10 ms
    // from the step that sent it): the note is stamped when it may sound.
    TSmfTrackBytes t;
    t.Ev(0, {0xC0, 5}).Ev(1, {0x90, 60, 100}).End(100);
    OpenDevices({0});
    Load(SmfBytes(Div, {t}));
    const int64_t origin = PlayToEnd();
    ASSERT_EQ(Sent(0xC).size(), 1u);
    EXPECT_EQ(Sent(0xC)[0].DueUs, origin);
    ASSERT_EQ(Sent(0x9).size(), 1u);
    EXPECT_EQ(Sent(0x9)[0].DueUs, origin + 15000);
    EXPECT_EQ(static_cast<int64_t>(Sent(0x9)[0].Time) * 1000, origin + 15000);
}

TEST_F(MidiSchedule, WhatIsSentOutsideTheStepGoesAtOnce) {
    TSmfTrackBytes t;
    t.Ev(0, {0xB0, 7, 100}).Ev(0, {0x90, 60, 100}).Ev(200, {0x80, 60, 0}).End(0);
    OpenDevices({0});
    Load(SmfBytes(Div, {t}));
    Midi->SetPlayMs(500);
    Midi->PlaySetting(false);  // the chase: the volume at 0 ms
    ASSERT_TRUE(Midi->Play());
    Driver.Run(20);
    Midi->SetVolume(64);  // a master write between steps
    Midi->Stop();
    int atOnce = 0;
    for (const auto& r : Recorder->Records())
        if (r.Kind == TMidiRecord::rkShort && (r.Status() >> 4) == 0xB) {
            EXPECT_EQ(r.DueUs, -1);
            ++atOnce;
        }
    EXPECT_GE(atOnce, 2);
}

}  // namespace
