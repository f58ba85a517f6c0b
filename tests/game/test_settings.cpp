// SPDX-License-Identifier: MIT
// Settings in the menu: the music volume, the typing pace, the reach marker and the window
// rows, cycled by
// their keys or labels, applied at once, kept in files/config.txt across a restart; a
// damaged line of the config costs only its own setting, said in one line on stderr.
#include "game/form/GameFiles.h"
#include "tests/game/MenuFixture.h"

namespace qmtest {
namespace {

class Settings : public MenuFixture {
protected:
    std::string entry(int k) { return u8(label("Select" + std::to_string(k)).caption()); }
    void openMenu() {
        key(tk::key::Escape, 27);
        ASSERT_EQ(u8(form().bamen), "menu");
    }
};

TEST_F(Settings, EachKeyOrClickCyclesItsValueAndKeepsIt) {
    TForm1& f = startInAction();
    openMenu();
    EXPECT_EQ(entry(3), "　3.音量　100%");
    EXPECT_EQ(entry(4), "　4.文字の速さ　ふつう");
    EXPECT_EQ(entry(5), "　5.目印　表示する");
    EXPECT_TRUE(label("Select5").visible());
    EXPECT_EQ(f.MediaPlayer1->volumePercent(), 100);
    EXPECT_EQ(f.typingpace(), 2u);

    struct Step {
        int label;
        bool byClick;
        const char* shown;
        int volume;
        std::size_t pace;
        const char* file;
    };
    const Step steps[] = {
        {3, false, "　3.音量　75%", 75, 2, "volume=75\ntextspeed=normal\nreachmarker=on\nwindow=whole\ntextsize=normal\nwindowscale=auto\n"},
        {3, true, "　3.音量　50%", 50, 2, "volume=50\ntextspeed=normal\nreachmarker=on\nwindow=whole\ntextsize=normal\nwindowscale=auto\n"},
        {3, false, "　3.音量　25%", 25, 2, "volume=25\ntextspeed=normal\nreachmarker=on\nwindow=whole\ntextsize=normal\nwindowscale=auto\n"},
        {3, false, "　3.音量　0%", 0, 2, "volume=0\ntextspeed=normal\nreachmarker=on\nwindow=whole\ntextsize=normal\nwindowscale=auto\n"},
        {3, false, "　3.音量　100%", 100, 2, "volume=100\ntextspeed=normal\nreachmarker=on\nwindow=whole\ntextsize=normal\nwindowscale=auto\n"},  // round again
        {4, true, "　4.文字の速さ　はやい", 100, 6, "volume=100\ntextspeed=fast\nreachmarker=on\nwindow=whole\ntextsize=normal\nwindowscale=auto\n"},
        {4, false, "　4.文字の速さ　すぐ", 100, 0, "volume=100\ntextspeed=instant\nreachmarker=on\nwindow=whole\ntextsize=normal\nwindowscale=auto\n"},
        {4, false, "　4.文字の速さ　ふつう", 100, 2, "volume=100\ntextspeed=normal\nreachmarker=on\nwindow=whole\ntextsize=normal\nwindowscale=auto\n"},
        {5, true, "　5.目印　表示しない", 100, 2, "volume=100\ntextspeed=normal\nreachmarker=off\nwindow=whole\ntextsize=normal\nwindowscale=auto\n"},
        {5, false, "　5.目印　表示する", 100, 2, "volume=100\ntextspeed=normal\nreachmarker=on\nwindow=whole\ntextsize=normal\nwindowscale=auto\n"},
    };
    for (const Step& s : steps) {
        if (s.byClick)
            clickOn(label("Select" + std::to_string(s.label)));
        else
            digit(static_cast<char>('0' + s.label));
        tick(11);  // past the key's highlight time
        EXPECT_EQ(entry(s.label), s.shown);
        EXPECT_EQ(f.MediaPlayer1->volumePercent(), s.volume) << s.shown;
        EXPECT_EQ(f.typingpace(), s.pace) << s.shown;
        EXPECT_EQ(readFile("files/config.txt"), s.file);
        EXPECT_EQ(u8(f.bamen), "menu") << "the menu stays open";
    }
    EXPECT_FALSE(std::filesystem::exists("files/save.dat")) << "settings are no saved game";
    EXPECT_EQ(filesIn("files"), (std::vector<std::string>{"back.jpg", "config.txt", "menubg.jpg"}));
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

// The window rows: how a larger window shows the picture, the message window's text size
// and the window's size, each handed to the window as chosen and kept.
TEST_F(Settings, TheWindowRowsReachTheWindowAndAreKept) {
    TForm1& f = startInAction();
    openMenu();
    auto& app = tk::Application::instance();
    struct Step {
        int label;
        const char* shown;
        bool fit;
        int scale;
        int textPx;
        const char* tail;  // the config file's last three lines
    };
    const Step steps[] = {
        {6, "　6.拡大　ぴったり", true, 0, 13, "window=fit\ntextsize=normal\nwindowscale=auto\n"},
        {7, "　7.文字の大きさ　大きい", true, 0, 16, "window=fit\ntextsize=large\nwindowscale=auto\n"},
        {8, "　8.ウィンドウ　1倍", true, 1, 16, "window=fit\ntextsize=large\nwindowscale=1\n"},
        {8, "　8.ウィンドウ　2倍", true, 2, 16, "window=fit\ntextsize=large\nwindowscale=2\n"},
        {6, "　6.拡大　整数倍", false, 2, 16, "window=whole\ntextsize=large\nwindowscale=2\n"},
        {7, "　7.文字の大きさ　ふつう", false, 2, 13, "window=whole\ntextsize=normal\nwindowscale=2\n"},
    };
    for (const Step& s : steps) {
        digit(static_cast<char>('0' + s.label));
        tick(11);
        EXPECT_EQ(entry(s.label), s.shown);
        EXPECT_EQ(app.windowFit(), s.fit) << s.shown;
        EXPECT_EQ(app.windowScale(), s.scale) << s.shown;
        EXPECT_EQ(f.Meswin->fontHeight(), s.textPx) << s.shown;
        EXPECT_EQ(readFile("files/config.txt"), std::string("volume=100\ntextspeed=normal\nreachmarker=on\n") + s.tail);
    }
    // The player resizes the window to three times the picture: the size is kept.
    app.windowScaleChanged(3);
    EXPECT_EQ(entry(8), "　8.ウィンドウ　3倍");
    EXPECT_EQ(readFile("files/config.txt"),
              "volume=100\ntextspeed=normal\nreachmarker=on\nwindow=whole\ntextsize=normal\nwindowscale=3\n");
}

TEST_F(Settings, SurviveARestartAndLeaveTheSaveFileAlone) {
    {
        startInAction("getitem3.");
        openMenu();
        digit('1');  // save now
        const std::string saved = readFile("files/save.dat");
        openMenu();
        digit('3');
        tick(11);
        digit('3');
        tick(11);
        digit('4');
        EXPECT_EQ(readFile("files/save.dat"), saved);
    }
    // A new start reads the config before anything else: the title screen (a saved game
    // exists) already plays at the kept volume.
    TForm1& f = start();
    ASSERT_EQ(u8(f.bamen), "title");
    EXPECT_EQ(f.MediaPlayer1->volumePercent(), 50);
    EXPECT_EQ(f.typingpace(), 6u);
    digit('2');  // continue
    openMenu();
    EXPECT_EQ(entry(3), "　3.音量　50%");
    EXPECT_EQ(entry(4), "　4.文字の速さ　はやい");
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

struct ConfigCase {
    const char* name;
    std::string bytes;
    bool damaged;
    int volume;
    std::size_t pace;
};

class Config : public Settings, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(Config, ReadAtStartUp) {
    const ConfigCase& c = GetParam();
    writeRaw("files/config.txt", c.bytes);
    testing::internal::CaptureStderr();
    TForm1& f = startInAction();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.MediaPlayer1->volumePercent(), c.volume);
    EXPECT_EQ(f.typingpace(), c.pace);
    EXPECT_TRUE(errors().empty()) << "a damaged config is no error box";
    if (c.damaged) {
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("files/config.txt"), std::string::npos) << err;
    } else {
        EXPECT_EQ(err, "");
    }
    EXPECT_EQ(readFile("files/config.txt"), c.bytes) << "reading never rewrites it";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Config,
    // Each fault resets its own setting alone; the rest of the file is read as it is.
    ::testing::Values(ConfigCase{"Both", "volume=25\r\ntextspeed=instant\r\n", false, 25, 0},
                      ConfigCase{"OneGivenLastLineUnended", "\ntextspeed=fast", false, 100, 6},
                      ConfigCase{"Empty", "", false, 100, 2},
                      ConfigCase{"ByteOrderMark", "\xEF\xBB\xBFvolume=25\ntextspeed=instant\n", false, 25, 0},
                      ConfigCase{"LoneCrLineEnds", "volume=25\rtextspeed=instant\r", false, 25, 0},
                      ConfigCase{"UnknownKeyOfANewerVersion", "volume=50\nspeed=fast\n", false, 50, 2},
                      ConfigCase{"ValueNotOffered", "volume=60\ntextspeed=fast\n", true, 100, 6},
                      ConfigCase{"OtherLetterCase", "volume=50\ntextspeed=Fast\n", true, 50, 2},
                      ConfigCase{"NoEquals", "volume 50\ntextspeed=fast\n", true, 100, 6},
                      ConfigCase{"KeyTwiceTheFirstCounts", "volume=50\nvolume=25\n", true, 50, 2},
                      ConfigCase{"SpaceAroundValue", "volume= 50\ntextspeed=instant\n", true, 100, 0},
                      ConfigCase{"Binary", std::string("\0\xFF\x01=\nvolume=0\n", 14), true, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A key written by a newer version survives this one changing a setting; a bad value
// costs its own setting only.
TEST_F(Settings, UnknownKeyIsWrittenBackAndABadValueResetsOnlyItsSetting) {
    writeRaw("files/config.txt", "volume=25\nlanguage=en\ntextspeed=Fast\nreachmarker=off\n");
    testing::internal::CaptureStderr();
    TForm1& f = startInAction();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("line 3"), std::string::npos) << err;
    EXPECT_EQ(f.MediaPlayer1->volumePercent(), 25);
    EXPECT_EQ(f.typingpace(), 2u);
    EXPECT_FALSE(f.reachmarkeron());
    openMenu();
    digit('3');
    EXPECT_EQ(readFile("files/config.txt"),
              "volume=0\ntextspeed=normal\nreachmarker=off\nwindow=whole\ntextsize=normal\nwindowscale=auto\nlanguage=en\n");
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

TEST_F(Settings, ConfigThatIsAFolderGivesTheDefaults) {
    std::filesystem::create_directories("files/config.txt");
    testing::internal::CaptureStderr();
    TForm1& f = startInAction();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.MediaPlayer1->volumePercent(), 100);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // Changing a setting then cannot keep it, and says so; the choice still holds.
    openMenu();
    digit('3');
    EXPECT_EQ(f.MediaPlayer1->volumePercent(), 75);
    EXPECT_EQ(errors().size(), 1u);
}

// Installed, the config lives in the player's data folder, beside the save.
TEST_F(Settings, InstalledTheConfigIsThePlayers) {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::current_path() / "shipped";
    const fs::path player = fs::current_path() / "player";
    qm::gamefiles::setInstalled(qm::gamefiles::Installed{shipped, player});
    writeBytes(shipped / "files/menubg.jpg", jpegBytes(660, 312, kMenuBgColor));
    writeBytes(shipped / "files/config.txt", "volume=0\n");  // shipped with the game
    writeBytes(player / "text/demo1.txt", toCp932("place1.actorx260.actor_ractor_graphic=actor1.winx18.winy390.endcl\r\n"));
    TForm1& f = start();
    EXPECT_EQ(f.MediaPlayer1->volumePercent(), 0) << "read where the game reads its files";
    openMenu();
    digit('3');
    EXPECT_EQ(readFile((player / "files/config.txt").string()), "volume=100\ntextspeed=normal\nreachmarker=on\nwindow=whole\ntextsize=normal\nwindowscale=auto\n");
    EXPECT_EQ(readFile((shipped / "files/config.txt").string()), "volume=0\n");
    TForm1& again = start();
    EXPECT_EQ(again.MediaPlayer1->volumePercent(), 100);
    qm::gamefiles::setInstalled(std::nullopt);
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

}  // namespace
}  // namespace qmtest
