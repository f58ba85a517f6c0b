// SPDX-License-Identifier: MIT
// Background music: the "midi" command starts and stops tunes, the end notice loops them.
#include <sys/stat.h>

#include <filesystem>

#include "midi/MidiPlayV.h"
#include "tests/game/MenuFixture.h"

namespace qmtest {
namespace {

class Music : public MenuFixture {
protected:
    TForm1& startWithScript(std::initializer_list<std::string> lines) {
        writeScript("demo1", lines);
        return start();
    }
    void next() { press(tk::key::Enter, u'\r'); }
};

TEST_F(Music, TuneLoopsUntilStopped) {
    writeRaw("files/midi01.mid", shortTune());
    TForm1& f = startWithScript({"midi01曲が始まる", "二行目", "midi00曲が止まる"});
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(f.bgmOn(), 1);
    EXPECT_EQ(u8(f.nowmidi), "01");
    EXPECT_EQ(f.MediaPlayer1->fileName(), "files/midi01.mid");
    EXPECT_TRUE(f.MediaPlayer1->isPlaying());
    // Well past the end of the half-second tune it is playing again.
    for (int i = 0; i < 4; ++i) {
        app().advanceMs(400);
        app().pump();
        EXPECT_TRUE(f.MediaPlayer1->isPlaying()) << "after " << (i + 1) * 400 << " ms";
    }
    EXPECT_EQ(f.bgmOn(), 1);
    next();
    next();
    EXPECT_EQ(f.bgmOn(), 0);
    EXPECT_FALSE(f.MediaPlayer1->isPlaying());
    app().advanceMs(1000);
    app().pump();
    EXPECT_FALSE(f.MediaPlayer1->isPlaying()) << "a late end notice does not restart it";
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(Music, SecondTuneReplacesTheFirst) {
    writeRaw("files/midi01.mid", shortTune());
    writeRaw("files/midi02.mid", shortTune());
    TForm1& f = startWithScript({"midi01一曲目", "midi02二曲目"});
    next();
    EXPECT_EQ(u8(f.nowmidi), "02");
    EXPECT_EQ(f.MediaPlayer1->fileName(), "files/midi02.mid");
    EXPECT_TRUE(f.MediaPlayer1->isPlaying());
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(Music, StopWhileSilentIsQuiet) {
    TForm1& f = startWithScript({"midi00静か"});
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(f.bgmOn(), 0);
    EXPECT_EQ(meswin().rfind("静か", 0), 0u) << meswin();
}

// Music is decoration: a tune that cannot be played is reported, BgmOn is cleared,
// the rest of the line still runs, and nothing waits on a file that is not a tune.
struct BadTune {
    const char* name;
    const char* line;
    const char* says;
    void (*prepare)();
};

class MusicThatCannotPlay : public Music, public ::testing::WithParamInterface<BadTune> {};

TEST_P(MusicThatCannotPlay, IsReportedAndTheLineGoesOn) {
    writeRaw("files/midi05.mid", "not a midi file");
    writeRaw("files/midi01.mid", shortTune());
    if (GetParam().prepare) GetParam().prepare();
    TForm1& f = startWithScript({GetParam().line, "midi00次の行", "midi01まだ鳴る"});
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors().front().find(GetParam().says), std::string::npos) << errors().front();
    EXPECT_EQ(f.bgmOn(), 0);
    EXPECT_EQ(meswin().rfind("その後の文", 0), 0u) << meswin();
    EXPECT_EQ(f.printchu, 0);
    clearErrors();
    next();  // stopping after the failure is quiet
    EXPECT_TRUE(errors().empty()) << errors().front();
    next();  // and a good tune still plays
    EXPECT_EQ(f.bgmOn(), 1);
    EXPECT_TRUE(f.MediaPlayer1->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MusicThatCannotPlay,
    ::testing::Values(BadTune{"Missing", "midi07その後の文", "midi07", nullptr},
                      BadTune{"NotMidi", "midi05その後の文", "midi05", nullptr},
                      BadTune{"NotAPlainName", "midi..その後の文", "..", nullptr},
                      BadTune{"Fifo", "midi08その後の文", "midi08",
                              [] { ASSERT_EQ(::mkfifo("files/midi08.mid", 0600), 0); }},
                      BadTune{"LinkToDevZero", "midi09その後の文", "midi09",
                              [] { std::filesystem::create_symlink("/dev/zero", "files/midi09.mid"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A tune with no length never makes the game spin or the notices pile up.
TEST_F(Music, ATuneWithNoLengthKeepsTheGameResponsive) {
    const std::string track = std::string("\x00\x90\x3C\x40", 4) + std::string("\x00\x80\x3C\x40", 4) +
                              std::string("\x00\xFF\x2F\x00", 4);
    std::string smf = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14) + "MTrk" +
                      std::string("\x00\x00\x00", 3) + static_cast<char>(track.size()) + track;
    writeRaw("files/midi01.mid", smf);
    TForm1& f = startWithScript({"midi01無音の曲", "二行目"});
    app().advanceMs(2000);
    EXPECT_EQ(f.bgmOn(), 1);
    EXPECT_TRUE(errors().empty()) << errors().front();
    next();
    EXPECT_EQ(meswin().rfind("二行目", 0), 0u) << meswin();
}

TEST_F(Music, FadeCommandsLeaveTheLevelAlone) {
    writeRaw("files/midi01.mid", shortTune());
    TForm1& f = startWithScript({"midi01fadeinfadeout鳴る"});
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(f.midifade, 0);
    EXPECT_FALSE(f.Miditimer->enabled());
    EXPECT_EQ(f.bgmOn(), 1);
}

// The window has one sequencer, the one that plays the music: a fade steps its volume.
TEST_F(Music, AFadeActsOnTheSequencerThatPlaysTheMusic) {
    writeRaw("files/midi01.mid", shortTune());
    TForm1& f = startWithScript({"midi01鳴る"});
    ASSERT_NE(f.midi(), nullptr);
    EXPECT_EQ(f.midi(), f.MediaPlayer1->sequencer());
    EXPECT_TRUE(f.midi()->Playing());
    const int before = f.midi()->Volume();
    f.midifade = 2;  // out
    f.Miditimer->setEnabled(true);
    app().advanceMs(800);  // ten steps of 80 ms
    app().pump();
    EXPECT_EQ(f.midi()->Volume(), before - 10);
    f.midifade = 1;  // in
    app().advanceMs(400);
    app().pump();
    EXPECT_EQ(f.midi()->Volume(), before - 5);
    f.Miditimer->setEnabled(false);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
}  // namespace qmtest
