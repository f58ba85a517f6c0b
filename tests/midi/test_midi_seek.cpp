// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>

#include "PlayerFixture.h"
#include "midi/EventItems.h"
#include "midi/EventLong.h"

namespace {

class MidiSeek : public TPlayerFixture {
protected:
    MidiSeek() : TPlayerFixture(1) {}

    // The keys of the note-ons sent so far, in order.
    std::vector<int> Keys() const {
        std::vector<int> out;
        for (const auto& r : Sent(0x9)) out.push_back(r.Data1());
        return out;
    }
    // The values of controller 1 sent so far, in order.
    std::vector<int> Modulations() const {
        std::vector<int> out;
        for (const auto& r : Sent(0xB))
            if (r.Data1() == 1) out.push_back(r.Data2());
        return out;
    }
    // Ten measures of 4/4 at division 100 (2 s each); exactly on the first beat
    // of measure m, controller 1 := m and a note 60+m, ended on the next beat.
    void LoadMeasures() {
        TSmfTrackBytes t;
        t.TimeSig(0, 4, 2);
        uint32_t last = 0;
        for (int m = 0; m < 10; ++m) {
            const uint32_t tick = 400 * m;
            t.Ev(tick - last, {0xB0, 1, m}).Ev(0, {0x90, 60 + m, 100}).Ev(100, {0x80, 60 + m, 0});
            last = tick + 100;
        }
        t.End(4000 - last);
        Load(SmfBytes(100, {t}));
    }
};

TEST_F(MidiSeek, PlayMsIsClampedToTheSong) {
    TSmfTrackBytes t;
    t.Ev(0, {0x90, 60, 100}).Ev(200, {0x80, 60, 0}).End(100);  // last event at 1500 ms
    Load(SmfBytes(100, {t}));
    Midi->SetPlayMs(-5);
    EXPECT_EQ(Midi->PlayMs(), 0);
    EXPECT_EQ(Midi->PlayIndex(), 0);
    Midi->SetPlayMs(99999);
    EXPECT_EQ(Midi->PlayMs(), 1500);
    EXPECT_EQ(Midi->PlayIndex(), Midi->Events().Count() - 1);
    EXPECT_EQ(Midi->PlayDelta(), 300);
}

TEST_F(MidiSeek, PlayMsFindsTheNextEventAndPlaySettingKeepsThePosition) {
    TSmfTrackBytes t;  // tempo 600000 at division 100: 6 ms a tick, beats at 0, 600, 1200 ...
    t.Tempo(0, 600000).Ev(150, {0x90, 60, 100}).Ev(50, {0x80, 60, 0}).End(200);
    OpenDevices({0});
    Load(SmfBytes(100, {t}));
    Midi->SetPlayMs(1000);
    EXPECT_EQ(Midi->PlayMs(), 1000);
    ASSERT_GE(Midi->PlayIndex(), 0);
    EXPECT_EQ(Midi->Events()[Midi->PlayIndex()]->Ms(), 1200);
    EXPECT_TRUE(Midi->PlaySetting(false));
    EXPECT_EQ(Midi->PlayMs(), 1000) << "playing on starts at the position asked for, not at the last replayed event";
    EXPECT_TRUE(Sent(0x9).empty()) << "notes are not re-sent";
}

TEST_F(MidiSeek, PlayVibrantMovesToMeasureAndBeat) {
    TSmfTrackBytes t;
    t.TimeSig(0, 4, 2).Ev(4800, {0x90, 60, 100}).End();
    Load(SmfBytes(480, {t}));
    struct Case { int Measure, Beat, Tick; };
    for (const Case c : {Case{2, 0, 3840}, Case{1, 7, 3360}, Case{0, 0, 0}, Case{1, 2, 2880}}) {
        EXPECT_TRUE(Midi->PlayVibrant(c.Measure, c.Beat));
        EXPECT_EQ(Midi->PlayDelta(), c.Tick) << c.Measure << ":" << c.Beat;
        EXPECT_EQ(Midi->PlayMs(), Midi->TickToTime(c.Tick));
        ASSERT_NE(Midi->Vibrant(), nullptr);
    }
    // A measure after the song leaves a valid position at its end.
    EXPECT_TRUE(Midi->PlayVibrant(99, 0));
    EXPECT_EQ(Midi->PlayIndex(), Midi->Events().Count() - 1);
}

TEST_F(MidiSeek, PlaySettingExModeSendsOnlyTheChangedState) {
    TSmfTrackBytes t;
    t.Tempo(0, 500000).Ev(0, {0xC0, 5}).Ev(0, {0xB0, 7, 90}).Ev(0, {0x90, 60, 100}).Ev(100, {0x80, 60, 0}).End(300);
    OpenDevices({0});
    Load(SmfBytes(100, {t}));
    struct Case { int Volume; int Sent7; };
    for (const Case c : {Case{-1, 90}, Case{64, 45}}) {
        Load(SmfBytes(100, {t}));  // the model holds the song's start again
        if (c.Volume >= 0) Midi->SetVolume(c.Volume);
        Recorder->ClearRecords();
        int notices = 0;
        Midi->OnTempo() = [&](TMidiPlayV*, double) { ++notices; };
        Midi->SetPlayMs(1000);
        EXPECT_TRUE(Midi->PlaySetting(true));
        const auto sent = Recorder->Shorts();
        constexpr size_t off = 16 * 4;  // pedals up and all notes off on every channel
        ASSERT_EQ(sent.size(), off + 4u) << c.Volume;
        for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(sent[4 * ch + 3].Msg, 0x7BB0u + ch) << "all notes off first";
        EXPECT_EQ(sent[off].Msg, 0x0000B0u);
        EXPECT_EQ(sent[off + 1].Msg, 0x0020B0u);
        EXPECT_EQ(sent[off + 2].Msg, 0x0005C0u);
        EXPECT_EQ(sent[off + 3].Msg, 0x0007B0u | (c.Sent7 << 16));
        EXPECT_EQ(notices, 0);
    }
}

TEST_F(MidiSeek, PlaySettingResendsEventsAndSleepsForPauses) {
    TSmfTrackBytes t;
    t.Tempo(0, 500000)
        .Sysex(0, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})
        .Ev(10, {0xB0, 7, 90})
        .Ev(0, {0x90, 60, 100})
        .Tempo(10, 400000)
        .Ev(100, {0x80, 60, 0})
        .End(100);
    OpenDevices({0});
    Load(SmfBytes(100, {t}));
    int tempos = 0;
    Midi->OnTempo() = [&](TMidiPlayV*, double) { ++tempos; };
    Midi->SetPlayMs(400);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(Midi->PlaySetting(false));
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(100)) << "the reset gets its time";
    EXPECT_EQ(tempos, 2);
    ASSERT_EQ(Recorder->Records().size(), 64u + 2u);
    EXPECT_EQ(Recorder->Records()[64].Kind, TMidiRecord::rkLong);
    EXPECT_EQ(Recorder->Records()[65].Msg, 0x5A07B0u);
    EXPECT_TRUE(Sent(0x9).empty());
}

TEST_F(MidiSeek, BackwardReplaysFromTheStartAndForwardFromWherePlayStopped) {
    TSmfTrackBytes t;
    t.Ev(0, {0xB0, 1, 10}).Ev(100, {0xB0, 1, 20}).Ev(100, {0xB0, 1, 30}).Ev(100, {0xB0, 1, 40}).End(100);
    OpenDevices({0});
    Load(SmfBytes(100, {t}));  // controller 1 := 10, 20, 30, 40 at 0, 500, 1000, 1500 ms
    auto values = [&] {
        std::vector<int> v;
        for (const auto& r : Sent(0xB))
            if (r.Data1() == 1) v.push_back(r.Data2());
        return v;
    };
    PlayFor(700);  // plays the values 10 and 20
    Midi->Stop();
    ASSERT_EQ(values(), (std::vector<int>{10, 20}));
    Recorder->ClearRecords();
    Midi->SetPlayMs(1200);
    Midi->PlaySetting(false);
    EXPECT_EQ(values(), (std::vector<int>{30})) << "forward: only the stretch after the last played event";
    Recorder->ClearRecords();
    Midi->SetPlayMs(300);  // before the event where play stopped (1000 ms)
    Midi->PlaySetting(false);
    EXPECT_EQ(values(), (std::vector<int>{10})) << "backward: from the first event";
}

// The loop end's downbeat is not played before the jump, and the target's
// downbeat is played once each time round.
TEST_F(MidiSeek, LoopOnceThenPlayOn) {
    OpenDevices({0});
    LoadMeasures();
    Midi->LoopAdd(4, 0, 2, 0, false);
    PlayFor(25000);
    const std::vector<int> order = {0, 1, 2, 3, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<int> keys;
    for (int m : order) keys.push_back(60 + m);
    EXPECT_EQ(Keys(), keys);
    EXPECT_EQ(Modulations(), order);
    EXPECT_EQ(Sent(0x8).size(), order.size()) << "every note played is ended by its own note-off";
    EXPECT_FALSE(Midi->Playing());
}

TEST_F(MidiSeek, MeasureSeekPlaysTheDownbeatOnce) {
    OpenDevices({0});
    LoadMeasures();
    for (const bool exMode : {false, true}) {
        Recorder->ClearRecords();
        ASSERT_TRUE(Midi->PlayVibrant(3, 0));
        EXPECT_EQ(Midi->PlayMs(), 6000);
        ASSERT_TRUE(Midi->PlaySetting(exMode));
        EXPECT_EQ(Midi->PlayMs(), 6000) << "the position is the downbeat asked for, not the beat before";
        // The downbeat's note goes out as soon as the play clock runs (Play's
        // first step starts it; the next plays what stands on it), not half a beat later.
        ASSERT_TRUE(Midi->Play());
        Driver.Step(5);
        Driver.Step(5);
        EXPECT_EQ(Keys(), (std::vector<int>{63})) << exMode;
        Driver.Run(3980);  // to just before measure 5
        Midi->Stop();
        const std::vector<int> keys = {63, 64};
        EXPECT_EQ(Keys(), keys) << exMode;
        // The seek brings controller 1 to 2 (in one message or as the replayed
        // stretch); then the downbeat's own value is played once.
        const auto mods = Modulations();
        ASSERT_GE(mods.size(), 3u) << exMode;
        EXPECT_EQ(mods[mods.size() - 3], 2) << exMode;
        EXPECT_EQ(std::vector<int>(mods.end() - 2, mods.end()), (std::vector<int>{3, 4})) << exMode;
        Midi->SetPlayMs(0);
        Midi->PlaySetting(true);
    }
}

// A loop of one 2 s measure taken 99 times, at a period that does not divide
// it: the time each jump overshoots the loop end is carried to the target.
TEST_F(MidiSeek, RepeatedLoopsDoNotDrift) {
    OpenDevices({0});
    LoadMeasures();
    for (int i = 0; i < 99; ++i) Midi->LoopAdd(1, 0, 0, 0, false);
    Midi->SetInterval(7);
    const uint32_t start = Driver.Clock();
    PlayFor(202000);
    const auto on = Sent(0x9);
    ASSERT_GE(on.size(), 101u);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(on[i].Data1(), 60) << i;
    ASSERT_EQ(on[100].Data1(), 61);
    // Play's first step (7 ms on) starts the clock; measure 1 begins after
    // 100 rounds of 2000 ms and its note goes with the next step.
    const uint32_t at = on[100].Time - start - 7;
    EXPECT_GT(at, 200000u);
    EXPECT_LE(at, 200007u);
}

TEST_F(MidiSeek, LoopWithResetRepeatsForEver) {
    OpenDevices({0});
    LoadMeasures();
    Midi->LoopAdd(4, 0, 2, 0, true);
    PlayFor(30000);
    const auto keys = Keys();
    ASSERT_GE(keys.size(), 12u);
    EXPECT_EQ(std::vector<int>(keys.begin(), keys.begin() + 12),
              (std::vector<int>{60, 61, 62, 63, 62, 63, 62, 63, 62, 63, 62, 63}));
    EXPECT_TRUE(Midi->Playing());
    // Every jump turns the sounding notes off.
    int offs = 0;
    for (const auto& r : Sent(0xB)) offs += r.Data1() == 123;
    EXPECT_GE(offs, 16 * 5);
}

TEST_F(MidiSeek, TwoLoopsTheSecondResetting) {
    OpenDevices({0});
    LoadMeasures();
    Midi->LoopAdd(4, 0, 2, 0, false);
    Midi->LoopAdd(8, 0, 0, 0, true);
    PlayFor(45000);  // a round is 20 s
    const auto keys = Keys();
    const std::vector<int> round = {60, 61, 62, 63, 62, 63, 64, 65, 66, 67};
    ASSERT_GE(keys.size(), 20u);
    EXPECT_EQ(std::vector<int>(keys.begin(), keys.begin() + 10), round);
    EXPECT_EQ(std::vector<int>(keys.begin() + 10, keys.begin() + 20), round);
}

TEST_F(MidiSeek, LoopToAMissingMeasureIsUsedUpWithoutAJump) {
    OpenDevices({0});
    LoadMeasures();
    Midi->LoopAdd(2, 0, 50, 0, false);
    ASSERT_EQ(Midi->Loops().Count(), 1);
    EXPECT_EQ(Midi->Loops()[0]->ToIndex(), -1);
    PlayFor(25000);
    EXPECT_EQ(Keys(), (std::vector<int>{60, 61, 62, 63, 64, 65, 66, 67, 68, 69}));
}

// What a sound module makes of the messages sent on channel 0.
struct TModuleState {
    std::map<int, int> Controls;
    int Program = 0, ProgramBank = 0, Bank = 0, BendRange = 2;
    int RpnMsb = 127, RpnLsb = 127;
    bool LocalOff = false;
    int Resets = 0;  // "reset all controllers" received

    void Apply(const TMidiRecord& r) {
        if ((r.Status() & 0x0F) != 0) return;
        const int v = r.Data2();
        if ((r.Status() >> 4) == 0xC) {
            Program = r.Data1();
            ProgramBank = Bank;
            return;
        }
        if ((r.Status() >> 4) != 0xB) return;
        switch (r.Data1()) {
            case 0: Bank = v; break;
            case 101: RpnMsb = v; break;
            case 100: RpnLsb = v; break;
            case 6: if (RpnMsb == 0 && RpnLsb == 0) BendRange = v; break;
            case 121: ++Resets; Controls[1] = 0; Controls[11] = 127; Controls[64] = 0; RpnMsb = RpnLsb = 127; break;
            case 122: LocalOff = v == 0; break;
            default: Controls[r.Data1()] = v; break;
        }
    }
};

// The module's state after a seek, in both chase modes, for the things a
// song sets and a seek must bring back (ticks at division 100: 5 ms each).
TEST_F(MidiSeek, SeekBringsTheModuleToTheSongsState) {
    struct Case {
        const char* Name;
        std::function<void(TSmfTrackBytes&)> Song;
        uint32_t PlayedTo;  // 0: not played before the seek
        int SeekTo;
        std::function<void(const TModuleState&)> Check;
    };
    const Case cases[] = {
        {"a song's reset of all controllers and local control off are not resent",
         [](TSmfTrackBytes& t) {
             t.Ev(0, {0xB0, 1, 64}).Ev(0, {0xB0, 11, 90}).Ev(0, {0xB0, 64, 127}).Ev(10, {0xB0, 121, 0});
             t.Ev(10, {0xB0, 11, 80}).Ev(10, {0xB0, 122, 0});
         },
         0, 1000,
         [](const TModuleState& m) {
             EXPECT_EQ(m.Resets, 0);
             EXPECT_FALSE(m.LocalOff);
             EXPECT_EQ(m.Controls.at(1), 0) << "reset by the song";
             EXPECT_EQ(m.Controls.at(11), 80);
             EXPECT_EQ(m.Controls.at(64), 0);
         }},
        {"bank select goes with the program it was chosen for",
         [](TSmfTrackBytes& t) { t.Ev(0, {0xB0, 0, 1}).Ev(0, {0xC0, 5}).Ev(50, {0xB0, 0, 2}); }, 0, 1000,
         [](const TModuleState& m) {
             EXPECT_EQ(m.Program, 5);
             EXPECT_EQ(m.ProgramBank, 1);
             EXPECT_EQ(m.Bank, 2) << "the later select waits for the next program change";
         }},
        {"a widened bend range is brought forward",
         [](TSmfTrackBytes& t) {
             t.Ev(200, {0xB0, 101, 0}).Ev(0, {0xB0, 100, 0}).Ev(0, {0xB0, 6, 12}).Ev(0, {0xB0, 38, 0});
             t.Ev(0, {0xB0, 101, 127}).Ev(0, {0xB0, 100, 127});
         },
         0, 1500,
         [](const TModuleState& m) {
             EXPECT_EQ(m.BendRange, 12);
             EXPECT_EQ(m.RpnMsb, 127) << "no parameter is left selected";
             EXPECT_EQ(m.RpnLsb, 127);
         }},
        {"a bend range widened later goes back on a seek backward",
         [](TSmfTrackBytes& t) {
             t.Ev(200, {0xB0, 101, 0}).Ev(0, {0xB0, 100, 0}).Ev(0, {0xB0, 6, 12}).Ev(0, {0xB0, 38, 0});
             t.Ev(0, {0xB0, 101, 127}).Ev(0, {0xB0, 100, 127});
         },
         1500, 500,
         [](const TModuleState& m) {
             EXPECT_EQ(m.BendRange, 2);
             EXPECT_EQ(m.RpnMsb, 127);
         }},
        {"a controller the song sets only later does not stay after a seek backward",
         [](TSmfTrackBytes& t) { t.Ev(0, {0xB0, 1, 20}).Ev(300, {0xB0, 7, 90}).Ev(0, {0xB0, 1, 30}); }, 2000, 500,
         [](const TModuleState& m) {
             EXPECT_EQ(m.Controls.at(7), 100);
             EXPECT_EQ(m.Controls.at(1), 20);
         }},
        {"a pedal held at the new position is held again after the seek's notes off",
         [](TSmfTrackBytes& t) { t.Ev(0, {0xB0, 64, 127}); }, 0, 1000,
         [](const TModuleState& m) { EXPECT_EQ(m.Controls.at(64), 127); }},
    };
    OpenDevices({0});
    for (const Case& c : cases)
        for (const bool exMode : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (exMode ? " (model and differences)" : " (replay)"));
            TSmfTrackBytes t;
            c.Song(t);
            t.End(600);
            Load(SmfBytes(100, {t}));
            Recorder->ClearRecords();
            if (c.PlayedTo) {
                PlayFor(c.PlayedTo);
                Midi->Stop();
            }
            Midi->SetPlayMs(c.SeekTo);
            ASSERT_TRUE(Midi->PlaySetting(exMode));
            TModuleState module;
            for (const auto& r : Recorder->Shorts()) module.Apply(r);
            c.Check(module);
        }
}

}  // namespace
