// SPDX-License-Identifier: MIT
// Where the game's files are: the working folder, or an installed game's shipped folder
// and the player's data folder.
#include <cstdlib>
#include <optional>

#include "game/form/GameFiles.h"
#include "tests/game/MenuFixture.h"
#include "toolkit/Error.h"

namespace qmtest {
namespace {

namespace gf = qm::gamefiles;
namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The working folder holds no files/: "shipped" plays the installed share folder and
// "player" the player's data folder.
class InstalledGame : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        shipped_ = fs::current_path() / "shipped";
        player_ = fs::current_path() / "player";
        gf::setInstalled(gf::Installed{shipped_, player_});
    }
    void TearDown() override {
        gf::setInstalled(std::nullopt);
        MenuFixture::TearDown();
    }
    static void put(const fs::path& path, const std::string& bytes) { writeBytes(path, bytes); }

    fs::path shipped_, player_;
};

TEST_F(GameFixture, FromTheWorkingFolderANameIsItsOwnPath) {
    for (auto use : {gf::Use::Read, gf::Use::Write})
        for (const char* name : {"files/save.dat", "text/demo1.txt", "files/config.txt"})
            EXPECT_EQ(gf::gamefile(name, use), name);
    EXPECT_TRUE(fs::is_empty(fs::current_path())) << "nothing is created";
}

TEST_F(InstalledGame, ReadingTakesThePlayersFileFirstThenTheShippedOne) {
    put(player_ / "files/mine.jpg", "p");
    put(player_ / "files/both.jpg", "p");
    put(shipped_ / "files/both.jpg", "s");
    put(shipped_ / "files/theirs.jpg", "s");
    struct Case {
        const char* name;
        fs::path expected;
    } cases[] = {
        {"files/mine.jpg", player_ / "files/mine.jpg"},
        {"files/both.jpg", player_ / "files/both.jpg"},
        {"files/theirs.jpg", shipped_ / "files/theirs.jpg"},
        // Missing everywhere: the player's path, where such a file would go.
        {"files/none.jpg", player_ / "files/none.jpg"},
    };
    for (const Case& c : cases) EXPECT_EQ(gf::gamefile(c.name), c.expected.string()) << c.name;
    EXPECT_FALSE(fs::exists(player_ / "text")) << "reading creates nothing";
}

TEST_F(InstalledGame, WritingGoesToThePlayersFolderCreatedOnFirstNeed) {
    put(shipped_ / "files/config.txt", "shipped");
    EXPECT_FALSE(fs::exists(player_));
    EXPECT_EQ(gf::gamefile("files/config.txt", gf::Use::Write), (player_ / "files/config.txt").string());
    EXPECT_TRUE(fs::is_directory(player_ / "files"));
    EXPECT_FALSE(fs::exists(player_ / "files/config.txt")) << "the folder is made, the file is the caller's";
}

TEST_F(InstalledGame, WritingFailsClearlyWhenThePlayersFolderCannotBeMade) {
    put(player_, "a file where the folder should be");
    try {
        gf::gamefile("files/save.dat", gf::Use::Write);
        FAIL() << "no error";
    } catch (const tk::Error& e) {
        EXPECT_NE(std::string(e.what()).find(player_.string()), std::string::npos) << e.what();
    }
    gf::setInstalled(gf::Installed{shipped_, {}});
    EXPECT_THROW(gf::gamefile("files/save.dat", gf::Use::Write), tk::Error);
}

TEST(GameFiles, PlayersFolderComesFromTheEnvironment) {
    struct Case {
        const char* xdgDataHome;  // nullptr: unset
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data/me", "/home/me", "/data/me/quillmarsh"},
        {nullptr, "/home/me", "/home/me/.local/share/quillmarsh"},
        {"", "/home/me", "/home/me/.local/share/quillmarsh"},
        // A relative XDG_DATA_HOME is invalid and ignored, and so is a relative HOME.
        {"data/me", "/home/me", "/home/me/.local/share/quillmarsh"},
        {"data/me", "home/me", ""},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(gf::playerFolder().string(), c.expected) << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
    }
}

// The home folder, where a desktop starts the game, may hold a files/ of its own.
TEST_F(GameFixture, StartupChoosesTheWorkingFolderOnlyWhenItHoldsTheGamesFiles) {
    ScopedEnv xdg("XDG_DATA_HOME", (fs::current_path() / "data").c_str());
    const fs::path shipped = fs::current_path() / "share";
    const std::string installedSave = (fs::current_path() / "data/quillmarsh/files/save.dat").string();
    struct Case {
        const char* what;
        std::vector<std::string> working;  // files under the working folder
        bool ships;                        // the shipped folder holds files/back.jpg
        bool workingFolder;
    } cases[] = {
        {"no files/", {"text/demo1.txt"}, true, false},
        {"a files/ of someone else's", {"files/notes.txt"}, true, false},
        {"a files/ with a shipped file", {"files/back.jpg"}, true, true},
        {"a game that ships nothing", {"files/notes.txt"}, false, true},
    };
    for (const Case& c : cases) {
        fs::remove_all("files");
        fs::remove_all("share");
        for (const auto& f : c.working) writeBytes(f, "x");
        if (c.ships) writeBytes(shipped / "files/back.jpg", "x");
        gf::chooseAtStartup(shipped);
        EXPECT_EQ(gf::gamefile("files/save.dat", gf::Use::Write), c.workingFolder ? "files/save.dat" : installedSave)
            << c.what;
    }
    gf::setInstalled(std::nullopt);
}

// The game as a player meets it once installed: shipped backdrops and tunes, an override
// in the player's text/, the save in the player's files/, the title screen on the next start.
TEST_F(InstalledGame, GamePlaysSavesAndContinuesFromThePlayersFolder) {
    put(shipped_ / "files/menubg.jpg", jpegBytes(660, 312, kMenuBgColor));
    put(shipped_ / "files/back.jpg", jpegBytes(660, 440, kBackColor));
    put(shipped_ / "files/midi01.mid", shortTune());
    put(player_ / "text/demo1.txt", toCp932("midi01place1.actorx260.actor_ractor_graphic=actor1.winx18.winy390.endcl\r\n"));
    TForm1& f = start();
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(u8(f.bamen), "koudou") << "the player's demo1 ran";
    EXPECT_EQ(f.MediaPlayer1->fileName(), (shipped_ / "files/midi01.mid").string());

    key(tk::key::Escape);
    const std::uint32_t px = f.Bg->picture()->pixel(100, 100);
    EXPECT_NEAR(static_cast<int>(px & 255), 255, 8) << "the shipped menubg.jpg";
    digit('1');
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(readFile((player_ / "files/save.dat").string()), saveBytes(stateOf(f)));
    EXPECT_EQ(filesIn((player_ / "files").string()), (std::vector<std::string>{"save.dat", "save.pos"}));
    EXPECT_EQ(filesIn((shipped_ / "files").string()), (std::vector<std::string>{"back.jpg", "menubg.jpg", "midi01.mid"}));
    EXPECT_FALSE(fs::exists("files")) << "nothing is written to the working folder";

    TForm1& again = start();
    EXPECT_EQ(u8(again.bamen), "title");
    EXPECT_EQ(u8(label("Com2").caption()), "2:つづきから");
    digit('2');
    EXPECT_EQ(u8(again.bamen), "koudou");
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
}  // namespace qmtest
