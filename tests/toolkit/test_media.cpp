// SPDX-License-Identifier: MIT
// The media player on the project's sequencer: ends, seamless loops, loop markers,
// and the files it refuses. Headless: the sequencer runs on the virtual clock and
// plays into a recording back-end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Fixture.h"
#include "midi/backend/RecordBackend.h"
#include "toolkit/Error.h"
#include "toolkit/MediaPlayer.h"
#include "toolkit/media/SharedSynth.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Events of one track; times in ticks from the start. At division 500 and the default
// tempo a tick is exactly one millisecond.
struct Track {
    Bytes b;
    int last = 0;
    Track& at(int tick, Bytes ev) {
        int d = tick - last;
        last = tick;
        Bytes v = {static_cast<std::uint8_t>(d & 0x7F)};
        while (d >>= 7) v.insert(v.begin(), static_cast<std::uint8_t>(0x80 | (d & 0x7F)));
        b.insert(b.end(), v.begin(), v.end());
        b.insert(b.end(), ev.begin(), ev.end());
        return *this;
    }
    Track& on(int tick, int key) { return at(tick, {0x90, static_cast<std::uint8_t>(key), 100}); }
    Track& off(int tick, int key) { return at(tick, {0x80, static_cast<std::uint8_t>(key), 0}); }
    Track& marker(int tick, const std::string& s) {
        Bytes ev = {0xFF, 0x06, static_cast<std::uint8_t>(s.size())};
        ev.insert(ev.end(), s.begin(), s.end());
        return at(tick, ev);
    }
    Track& end(int tick) { return at(tick, {0xFF, 0x2F, 0x00}); }
};

Bytes smf(const Track& t, int division = 500) {
    Bytes f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, static_cast<std::uint8_t>(division >> 8),
               static_cast<std::uint8_t>(division), 'M', 'T', 'r', 'k', 0, 0,
               static_cast<std::uint8_t>(t.b.size() >> 8), static_cast<std::uint8_t>(t.b.size())};
    for (std::uint8_t x : t.b) f.push_back(x);  // (an insert of the range trips a false -Warray-bounds)
    return f;
}

class MediaTest : public tktest::HeadlessTest {
protected:
    void SetUp() override {
        recorder = std::make_shared<TMidiRecordBackend>(1, [] { return static_cast<std::uint32_t>(app().nowMs()); });
        tk::media::useMusicOutput(recorder);
        HeadlessTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("tk-media-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        tk::media::useMusicOutput(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::string write(const std::string& name, const Bytes& b) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                          static_cast<std::streamsize>(b.size()));
        return (dir / name).string();
    }
    tk::MediaPlayer& player(const Bytes& tune) {
        auto& mp = form->add<tk::MediaPlayer>("MediaPlayer1");
        mp.setFileName(write("tune.mid", tune));
        mp.open();
        return mp;
    }
    // Loops as the game does: every notice asks to play on.
    void loopOnNotice(tk::MediaPlayer& mp) {
        mp.onNotify = [this](tk::MediaPlayer& m) {
            ++notices;
            m.notify = true;
            m.play();
        };
    }
    // Runs the clock a millisecond at a time, so each message carries its own millisecond.
    void runMs(int ms) {
        for (int i = 0; i < ms; ++i) app().advanceMs(1);
    }
    // Times the note-ons of a key were sent, from t0.
    std::vector<std::uint32_t> onsets(int key) const {
        std::vector<std::uint32_t> t;
        for (const auto& r : recorder->Shorts())
            if ((r.Status() & 0xF0) == 0x90 && r.Data1() == key && r.Data2() > 0) t.push_back(r.Time - t0);
        return t;
    }
    void playFromHere(tk::MediaPlayer& mp) {
        t0 = static_cast<std::uint32_t>(app().nowMs());
        mp.play();
    }
    std::uint32_t t0 = 0;
    std::shared_ptr<TMidiRecordBackend> recorder;
    std::filesystem::path dir;
    int notices = 0;
};

using Times = std::vector<std::uint32_t>;

// An event is sent on the first millisecond after its time, on every pass alike: the
// loop body starts again in the millisecond that passes its end, as any event would.
TEST_F(MediaTest, LoopsAreSeamlessAndMarkersLoopTheBodyAfterTheIntro) {
    struct Case {
        const char* what;
        Track track;
        int loopStart, loopEnd;
        std::vector<std::pair<int, Times>> onsets;  // key, its note-on times over 4 s
        int division = 500;
    };
    const Case cases[] = {
        {"no markers: the whole tune", Track().on(0, 60).off(400, 60).end(1000), 0, 1000,
         {{60, {1, 1001, 2001, 3001}}}},
        {"loopStart and loopEnd markers",
         Track().on(0, 60).off(500, 60).marker(1000, "loopStart").on(1000, 62).off(1500, 62)
             .marker(2000, "loopEnd").on(2000, 64).off(2100, 64).end(2500),
         1000, 2000,
         {{60, {1}}, {62, {1001, 2001, 3001}}, {64, {}}}},
        {"controller 111: from the end back to it",
         Track().on(0, 60).off(500, 60).at(1000, {0xB0, 111, 0}).on(1000, 62).off(1500, 62).on(1999, 64)
             .off(2000, 64).end(2000),
         1000, 2000,
         {{60, {1}}, {62, {1001, 2001, 3001}}, {64, {2000, 3000, 4000}}}},
        {"notes on the loop end are not sent (and cut) before the wrap",
         Track().on(0, 60).off(999, 60).on(1000, 61).end(1000), 0, 1000,
         {{60, {1, 1001, 2001, 3001}}, {61, {}}}},
        {"controllers 116 and 117",
         Track().on(0, 60).off(500, 60).at(1000, {0xB0, 116, 0}).on(1000, 62).off(1500, 62)
             .at(2000, {0xB0, 117, 0}).on(2000, 64).off(2100, 64).end(2500),
         1000, 2000,
         {{60, {1}}, {62, {1001, 2001, 3001}}, {64, {}}}},
        {"markers in another letter case",
         Track().on(0, 60).off(500, 60).marker(1000, "loopstart").on(1000, 62).off(1500, 62)
             .marker(2000, "LOOPEND").on(2000, 64).off(2100, 64).end(2500),
         1000, 2000,
         {{60, {1}}, {62, {1001, 2001, 3001}}, {64, {}}}},
        // A tick is a tenth of a millisecond: the last note before the end falls in the
        // same millisecond as the end, and still belongs to this time round.
        {"a note one tick before the loop end plays every time round",
         Track().on(0, 60).off(4000, 60).on(9999, 61).off(9999, 61).marker(10000, "loopEnd").end(10000), 0, 1000,
         {{60, {1, 1001, 2001, 3001}}, {61, {1001, 2001, 3001}}}, 5000},
    };
    for (const Case& c : cases) {
        recorder->ClearRecords();
        notices = 0;
        auto& mp = player(smf(c.track, c.division));
        loopOnNotice(mp);
        EXPECT_EQ(mp.loopStartMs(), c.loopStart) << c.what;
        EXPECT_EQ(mp.loopEndMs(), c.loopEnd) << c.what;
        playFromHere(mp);
        runMs(4000);
        for (const auto& [key, times] : c.onsets) EXPECT_EQ(onsets(key), times) << c.what << ", key " << key;
        // A jump is taken on the first millisecond past the loop's end (4000 is not yet past it).
        EXPECT_EQ(notices, (4000 - 1 - c.loopStart) / (c.loopEnd - c.loopStart)) << c.what;
        // Notes at the wrap get a note-off (their release rings on), never a sound-off or reset.
        for (const auto& r : recorder->Records()) {
            EXPECT_FALSE(r.Kind == TMidiRecord::rkReset && r.Time > t0) << c.what << " at " << r.Time;
            EXPECT_FALSE((r.Status() & 0xF0) == 0xB0 && r.Data1() == 120) << c.what << " at " << r.Time;
        }
        mp.stop();
        mp.close();
    }
}

TEST_F(MediaTest, WithoutAListenerATunePlaysOnceAndEnds) {
    auto& mp = player(smf(Track().on(0, 60).off(500, 60).end(500)));
    mp.play();
    app().advanceMs(500);
    EXPECT_TRUE(mp.isPlaying());
    app().advanceMs(2);
    EXPECT_FALSE(mp.isPlaying());
    EXPECT_EQ(onsets(60).size(), 1u);
    // Play at the end rewinds first.
    mp.play();
    app().advanceMs(100);
    EXPECT_EQ(onsets(60).size(), 2u);
}

TEST_F(MediaTest, AListenerThatDoesNotPlayAgainStopsTheLoop) {
    auto& mp = player(smf(Track().on(0, 60).off(500, 60).end(1000)));
    mp.onNotify = [this](tk::MediaPlayer&) { ++notices; };
    mp.play();
    app().advanceMs(1500);
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(mp.isPlaying());
    // The loop went on until the notice (the next pass's first note had begun); the
    // stop silenced it, and nothing more is sent.
    const std::size_t sent = onsets(60).size();
    EXPECT_LE(sent, 2u);
    app().advanceMs(2000);
    EXPECT_EQ(onsets(60).size(), sent);
    EXPECT_EQ(notices, 1);
}

TEST_F(MediaTest, StopKeepsThePlaceAndPlayGoesOnFromThere) {
    auto& mp = player(smf(Track().on(0, 60).off(500, 60).on(600, 62).off(700, 62).end(1000)));
    loopOnNotice(mp);
    mp.play();
    app().advanceMs(300);
    mp.stop();
    EXPECT_EQ(mp.positionMs(), 300);
    app().advanceMs(2000);
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(onsets(62).empty());
    mp.play();
    app().advanceMs(400);
    EXPECT_EQ(onsets(62).size(), 1u);
    EXPECT_EQ(notices, 0);
}

// A tune with no length (every event at tick 0, or a tempo of 0) reports its end at
// most once a frame, however long it runs, and keeps looping through the listener.
TEST_F(MediaTest, ATuneWithNoLengthEndsAtMostOnceAFrame) {
    struct Case {
        const char* what;
        Track track;
    };
    const Case cases[] = {
        {"every event at tick 0", Track().on(0, 60).off(0, 60).end(0)},
        {"tempo 0", Track().at(0, {0xFF, 0x51, 3, 0, 0, 0}).on(10, 60).off(400, 60).end(800)},
    };
    for (const Case& c : cases) {
        notices = 0;
        auto& mp = player(smf(c.track));
        loopOnNotice(mp);
        EXPECT_EQ(mp.lengthMs(), 0) << c.what;
        mp.play();
        app().advanceMs(1000);
        EXPECT_GE(notices, 1) << c.what;
        EXPECT_LE(notices, 65) << c.what;  // 1000 ms at 64 frames a second
        EXPECT_TRUE(mp.isPlaying()) << c.what;
        mp.stop();
        mp.close();
    }
}

TEST_F(MediaTest, OpenRefusesWhatItCannotPlayAndPlayNeedsAnOpenFile) {
    auto& mp = form->add<tk::MediaPlayer>("MediaPlayer1");
    const Bytes good = smf(Track().on(0, 60).off(500, 60).end(500));
    const std::string fifo = (dir / "fifo.mid").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.mid");
    std::filesystem::create_directories(dir / "folder.mid");
    {
        std::ofstream big(dir / "big.mid", std::ios::binary);
        big.write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    }
    std::filesystem::resize_file(dir / "big.mid", tk::MediaPlayer::kMaxFileBytes + 1);
    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {(dir / "midi99.mid").string(), "No such file"},
        {write("text.mid", {'h', 'e', 'l', 'l', 'o'}), "MIDI"},
        {write("header.mid", Bytes(good.begin(), good.begin() + 10)), "MIDI"},
        {fifo, "pipe"},
        {(dir / "zero.mid").string(), "device"},
        {(dir / "folder.mid").string(), "folder"},
        {(dir / "big.mid").string(), "8 MB"},
    };
    for (const Case& c : cases) {
        mp.setFileName(c.path);
        try {
            mp.open();
            ADD_FAILURE() << c.path;
        } catch (const tk::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_FALSE(mp.isOpen());
    }
    // A file exactly at the limit is a tune like any other.
    std::filesystem::resize_file(dir / "big.mid", tk::MediaPlayer::kMaxFileBytes);
    mp.setFileName((dir / "big.mid").string());
    EXPECT_NO_THROW(mp.open());
    mp.close();
    for (auto op : {&tk::MediaPlayer::play, &tk::MediaPlayer::stop}) {
        try {
            (mp.*op)();
            ADD_FAILURE();
        } catch (const tk::Error& e) {
            EXPECT_STREQ(e.what(), "MCI デバイスがありません");
        }
    }
    // Opening a new tune closes the one before: nothing of it plays on.
    mp.onNotify = [this](tk::MediaPlayer&) { ++notices; };
    mp.setFileName(write("a.mid", good));
    mp.open();
    mp.play();
    mp.setFileName((dir / "missing.mid").string());
    EXPECT_THROW(mp.open(), tk::Error);
    app().advanceMs(2000);
    EXPECT_EQ(notices, 0);
}

// The level is the output's gain: it reaches a tune that never sets a channel's volume,
// leaves the volume messages a tune sends as they are, and holds for the next tune.
TEST_F(MediaTest, VolumeSetsTheOutputLevelAndIsKeptAcrossTunes) {
    auto& mp = player(smf(Track().on(0, 60).off(500, 60).at(500, {0xB0, 7, 90}).end(500)));
    auto volumes = [&] {
        std::vector<int> v;
        for (const auto& r : recorder->Shorts())
            if ((r.Status() & 0xF0) == 0xB0 && r.Data1() == 7) v.push_back(r.Data2());
        return v;
    };
    mp.play();
    app().advanceMs(10);
    EXPECT_DOUBLE_EQ(recorder->OutputLevel(), 1.0);
    mp.setVolumePercent(50);
    EXPECT_DOUBLE_EQ(recorder->OutputLevel(), 0.5);  // at once, with no volume message of the tune
    EXPECT_TRUE(volumes().empty()) << "no channel volume is sent for the level";
    app().advanceMs(600);
    EXPECT_EQ(volumes(), std::vector<int>{90}) << "the tune's own volume goes out as it is";
    mp.setVolumePercent(250);
    EXPECT_EQ(mp.volumePercent(), 100);
    EXPECT_DOUBLE_EQ(recorder->OutputLevel(), 1.0);
    mp.setVolumePercent(0);
    mp.open();  // the same file again: a new song at the kept level
    mp.play();
    app().advanceMs(10);
    EXPECT_DOUBLE_EQ(recorder->OutputLevel(), 0.0);
}

}  // namespace
