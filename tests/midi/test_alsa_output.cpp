// SPDX-License-Identifier: MIT
// The ALSA output: one client, messages on a queue stamped with their due
// time, send errors reported. Gated by a stand-in for the kernel's sequencer
// that delivers the queued messages on a clock of its own while the player's
// thread stalls; the same checks run on the kernel's sequencer where there is one.
#include <gtest/gtest.h>

#include <alsa/asoundlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "PlayerFixture.h"
#include "midi/EventItems.h"
#include "midi/MMTimerDriver.h"
#include "midi/backend/AlsaSeqBackend.h"
#include "midi/backend/AlsaSeqCalls.h"

namespace {

// A message as it reached the device: when (on the back-end's clock, µs) and its bytes.
struct TArrival {
    int64_t Us;
    std::vector<uint8_t> Bytes;
    bool NoteOn() const { return Bytes.size() == 3 && (Bytes[0] >> 4) == 9 && Bytes[2] > 0; }
    bool NotesOff() const { return Bytes.size() == 3 && (Bytes[0] >> 4) == 0xB && Bytes[1] == 123; }
};

// The kernel's sequencer as far as the back-end sees it: one client with one
// queue; a queued message arrives when the queue's clock reaches its stamp,
// or when it is sent if that is later.
class TStandInSeq final : public TAlsaSeqCalls {
public:
    explicit TStandInSeq(std::function<int64_t()> Now) : FNow(std::move(Now)) {}

    int Open(const char*) override { return ++Clients, 0; }
    std::vector<TDestination> Destinations() override { return {{20, 0, "Synth A", true, 64}, {21, 0, "Port B", false, 0}}; }
    int CreatePort(const char*, int, int) override { return ++Ports; }
    void DeletePort(int) override {}
    int Send(int Port, const uint8_t* Bytes, size_t Len, int64_t QueueUs) override {
        if (FailWith) return FailWith;
        const int64_t now = FNow();
        FQueued.push_back({Port, TArrival{QueueUs < 0 ? now : std::max(QueueUs, now), {Bytes, Bytes + Len}}});
        std::stable_sort(FQueued.begin(), FQueued.end(), [](const auto& a, const auto& b) { return a.second.Us < b.second.Us; });
        return 0;
    }
    int DropQueued(int) override {
        DeliverDue();  // what is due has reached the device already
        FQueued.clear();
        return 0;
    }
    int64_t QueueUs() override { return FNow(); }
    std::string ErrorText(int Error) override { return std::strerror(-Error); }

    // The queue's clock has run on: what fell due arrives.
    void DeliverDue() {
        const int64_t now = FNow();
        while (!FQueued.empty() && FQueued.front().second.Us <= now) {
            Arrived.push_back(FQueued.front().second);
            FQueued.erase(FQueued.begin());
        }
    }

    int Clients = 0;
    int Ports = 0;
    int FailWith = 0;
    std::vector<TArrival> Arrived;

private:
    std::function<int64_t()> FNow;
    std::vector<std::pair<int, TArrival>> FQueued;
};

// Eight notes 50 ms apart from tick 0 (division 480 at 120 bpm: 48 ticks a
// note), each 25 ms long; the song ends at 1 s.
std::vector<uint8_t> EightNotes() {
    TSmfTrackBytes t;
    t.Tempo(0, 500000);
    for (int i = 0; i < 8; ++i) t.Ev(i == 0 ? 0 : 24, {0x90, 60 + i, 100}).Ev(24, {0x80, 60 + i, 0});
    t.End(960 - 8 * 48);
    return SmfBytes(480, {t}, 0);
}

class AlsaOutputStandIn : public testing::Test {
protected:
    AlsaOutputStandIn()
        : Seq(std::make_shared<TStandInSeq>([this] { return Driver.ClockUs(); })),
          Backend(std::make_shared<TAlsaSeqBackend>(Seq, [this] { return Driver.ClockUs(); })) {
        TMidiPlayVSetup setup;
        setup.Backends = {Backend};
        setup.TimerDriver = &Driver;
        Midi = std::make_unique<TMidiPlayV>(setup);
        Midi->OnError() = [this](TMidiPlayV*, const std::string& M) { Errors.push_back(M); };
    }
    void Load(const std::vector<uint8_t>& Bytes) {
        const std::string path = WriteTempFile(Bytes, "alsa_song.mid");
        ASSERT_TRUE(Midi->LoadFromFile(path));
        std::remove(path.c_str());
        Midi->PlayDevices().Add(0, false);
        ASSERT_TRUE(Midi->Open());
    }
    // Starts playing; the first step starts the play clock. Returns its time.
    int64_t Start() {
        EXPECT_TRUE(Midi->Play());
        Driver.Step(5);
        Seq->DeliverDue();
        return Driver.ClockUs();
    }
    // Steps of Lap ms (a lap longer than the period is the player's thread stalling).
    void Steps(int Count, uint32_t Lap) {
        for (int i = 0; i < Count; ++i) {
            Driver.Step(Lap);
            Seq->DeliverDue();
        }
    }
    std::vector<TArrival> NoteOns() const {
        std::vector<TArrival> out;
        for (const auto& a : Seq->Arrived)
            if (a.NoteOn()) out.push_back(a);
        return out;
    }

    TManualTimerDriver Driver;
    std::shared_ptr<TStandInSeq> Seq;
    std::shared_ptr<TAlsaSeqBackend> Backend;
    std::unique_ptr<TMidiPlayV> Midi;
    std::vector<std::string> Errors;
};

TEST_F(AlsaOutputStandIn, OneClientHoldsEveryPort) {
    Load(EightNotes());
    Midi->PlayDevices().Add(1, false);
    ASSERT_TRUE(Midi->Open());
    EXPECT_EQ(Seq->Clients, 1);
    EXPECT_EQ(Seq->Ports, 3) << "a port for each device at each Open";
}

// The player's thread stalls for 25 ms at a time (one step every 25 ms): every
// note still arrives exactly at its due time, a fixed lead after it.
TEST_F(AlsaOutputStandIn, QueuedMessagesArriveOnTimeWhileThePlayerStalls) {
    Load(EightNotes());
    const int64_t origin = Start();
    Steps(20, 25);
    const auto on = NoteOns();
    ASSERT_EQ(on.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(on[i].Bytes[1], 60 + i);
        EXPECT_EQ(on[i].Us, origin + i * 50000 + TAlsaSeqBackend::AheadUs) << "note " << i;
    }
}

// What waits on the queue when the player stops, seeks or jumps never sounds
// after it: Stop drops it, a seek starts from a stop, and a loop jump turns the
// notes off at the jump's own time, before the loop's start sounds.
TEST_F(AlsaOutputStandIn, StopSeekAndLoopJumpClearWhatWasQueuedAhead) {
    Load(EightNotes());
    const int64_t origin = Start();
    Steps(4, 25);  // notes 0 and 1 due at 0 and 50 ms have arrived; note 2 (100 ms) waits
    ASSERT_EQ(NoteOns().size(), 2u);
    Midi->Stop();
    Steps(10, 5);
    EXPECT_EQ(NoteOns().size(), 2u) << "the note queued before Stop never arrives";
    ASSERT_FALSE(Seq->Arrived.empty());
    EXPECT_TRUE(Seq->Arrived.back().NotesOff());

    // A seek to the sixth note: it sounds first, at once on the new clock.
    Seq->Arrived.clear();
    Midi->SetPlayMs(250);
    ASSERT_TRUE(Midi->PlaySetting(false));
    const int64_t restart = Start();
    Steps(8, 5);
    auto on = NoteOns();
    ASSERT_FALSE(on.empty());
    EXPECT_EQ(on[0].Bytes[1], 65);
    EXPECT_EQ(on[0].Us, restart + TAlsaSeqBackend::AheadUs);
    Midi->Stop();

    // A loop from the fourth note (150 ms) back to the second (50 ms), for ever.
    Seq->Arrived.clear();
    Midi->SetPlayMs(0);
    Midi->PlaySetting(true);
    Midi->LoopAddTicks(144, 48, true);
    const int64_t again = Start();
    Steps(8, 25);  // 200 ms: one jump at 150 ms
    int64_t jumpUs = -1;
    for (const auto& a : Seq->Arrived)
        if (a.NotesOff() && a.Us > again + TAlsaSeqBackend::AheadUs) {
            jumpUs = a.Us;
            break;
        }
    EXPECT_EQ(jumpUs, again + 150000 + TAlsaSeqBackend::AheadUs) << "the jump's notes-off at the loop end's time";
    for (const auto& a : NoteOns()) {
        if (a.Us < jumpUs) {
            EXPECT_LT(a.Bytes[1], 63) << "before the jump: notes 0 to 2";
        } else {
            EXPECT_EQ(a.Bytes[1], a.Us == jumpUs ? 61 : 62) << "after it: the loop's start again";
        }
    }
    (void)origin;
}

TEST_F(AlsaOutputStandIn, ASendThatFailsIsReportedOnce) {
    Load(EightNotes());
    Start();
    Seq->FailWith = -EPIPE;
    Steps(8, 25);
    ASSERT_EQ(Errors.size(), 1u) << "a run of the same failure is reported once";
    EXPECT_NE(Errors[0].find("Synth A"), std::string::npos) << Errors[0];
    EXPECT_NE(Errors[0].find(std::strerror(EPIPE)), std::string::npos) << Errors[0];
    Seq->FailWith = 0;
    Steps(2, 25);
    Seq->FailWith = -EPIPE;
    Steps(8, 25);
    EXPECT_EQ(Errors.size(), 2u) << "a failure after a good send is reported again";
}

// The same timing on the kernel's sequencer, where the system has one (the
// snd-seq-dummy module is enough): a client of the test's own reads what our
// port sends, stamping each arrival; the player's thread stalls 20 ms in a
// handler on every note.
TEST(AlsaOutputKernel, QueuedMessagesArriveOnTimeWhileThePlayerStalls) {
    if (access("/dev/snd/seq", R_OK | W_OK) != 0)
        GTEST_SKIP() << "skipped: no kernel sequencer here (/dev/snd/seq is missing; load snd-seq-dummy to run it)";
    snd_seq_t* reader = nullptr;
    ASSERT_GE(snd_seq_open(&reader, "default", SND_SEQ_OPEN_INPUT, 0), 0);
    snd_seq_set_client_name(reader, "Quillmarsh test reader");
    const int in = snd_seq_create_simple_port(reader, "Quillmarsh test in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                              SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    ASSERT_GE(in, 0);
    const int readerClient = snd_seq_client_id(reader);
    std::mutex lock;
    std::vector<TArrival> arrived;
    std::atomic<bool> done{false};
    std::thread reading([&] {
        snd_seq_nonblock(reader, 1);
        while (!done.load()) {
            snd_seq_event_t* ev = nullptr;
            if (snd_seq_event_input(reader, &ev) < 0 || !ev) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            if (ev->type == SND_SEQ_EVENT_NOTEON && ev->data.note.velocity > 0) {
                std::lock_guard<std::mutex> g(lock);
                arrived.push_back({SteadyTimerDriver().ClockUs(), {0x90, ev->data.note.note, ev->data.note.velocity}});
            }
        }
    });
    {
        auto backend = std::make_shared<TAlsaSeqBackend>();
        TMidiPlayVSetup setup;
        setup.Backends = {backend};
        TMidiPlayV midi(setup);
        int device = -1;  // the component lists the back-end's devices in its order
        const auto caps = backend->Enumerate();
        for (size_t i = 0; i < caps.size(); ++i)
            if (caps[i].Name == "Quillmarsh test in") device = static_cast<int>(i);
        ASSERT_GE(device, 0) << "the reader's port " << readerClient << ":" << in << " is listed";
        const std::string path = WriteTempFile(EightNotes(), "alsa_kernel.mid");
        ASSERT_TRUE(midi.LoadFromFile(path));
        std::remove(path.c_str());
        midi.PlayDevices().Add(device, false);
        ASSERT_TRUE(midi.Open());
        std::atomic<bool> ended{false};
        midi.OnStop() = [&](TMidiPlayV*) { ended = true; };
        midi.OnVibrant() = [](TMidiPlayV*, int, int) { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
        ASSERT_TRUE(midi.Play());
        for (int i = 0; i < 300 && !ended.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        midi.Close();
    }
    done = true;
    reading.join();
    snd_seq_close(reader);
    ASSERT_EQ(arrived.size(), 8u);
    for (size_t i = 1; i < arrived.size(); ++i)
        EXPECT_NEAR(arrived[i].Us - arrived[0].Us, static_cast<int64_t>(i) * 50000, 3000) << "note " << i;
}

}  // namespace
