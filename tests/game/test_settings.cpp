// SPDX-License-Identifier: MIT
// The settings screen: the music volume, the text speed, auto-advance and its speed, the
// skip of unseen lines, the reach marker and the window rows, stepped by their keys,
// Left / Right or clicks, applied at once, kept in files/config.txt across a restart; a
// damaged line of the config costs only its own setting, said in one line on stderr; the
// text-speed values of earlier versions read as the nearest step.
#include <map>

#include "game/form/GameFiles.h"
#include "tests/game/MenuFixture.h"

namespace qmtest {
namespace {

// The config file with every setting at its default but those given.
std::string config(const std::map<std::string, std::string>& changed = {}) {
    const std::pair<const char*, const char*> defaults[] = {
        {"volume", "100"}, {"textspeed", "30"},      {"autospeed", "normal"},
        {"auto", "off"},   {"skipunseen", "off"},    {"reachmarker", "on"},
        {"window", "whole"}, {"textsize", "normal"}, {"windowscale", "auto"},
    };
    std::string out;
    for (const auto& [key, value] : defaults) {
        const auto it = changed.find(key);
        out += std::string(key) + "=" + (it == changed.end() ? value : it->second) + "\n";
    }
    return out;
}

class Settings : public MenuFixture {
protected:
    // A row of the settings screen, from 1.
    std::string row(int k) { return optionRow(k); }
    void openMenu() {
        key(tk::key::Escape, 27);
        ASSERT_EQ(u8(form().bamen), "menu");
    }
    // The settings screen from the menu (its entry 3).
    void openSettings() {
        openMenu();
        digit('3');
        ASSERT_EQ(form().optionpanel, TForm1::OptionPanel::Settings);
    }
};

TEST_F(Settings, EachKeyOrClickStepsItsValueAndKeepsIt) {
    TForm1& f = startInAction();
    openSettings();
    EXPECT_EQ(row(1), "　1.音量 ◀ 100% ▶");
    EXPECT_EQ(row(2), "　2.文字の速さ ◀ ふつう ▶");
    EXPECT_EQ(row(6), "　6.目印 ◀ 表示する ▶");
    EXPECT_EQ(f.MediaPlayer1->volumePercent(), 100);
    EXPECT_EQ(f.typingspeed(), 30);

    enum class By { Digit, Click, Left };
    struct Step {
        int row;
        By by;
        const char* shown;
        int volume;
        int speed;
        std::map<std::string, std::string> file;
    };
    const Step steps[] = {
        {1, By::Digit, "　1.音量 ◀ 75% ▶", 75, 30, {{"volume", "75"}}},
        {1, By::Click, "　1.音量 ◀ 50% ▶", 50, 30, {{"volume", "50"}}},
        {1, By::Digit, "　1.音量 ◀ 25% ▶", 25, 30, {{"volume", "25"}}},
        {1, By::Digit, "　1.音量 ◀ 0% ▶", 0, 30, {{"volume", "0"}}},
        {1, By::Digit, "　1.音量 ◀ 100% ▶", 100, 30, {}},  // round again
        {1, By::Left, "　1.音量 ◀ 0% ▶", 0, 30, {{"volume", "0"}}},  // and back round
        {2, By::Click, "　2.文字の速さ ◀ はやい ▶", 0, 50, {{"volume", "0"}, {"textspeed", "50"}}},
        {2, By::Digit, "　2.文字の速さ ◀ とてもはやい ▶", 0, 90, {{"volume", "0"}, {"textspeed", "90"}}},
        {2, By::Digit, "　2.文字の速さ ◀ すぐ ▶", 0, 0, {{"volume", "0"}, {"textspeed", "instant"}}},
        {2, By::Digit, "　2.文字の速さ ◀ おそい ▶", 0, 15, {{"volume", "0"}, {"textspeed", "15"}}},
        {2, By::Left, "　2.文字の速さ ◀ すぐ ▶", 0, 0, {{"volume", "0"}, {"textspeed", "instant"}}},
        {6, By::Click, "　6.目印 ◀ 表示しない ▶", 0, 0,
         {{"volume", "0"}, {"textspeed", "instant"}, {"reachmarker", "off"}}},
    };
    for (const Step& s : steps) {
        const std::string name = "Optionrow" + std::to_string(s.row);
        if (s.by == By::Click) {
            clickOn(label(name));
        } else if (s.by == By::Digit) {
            digit(static_cast<char>('0' + s.row));
        } else {
            while (f.optionfocus != s.row - 1) key(tk::key::Down);
            key(tk::key::Left);
        }
        EXPECT_EQ(row(s.row), s.shown);
        EXPECT_EQ(f.MediaPlayer1->volumePercent(), s.volume) << s.shown;
        EXPECT_EQ(f.typingspeed(), s.speed) << s.shown;
        EXPECT_EQ(readFile("files/config.txt"), config(s.file));
        EXPECT_EQ(f.optionpanel, TForm1::OptionPanel::Settings) << "the screen stays open";
    }
    EXPECT_FALSE(f.reachmarkeron());
    key(tk::key::Escape, 27);
    EXPECT_EQ(f.optionpanel, TForm1::OptionPanel::None);
    EXPECT_EQ(u8(f.bamen), "menu") << "back in the menu it came from";
    EXPECT_FALSE(std::filesystem::exists("files/save.dat")) << "settings are no saved game";
    EXPECT_EQ(filesIn("files"), (std::vector<std::string>{"back.jpg", "config.txt", "menubg.jpg"}));
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

// The window rows: how a larger window shows the picture, the message window's text size
// and the window's size, each handed to the window as chosen and kept.
TEST_F(Settings, TheWindowRowsReachTheWindowAndAreKept) {
    TForm1& f = startInAction();
    openSettings();
    auto& app = tk::Application::instance();
    struct Step {
        int row;
        const char* shown;
        bool fit;
        int scale;
        int textPx;
        std::map<std::string, std::string> file;
    };
    const Step steps[] = {
        {7, "　7.拡大 ◀ ぴったり ▶", true, 0, 13, {{"window", "fit"}}},
        {8, "　8.文字の大きさ ◀ 大きい ▶", true, 0, 16, {{"window", "fit"}, {"textsize", "large"}}},
        {9, "　9.ウィンドウ ◀ 1倍 ▶", true, 1, 16, {{"window", "fit"}, {"textsize", "large"}, {"windowscale", "1"}}},
        {9, "　9.ウィンドウ ◀ 2倍 ▶", true, 2, 16, {{"window", "fit"}, {"textsize", "large"}, {"windowscale", "2"}}},
        {7, "　7.拡大 ◀ 整数倍 ▶", false, 2, 16, {{"textsize", "large"}, {"windowscale", "2"}}},
        {8, "　8.文字の大きさ ◀ ふつう ▶", false, 2, 13, {{"windowscale", "2"}}},
    };
    for (const Step& s : steps) {
        digit(static_cast<char>('0' + s.row));
        EXPECT_EQ(row(s.row), s.shown);
        EXPECT_EQ(app.windowFit(), s.fit) << s.shown;
        EXPECT_EQ(app.windowScale(), s.scale) << s.shown;
        EXPECT_EQ(f.Meswin->fontHeight(), s.textPx) << s.shown;
        EXPECT_EQ(readFile("files/config.txt"), config(s.file));
    }
    // The player resizes the window to three times the picture: the size is kept, and the
    // screen shows it.
    app.windowScaleChanged(3);
    EXPECT_EQ(row(9), "　9.ウィンドウ ◀ 3倍 ▶");
    EXPECT_EQ(readFile("files/config.txt"), config({{"windowscale", "3"}}));
}

TEST_F(Settings, SurviveARestartAndLeaveTheSaveFileAlone) {
    {
        startInAction("getitem3.");
        openMenu();
        digit('1');  // save now
        const std::string saved = readFile("files/save.dat");
        openSettings();
        digit('1');
        digit('1');
        digit('2');
        EXPECT_EQ(readFile("files/save.dat"), saved);
    }
    // A new start reads the config before anything else: the title screen (a saved game
    // exists) already plays at the kept volume.
    TForm1& f = start();
    ASSERT_EQ(u8(f.bamen), "title");
    EXPECT_EQ(f.MediaPlayer1->volumePercent(), 50);
    EXPECT_EQ(f.typingspeed(), 50);
    digit('2');  // continue
    openSettings();
    EXPECT_EQ(row(1), "　1.音量 ◀ 50% ▶");
    EXPECT_EQ(row(2), "　2.文字の速さ ◀ はやい ▶");
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

struct ConfigCase {
    const char* name;
    std::string bytes;
    bool damaged;
    int volume;
    int speed;
};

class Config : public Settings, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(Config, ReadAtStartUp) {
    const ConfigCase& c = GetParam();
    writeRaw("files/config.txt", c.bytes);
    testing::internal::CaptureStderr();
    TForm1& f = startInAction();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.MediaPlayer1->volumePercent(), c.volume);
    EXPECT_EQ(f.typingspeed(), c.speed);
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
                      ConfigCase{"OneGivenLastLineUnended", "\ntextspeed=15", false, 100, 15},
                      ConfigCase{"Empty", "", false, 100, 30},
                      ConfigCase{"ByteOrderMark", "\xEF\xBB\xBFvolume=25\ntextspeed=instant\n", false, 25, 0},
                      ConfigCase{"LoneCrLineEnds", "volume=25\rtextspeed=instant\r", false, 25, 0},
                      ConfigCase{"UnknownKeyOfANewerVersion", "volume=50\nspeed=fast\n", false, 50, 30},
                      // the steps of earlier versions: the nearest in time per character
                      ConfigCase{"FormerNormal", "textspeed=normal\n", false, 100, 90},
                      ConfigCase{"FormerFast", "textspeed=fast\n", false, 100, 0},
                      ConfigCase{"ValueNotOffered", "volume=60\ntextspeed=90\n", true, 100, 90},
                      ConfigCase{"OtherLetterCase", "volume=50\ntextspeed=Fast\n", true, 50, 30},
                      ConfigCase{"NoEquals", "volume 50\ntextspeed=50\n", true, 100, 50},
                      ConfigCase{"KeyTwiceTheFirstCounts", "volume=50\nvolume=25\n", true, 50, 30},
                      ConfigCase{"SpaceAroundValue", "volume= 50\ntextspeed=instant\n", true, 100, 0},
                      ConfigCase{"Binary", std::string("\0\xFF\x01=\nvolume=0\n", 14), true, 0, 30}),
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
    EXPECT_EQ(f.typingspeed(), 30);
    EXPECT_FALSE(f.reachmarkeron());
    openSettings();
    digit('1');
    EXPECT_EQ(readFile("files/config.txt"), config({{"volume", "0"}, {"reachmarker", "off"}}) + "language=en\n");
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
    openSettings();
    digit('1');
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
    openSettings();
    digit('1');
    EXPECT_EQ(readFile((player / "files/config.txt").string()), config());
    EXPECT_EQ(readFile((shipped / "files/config.txt").string()), "volume=0\n");
    TForm1& again = start();
    EXPECT_EQ(again.MediaPlayer1->volumePercent(), 100);
    qm::gamefiles::setInstalled(std::nullopt);
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

}  // namespace
}  // namespace qmtest
