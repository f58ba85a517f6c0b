#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Fixture.h"
#include "toolkit/Error.h"
#include "toolkit/MediaPlayer.h"
#include "toolkit/media/SmfLength.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes track(const Bytes& events) {
    Bytes t = {'M', 'T', 'r', 'k', 0, 0, static_cast<std::uint8_t>(events.size() >> 8),
               static_cast<std::uint8_t>(events.size())};
    t.insert(t.end(), events.begin(), events.end());
    return t;
}

Bytes smf(int format, int division, const std::vector<Bytes>& tracks) {
    Bytes f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, static_cast<std::uint8_t>(format), 0,
               static_cast<std::uint8_t>(tracks.size()), static_cast<std::uint8_t>(division >> 8),
               static_cast<std::uint8_t>(division)};
    for (const auto& t : tracks) {
        const Bytes tb = track(t);
        f.insert(f.end(), tb.begin(), tb.end());
    }
    return f;
}

// One quarter note at 480 ticks per quarter; 500 ms at the default tempo.
const Bytes kQuarter = {0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};

TEST(SmfLength, MeasuresTheLastEventThroughTheTempoMap) {
    struct Case {
        const char* what;
        Bytes file;
        double ms;
    };
    const Case cases[] = {
        {"one quarter at 120 bpm", smf(0, 480, {kQuarter}), 500},
        {"running status", smf(0, 480, {{0x00, 0x90, 60, 100, 0x83, 0x60, 60, 0, 0x00, 0xFF, 0x2F, 0x00}}), 500},
        {"tempo 60 bpm from the start",
         smf(0, 480, {{0x00, 0xFF, 0x51, 3, 0x0F, 0x42, 0x40, 0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0}}),
         1000},
        {"format 1: conductor track and a longer second track",
         smf(1, 480, {{0x00, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00},
                      {0x87, 0x40, 0x90, 60, 100, 0x00, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00}}),
         1000},
        {"sysex and meta text", smf(0, 96, {{0x00, 0xF0, 3, 0x7E, 0x7F, 0xF7, 0x60, 0xFF, 0x01, 2, 'h', 'i', 0x00, 0xFF, 0x2F, 0}}), 500},
    };
    for (const auto& c : cases) {
        const auto ms = tk::media::smfLengthMs(c.file);
        ASSERT_TRUE(ms.has_value()) << c.what;
        EXPECT_DOUBLE_EQ(*ms, c.ms) << c.what;
    }
    const Bytes good = smf(0, 480, {kQuarter});
    for (std::size_t n = 0; n + 1 < good.size(); ++n) {
        EXPECT_FALSE(tk::media::smfLengthMs(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n))))
            << "prefix " << n;
    }
    EXPECT_FALSE(tk::media::smfLengthMs(Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(tk::media::smfLengthMs(smf(0, 480, {{0x00, 60, 100}})));  // data byte with no status
}

class MediaTest : public tktest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("tk-media-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    std::string write(const std::string& name, const Bytes& b) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                          static_cast<std::streamsize>(b.size()));
        return (dir / name).string();
    }
    std::filesystem::path dir;
};

TEST_F(MediaTest, TheEndOfATuneIsReportedOnTheVirtualClock) {
    auto& mp = form->add<tk::MediaPlayer>("MediaPlayer1");
    int notices = 0;
    mp.onNotify = [&](tk::MediaPlayer& m) {
        ++notices;
        m.notify = true;
        m.play();  // loops: play rewinds a tune at its end
    };
    mp.setFileName(write("midi01.mid", smf(0, 480, {kQuarter})));
    mp.open();
    EXPECT_DOUBLE_EQ(mp.lengthMs(), 500);
    mp.play();
    app().advanceMs(499);
    EXPECT_EQ(notices, 0);
    app().advanceMs(1);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(mp.isPlaying());
    EXPECT_DOUBLE_EQ(mp.positionMs(), 0);
    app().advanceMs(1000);
    EXPECT_EQ(notices, 3);

    // Stopped in the middle: no notice, and play goes on from there.
    mp.onNotify = [&](tk::MediaPlayer&) { ++notices; };
    app().advanceMs(200);
    mp.stop();
    app().advanceMs(1000);
    EXPECT_EQ(notices, 3);
    EXPECT_DOUBLE_EQ(mp.positionMs(), 200);
    mp.play();
    app().advanceMs(300);
    EXPECT_EQ(notices, 4);
    EXPECT_FALSE(mp.isPlaying());
}

TEST_F(MediaTest, OpenRefusesWhatItCannotPlayAndPlayNeedsAnOpenFile) {
    auto& mp = form->add<tk::MediaPlayer>("MediaPlayer1");
    Bytes cut = smf(0, 480, {kQuarter});
    cut.resize(cut.size() - 4);
    for (const auto& path :
         {(dir / "midi99.mid").string(), write("text.mid", {'h', 'e', 'l', 'l', 'o'}), write("cut.mid", cut)}) {
        mp.setFileName(path);
        try {
            mp.open();
            ADD_FAILURE() << path;
        } catch (const tk::Error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
        }
        EXPECT_FALSE(mp.isOpen());
    }
    for (auto op : {&tk::MediaPlayer::play, &tk::MediaPlayer::stop}) {
        try {
            (mp.*op)();
            ADD_FAILURE();
        } catch (const tk::Error& e) {
            EXPECT_STREQ(e.what(), "MCI デバイスがありません");
        }
    }
    // Opening a new tune closes the one before: nothing of it plays on.
    int notices = 0;
    mp.onNotify = [&](tk::MediaPlayer&) { ++notices; };
    mp.setFileName(write("a.mid", smf(0, 480, {kQuarter})));
    mp.open();
    mp.play();
    mp.setFileName(dir / "missing.mid");
    EXPECT_THROW(mp.open(), tk::Error);
    app().advanceMs(2000);
    EXPECT_EQ(notices, 0);
}

}  // namespace
