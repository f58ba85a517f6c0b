// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "PlayerFixture.h"
#include "midi/EventItems.h"
#include "midi/EventLong.h"
#include "midi/PortConfigs.h"
#include "midi/WaitItems.h"
#include "midi/backend/FluidSynthBackend.h"

namespace {

class MidiOutputs : public TPlayerFixture {
protected:
    MidiOutputs() : TPlayerFixture(3) {}

    // One track on port 0 with a note; the loader gives port 0 its controller state.
    void LoadSimpleSong() {
        TSmfTrackBytes t;
        t.Ev(0, {0x90, 60, 100}).Ev(480, {0x80, 60, 0}).End();
        Load(SmfBytes(480, {t}));
    }
};

TEST_F(MidiOutputs, ConstructionDefaults) {
    TMidiPlayV& m = *Midi;
    EXPECT_EQ(m.Volume(), 128);
    EXPECT_EQ(m.Panpot(), 64);
    EXPECT_EQ(m.PlaySpeed(), 1.0);
    EXPECT_EQ(m.Interval(), 5);
    EXPECT_EQ(m.Timer().Interval(), 5u);
    EXPECT_FALSE(m.Timer().Enabled());
    EXPECT_FALSE(m.Opened());
    EXPECT_FALSE(m.Playing());
    EXPECT_FALSE(m.KaraokeMode());
    EXPECT_EQ(m.DirectVolume(), 0);
    EXPECT_EQ(m.DirectExpression(), 0);
    EXPECT_EQ(m.PortConfigs().Count(), 0);
    EXPECT_EQ(m.Events().Count(), 0);
    EXPECT_EQ(m.Metronome().Channel(), 9);
    EXPECT_EQ(m.Metronome().SoundA().Key(), 34);
    EXPECT_EQ(m.Metronome().SoundB().Key(), 33);
    EXPECT_FALSE(m.Metronome().Enabled());
    ASSERT_EQ(m.Waits().Count(), 5);
    const TMidiEventMode modes[] = {emGSReset, emGSReset, emGMReset, emLcdDot, emLcdStr};
    const int pauses[] = {100, 100, 100, 1, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m.Waits()[i]->FMode, modes[i]) << i;
        EXPECT_EQ(m.Waits()[i]->Wait(), pauses[i]) << i;
    }
    EXPECT_EQ(m.Waits()[0]->Msgs().Count(), 11);
    ASSERT_EQ(m.Devices().Count(), 3);
    EXPECT_EQ(m.Devices()[2]->Name(), "Recorder 2");
}

TEST(MidiDefaultOutputs, TheSynthesizerIsAlwaysListedAndNothingIsOpened) {
    TMidiPlayV m;  // the game's use: the system's back-ends, no device opened
    ASSERT_GE(m.Devices().Count(), 1);
    EXPECT_EQ(m.Devices()[0]->Name(), "Quillmarsh Synth");
    EXPECT_EQ(m.Devices()[0]->Technology(), MOD_SWSYNTH);
    m.SetVolume(m.Volume() + 1);
    EXPECT_EQ(m.Volume(), 129);
    EXPECT_FALSE(m.Opened());
}

TEST_F(MidiOutputs, MasterControlsClampAndSendNothingWithoutOutputs) {
    struct Case { void (TMidiPlayV::*Set)(int); int (TMidiPlayV::*Get)() const; int In, Out; };
    const Case cases[] = {
        {&TMidiPlayV::SetVolume, &TMidiPlayV::Volume, 300, 255},
        {&TMidiPlayV::SetVolume, &TMidiPlayV::Volume, -5, 0},
        {&TMidiPlayV::SetPanpot, &TMidiPlayV::Panpot, 256, 255},
        {&TMidiPlayV::SetDirectVolume, &TMidiPlayV::DirectVolume, 128, 127},
        {&TMidiPlayV::SetDirectExpression, &TMidiPlayV::DirectExpression, 200, 127},
        {&TMidiPlayV::SetDirectExpression, &TMidiPlayV::DirectExpression, -1, 0},
    };
    for (const auto& c : cases) {
        (Midi.get()->*c.Set)(c.In);
        EXPECT_EQ((Midi.get()->*c.Get)(), c.Out) << c.In;
    }
    EXPECT_TRUE(Recorder->Records().empty());
}

TEST_F(MidiOutputs, MasterControlsWriteGainAndModeOnEveryChannel) {
    LoadSimpleSong();
    Midi->SetDirectExpression(200);
    Midi->SetVolume(300);
    for (int ch = 0; ch < 16; ++ch) {
        const auto& c = Midi->PortConfigs()[0]->Channels(ch);
        EXPECT_EQ(c.Controls(11).Gain(), 127);
        EXPECT_EQ(c.Controls(11).Mode(), pmDirect);
        EXPECT_EQ(c.Controls(7).Gain(), 255);
        EXPECT_EQ(c.Controls(7).Mode(), pmRatio);
    }
    Midi->ClearControlChange();
    EXPECT_EQ(Midi->PortConfigs()[0]->Channels(3).Controls(7).Mode(), pmNormal);
    EXPECT_EQ(Midi->PortConfigs()[0]->Channels(3).Controls(7).Gain(), 255) << "gains stay";
}

TEST_F(MidiOutputs, SendControlChangeGoesToEveryChannelInOrder) {
    OpenDevices({0, 1});
    LoadSimpleSong();  // port 0 only: the second output has no controller state
    Recorder->ClearRecords();
    Midi->SetPanpot(32);  // pan mode, G 32: the song's 127 gives 63
    const auto sent = Recorder->Shorts();
    ASSERT_EQ(sent.size(), 16u);
    for (int ch = 0; ch < 16; ++ch) {
        EXPECT_EQ(sent[ch].Device, 0);
        EXPECT_EQ(sent[ch].Status(), 0xB0 + ch);
        EXPECT_EQ(sent[ch].Data1(), 10);
        EXPECT_EQ(sent[ch].Data2(), 63);
    }
}

TEST_F(MidiOutputs, OutCtrlChangeRecordsAndSendsTheEffectiveValue) {
    OpenDevices({0});
    LoadSimpleSong();
    Midi->SetVolume(64);
    Recorder->ClearRecords();
    Midi->OutCtrlChange(0, 0xB3, 7, 100);
    EXPECT_EQ(Midi->PortConfigs()[0]->Channels(3).Controls(7).Value(), 100);
    const auto sent = Recorder->Shorts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Msg, 0x3207B3u) << "100 under a master volume of 64 is 50";
}

TEST_F(MidiOutputs, MasterControlsActOnTheSongsLoadedAfterThem) {
    // Set before a load, a master control still shapes what the new song
    // sends, on its first port and on a port made later.
    struct Case {
        void (TMidiPlayV::*Set)(int);
        int Value;
        int Ctrl;
        int SongValue;
        int Sent;
    };
    const Case cases[] = {
        {&TMidiPlayV::SetVolume, 64, 7, 100, 50},         // ratio
        {&TMidiPlayV::SetPanpot, 32, 10, 127, 63},        // pan mode
        {&TMidiPlayV::SetDirectVolume, 90, 7, 12, 90},    // the master's value itself
        {&TMidiPlayV::SetDirectExpression, 0, 11, 127, 0},
    };
    OpenDevices({0});
    for (const Case& c : cases) {
        Midi->ClearControlChange();
        (Midi.get()->*c.Set)(c.Value);
        LoadSimpleSong();
        LoadSimpleSong();
        Recorder->ClearRecords();
        Midi->OutCtrlChange(0, 0xB3, c.Ctrl, c.SongValue);
        const auto sent = Recorder->Shorts();
        ASSERT_EQ(sent.size(), 1u) << c.Ctrl;
        EXPECT_EQ(sent[0].Data2(), c.Sent) << "controller " << c.Ctrl << " set to " << c.Value;
        Midi->PortConfigs().GrowTo(1);
        const auto& first = Midi->PortConfigs()[0]->Channels(3).Controls(c.Ctrl);
        const auto& later = Midi->PortConfigs()[1]->Channels(15).Controls(c.Ctrl);
        EXPECT_EQ(later.Gain(), c.Value) << "a port made after the load, controller " << c.Ctrl;
        EXPECT_EQ(later.Mode(), first.Mode()) << "a port made after the load, controller " << c.Ctrl;
    }
}

TEST_F(MidiOutputs, OpenWithAnEmptyChoiceOpensNothing) {
    EXPECT_TRUE(Midi->Open());
    EXPECT_TRUE(Midi->Opened());
    EXPECT_EQ(Midi->OutMidiPorts().Count(), 0);
    EXPECT_EQ(Recorder->OpenPorts(), 0);
}

TEST_F(MidiOutputs, OpenWithAFailingMiddleDeviceMovesTheNextOneUp) {
    Recorder->FailOpen(1);
    Midi->PlayDevices().Add(0, false);
    Midi->PlayDevices().Add(1, false);
    Midi->PlayDevices().Add(2, false);
    EXPECT_FALSE(Midi->Open());
    EXPECT_TRUE(Midi->Opened());
    ASSERT_EQ(Midi->OutMidiPorts().Count(), 2);
    Midi->SendShortMsg(1, 9, 0, 60, 100);
    Midi->SendShortMsg(2, 9, 0, 60, 100);  // no output at place 2: dropped
    const auto sent = Recorder->Shorts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Device, 2);
    EXPECT_EQ(sent[0].Msg, 0x643C90u);
}

TEST_F(MidiOutputs, AllNotesOffResetAndClose) {
    OpenDevices({0, 2});
    Midi->AllNotesOff();
    auto sent = Recorder->Shorts();
    // Per channel: sustain, sostenuto and hold 2 up, then all notes off.
    ASSERT_EQ(sent.size(), 2u * 16 * 4);
    EXPECT_EQ(sent[0].Device, 0);
    EXPECT_EQ(sent[0].Msg, 0x40B0u);
    EXPECT_EQ(sent[1].Msg, 0x42B0u);
    EXPECT_EQ(sent[2].Msg, 0x45B0u);
    EXPECT_EQ(sent[3].Msg, 0x7BB0u);
    EXPECT_EQ(sent[63].Msg, 0x7BBFu);
    EXPECT_EQ(sent[64].Device, 2);
    Recorder->ClearRecords();
    EXPECT_TRUE(Midi->Close());
    EXPECT_FALSE(Midi->Opened());
    const auto recs = Recorder->Records();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].Kind, TMidiRecord::rkReset);
    EXPECT_EQ(Recorder->OpenPorts(), 0);
    Midi->SendShortMsg(0, 9, 0, 60, 100);  // closed: nothing is sent
    EXPECT_EQ(Recorder->Records().size(), 2u);
    EXPECT_TRUE(Midi->Open()) << "open and close may be repeated";
    EXPECT_EQ(Recorder->OpenPorts(), 2);
}

TEST_F(MidiOutputs, SystemExclusiveBufferIsFreedByTheNoticeOnTheCreatingThread) {
    OpenDevices({0});
    TSmfTrackBytes t;
    t.Sysex(0, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}).Ev(10, {0x90, 60, 1}).End(10);
    Load(SmfBytes(480, {t}));
    TMidiEventItemLong* reset = nullptr;
    for (auto* e : Midi->Events())
        if (e->Mode() == emGSReset) reset = static_cast<TMidiEventItemLong*>(e);
    ASSERT_NE(reset, nullptr);
    Midi->OutLongMsg(0, reset);
    const auto recs = Recorder->Records();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].Kind, TMidiRecord::rkLong);
    EXPECT_EQ(recs[0].Bytes, (std::vector<uint8_t>{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}));
    EXPECT_EQ(Midi->LongMsgBufCount(), 1);
    int fromOther = -1;
    std::thread([&] { fromOther = Midi->ProcessNotices(); }).join();
    EXPECT_EQ(fromOther, 0) << "only the creating thread handles notices";
    EXPECT_EQ(Midi->LongMsgBufCount(), 1);
    EXPECT_EQ(Midi->ProcessNotices(), 1);
    EXPECT_EQ(Midi->LongMsgBufCount(), 0);
    // A notice for a header that is not in flight is ignored.
    TMidiHdr stray;
    Midi->Handle()->Post(MM_MOM_DONE, 0, reinterpret_cast<uintptr_t>(&stray));
    EXPECT_EQ(Midi->ProcessNotices(), 1);
}

TEST_F(MidiOutputs, DestroyWithOpenedOutputsFreesEverything) {
    OpenDevices({0, 1});
    Midi.reset();
    EXPECT_EQ(Recorder->OpenPorts(), 0);
}

TEST(MidiDeviceNames, AreCutAtACharacterBoundary) {
    class TNamed final : public TMidiOutBackend {
    public:
        std::vector<TMidiDeviceCaps> Enumerate() override {
            std::vector<TMidiDeviceCaps> out(3);
            out[0].Name = std::string(31, 'a') + "\xC3\xA9" + "xyz";  // the 32nd character is two bytes
            for (int i = 0; i < 40; ++i) out[1].Name += "\xE3\x81\x82";  // forty three-byte characters
            out[2].Name = "Short";
            return out;
        }
        std::unique_ptr<TMidiOutPort> Open(int) override { return nullptr; }
    };
    TMidiDevices devices({std::make_shared<TNamed>()});
    ASSERT_EQ(devices.Count(), 3);
    EXPECT_EQ(devices[0]->Name(), std::string(31, 'a') + "\xC3\xA9");
    EXPECT_EQ(devices[1]->Name().size(), 32u * 3);
    EXPECT_EQ(devices[2]->Name(), "Short");
}

TEST(FluidSynthBackend, RendersANoteAndAllNotesOffSilencesIt) {
    TFluidSynthOptions opt;
    opt.Audio = false;
    TFluidSynthBackend backend(opt);
    ASSERT_EQ(backend.Enumerate().size(), 1u);
    auto port = backend.Open(0);
    ASSERT_NE(port, nullptr);
    auto& synth = static_cast<TFluidSynthPort&>(*port);
    EXPECT_FALSE(synth.HasAudio());
    std::vector<int16_t> buf(2 * 4410);
    auto peak = [&] {
        EXPECT_TRUE(synth.RenderS16(4410, buf.data()));
        int p = 0;
        for (int16_t s : buf) p = std::max(p, std::abs(static_cast<int>(s)));
        return p;
    };
    EXPECT_LT(peak(), 10) << "silent before any note (dither only)";
    port->ShortMsg(0x000000C0);  // program 0 on channel 0
    port->ShortMsg(0x007F3C90);  // note 60, velocity 127
    EXPECT_GT(peak(), 500);
    port->ShortMsg(0x00007BB0);  // all notes off
    for (int i = 0; i < 30; ++i) peak();  // three seconds of release
    EXPECT_LT(peak(), 10);
    port->LongMsg(std::vector<uint8_t>{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}.data(), 6);  // GM on: accepted
    port->ShortMsg(0x007F3C90);
    EXPECT_GT(peak(), 500);
    port->Reset();
    for (int i = 0; i < 30; ++i) peak();
    EXPECT_LT(peak(), 10);
}

// A sustaining sound held by each pedal on two channels, its key released:
// the reset ends it, and afterwards the pedals are up.
TEST(FluidSynthBackend, ResetReleasesThePedalsAndSilencesEveryChannel) {
    TFluidSynthOptions opt;
    opt.Audio = false;
    TFluidSynthBackend backend(opt);
    auto port = backend.Open(0);
    ASSERT_NE(port, nullptr);
    auto& synth = static_cast<TFluidSynthPort&>(*port);
    std::vector<int16_t> buf(2 * 4410);
    auto peak = [&] {
        EXPECT_TRUE(synth.RenderS16(4410, buf.data()));
        int p = 0;
        for (int16_t s : buf) p = std::max(p, std::abs(static_cast<int>(s)));
        return p;
    };
    auto silentAfterRelease = [&] {
        for (int i = 0; i < 30; ++i) peak();  // three seconds of release
        return peak() < 10;
    };
    for (const int pedal : {64, 66}) {
        for (const uint32_t ch : {0u, 5u}) {
            port->ShortMsg(0xC0 | ch | (19u << 8));                    // church organ: sounds while held
            if (pedal == 66) port->ShortMsg(0x7F3C90 | ch);             // sostenuto holds the keys already down
            port->ShortMsg(0xB0 | ch | (uint32_t(pedal) << 8) | (127u << 16));
            port->ShortMsg(0x7F3C90 | ch);
            port->ShortMsg(0x003C80 | ch);
        }
        EXPECT_FALSE(silentAfterRelease()) << pedal << ": the pedal holds the notes";
        port->Reset();
        EXPECT_TRUE(silentAfterRelease()) << pedal;
        port->ShortMsg(0x7F3C90);
        port->ShortMsg(0x003C80);
        EXPECT_TRUE(silentAfterRelease()) << pedal << ": the pedal is up after the reset";
    }
}

TEST(FluidSynthBackend, ARenderedSynthesizerSoundsEachMessageFromTheBlockNearestItsDueFrame) {
    TFluidSynthOptions opt;
    opt.Audio = false;
    opt.Effects = false;
    TFluidSynthBackend backend(opt);
    constexpr int64_t Origin = 1'000'000;  // any clock reading
    // The synthesizer's blocks count from its first frame: a fresh one per case.
    auto start = [&] {
        auto port = backend.Open(0);
        if (port) static_cast<TFluidSynthPort&>(*port).SetRenderOrigin(Origin);
        return port;
    };
    auto render = [](TMidiOutPort& Port) {
        std::vector<int16_t> buf(2 * 8000);
        EXPECT_TRUE(static_cast<TFluidSynthPort&>(Port).RenderS16(8000, buf.data()));
        return buf;
    };
    // Due on a block's first frame, a frame before the middle of a block, and the middle itself
    // (which goes to the next block). A square lead rises out of the dither (one step) within
    // half a block of the block's first frame.
    struct Case { int64_t DueFrame; int64_t Block; };
    for (const Case c : {Case{6400, 6400}, Case{6431, 6400}, Case{6432, 6464}}) {
        SCOPED_TRACE(c.DueFrame);
        auto port = start();
        ASSERT_NE(port, nullptr);
        port->ShortMsg(0x005000C0);  // program 80 on channel 0, at once
        port->ShortMsgAt(0x007F3C90, Origin + (c.DueFrame * 1000000 + 44099) / 44100);  // the frame's first microsecond
        const auto buf = render(*port);
        int64_t onset = -1;
        for (size_t i = 0; i < buf.size() && onset < 0; ++i)
            if (std::abs(buf[i]) > 1) onset = static_cast<int64_t>(i / 2);
        EXPECT_GE(onset, c.Block);
        EXPECT_LT(onset, c.Block + TFluidSynthPort::BlockFrames / 2);
    }
    // A reset drops what still waits for its time.
    auto port = start();
    ASSERT_NE(port, nullptr);
    port->ShortMsgAt(0x007F3C90, Origin + 50000);
    port->Reset();
    int peak = 0;
    for (int16_t v : render(*port)) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_LE(peak, 1) << "dither only";
}

// The same on a sound device (here the test asks for the blocks, on pace, as
// a device's thread would): a message sent while the device plays sounds at
// its frame, a fixed latency after its due time; without scheduling, from the
// next block the device asks for.
TEST(FluidSynthBackend, OnASoundDeviceEachMessageSoundsFromTheBlockNearestItsDueFrame) {
    constexpr double Rate = 44100.0;
    constexpr int DeviceFrames = 512;
    constexpr int64_t T0 = 1'000'000;  // the clock at the device's first call
    struct Case { bool Scheduled; int64_t DueFrame; int64_t Block; };
    const Case cases[] = {
        {true, 6400, 6400}, {true, 6431, 6400}, {true, 6432, 6464},
        {true, 1000, 4096},   // already played when sent: at once
        {false, 6400, 4096},  // at once, from the next block
    };
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.Scheduled << " " << c.DueFrame);
        TFluidSynthOptions opt;
        opt.OwnDevice = true;
        opt.ScheduleLive = c.Scheduled;
        opt.Effects = false;
        opt.StepSlackUs = 5000;
        TFluidSynthBackend backend(opt);
        auto port = backend.Open(0);
        ASSERT_NE(port, nullptr);
        auto& synth = static_cast<TFluidSynthPort&>(*port);
        EXPECT_FALSE(synth.HasAudio());
        EXPECT_EQ(synth.SchedulesLive(), c.Scheduled);
        // The first call puts frame 0 at its clock minus the step's slack and one device block.
        const int64_t frame0Us = T0 - 5000 - std::llround(DeviceFrames * 1e6 / Rate);
        std::vector<float> left, l(DeviceFrames), r(DeviceFrames);
        auto call = [&] {
            const int64_t now = T0 + std::llround(left.size() * 1e6 / Rate);
            ASSERT_TRUE(synth.RenderDeviceBlock(DeviceFrames, l.data(), r.data(), now));
            left.insert(left.end(), l.begin(), l.end());
        };
        port->ShortMsg(0x005000C0);  // program 80 on channel 0, at once
        while (left.size() < 4096) call();
        port->ShortMsgAt(0x007F3C90, frame0Us + (c.DueFrame * 1000000 + 44099) / 44100);  // the frame's first microsecond
        while (left.size() < 8192) call();
        int64_t onset = -1;
        for (size_t i = 0; i < left.size() && onset < 0; ++i)
            if (std::fabs(left[i]) > 1e-4f) onset = static_cast<int64_t>(i);
        EXPECT_GE(onset, c.Block);
        EXPECT_LT(onset, c.Block + TFluidSynthPort::BlockFrames / 2);
        EXPECT_EQ(synth.LateMessages(), c.Scheduled && c.DueFrame < 4096 ? 1 : 0);
        // A reset drops what waits and silences at once.
        port->ShortMsgAt(0x007F3C90, frame0Us + std::llround((left.size() + 2000) * 1e6 / Rate));
        port->Reset();
        for (int i = 0; i < 80; ++i) call();  // the release
        float peak = 0;
        for (float v : l) peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, 1e-4f);
    }
}

}  // namespace

#include <filesystem>

#include "midi/backend/AlsaSeqBackend.h"

namespace {

TEST(AlsaSeqBackend, WithoutASequencerListsNothingAndOpensNothing) {
    if (std::filesystem::exists("/dev/snd/seq")) GTEST_SKIP() << "this machine has an ALSA sequencer";
    TAlsaSeqBackend backend;
    EXPECT_TRUE(backend.Enumerate().empty());
    EXPECT_EQ(backend.Open(0), nullptr);
}

}  // namespace
