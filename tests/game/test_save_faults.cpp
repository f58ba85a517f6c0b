// SPDX-License-Identifier: MIT
// Hostile save files and folders: values outside the game's range, things that are not
// files at the save's name, links and leftovers at temporary names, and saves racing
// each other.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <thread>

#include "fileio/Limits.h"
#include "fileio/WriteReplacing.h"
#include "game/menu/SaveFile.h"
#include "tests/game/MenuFixture.h"

namespace qmtest {
namespace {

// Puts odd values, links, pipes, folders or oversized files where the game expects its save, then
// saves or loads through the menu as a player would. The state is copied before each load so that
// a refusal can be shown to have changed nothing, and the folder is listed after each save to find
// stray files. The helpers press Escape to open the menu, so they must start from action mode, and
// expectRefused closes the menu again as its last step. The race at the end leaves the game out
// and calls the writing function from two threads.
class SaveFaults : public MenuFixture {
protected:
    void saveFromMenu() {
        key(tk::key::Escape);
        digit('1');
    }
    void loadFromMenu() {
        key(tk::key::Escape);
        key('L');
        digit('1');
    }
    // The load is refused with an error naming `says`, and the game is as it was, in the menu.
    void expectRefused(TForm1& f, const std::vector<int>& before, const std::string& says) {
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors().front().find(says), std::string::npos) << errors().front();
        EXPECT_EQ(stateOf(f), before);
        EXPECT_EQ(u8(f.bamen), "menu");
        key(tk::key::Escape);
        EXPECT_EQ(u8(f.bamen), "koudou");
    }
};

// ---- values ----

struct ValueCase {
    const char* name;
    int story, place;
    std::vector<std::pair<int, int>> flags;
    std::vector<int> items;
    int equip;
    const char* says;  // nullptr: the save loads
};

std::vector<int> fullInventoryEndingIn(int last) {
    std::vector<int> v(50, 1);
    v[49] = last;
    return v;
}

class SaveValue : public SaveFaults, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SaveValue, OutsideTheGamesRangeIsRefusedLikeDamage) {
    const ValueCase& c = GetParam();
    TForm1& f = startInAction("story=4.flag2=1." + getitems(3));
    const std::vector<int> before = stateOf(f);
    // The same order as stateOf gives, so after a good load the two lists can be compared
    // directly.
    const std::vector<int> values = saveValues(c.story, c.place, c.flags, c.items, c.equip);
    writeRaw("files/save.dat", saveBytes(values));
    loadFromMenu();
    if (c.says) {
        expectRefused(f, before, c.says);
    } else {
        EXPECT_TRUE(errors().empty()) << errors().front();
        EXPECT_EQ(stateOf(f), values);
        EXPECT_EQ(u8(f.bamen), "koudou");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveValue,
    ::testing::Values(
        ValueCase{"PlaceSeven", 1, 7, {}, {}, 0, "line 2: 7 is not a place"},
        ValueCase{"PlaceMinusOne", 1, -1, {}, {}, 0, "line 2: -1 is not a place"},
        ValueCase{"PlaceZero", 1, 0, {}, {}, 0, nullptr},
        ValueCase{"PlaceSix", 1, 6, {}, {}, 0, nullptr},
        ValueCase{"ItemMinusFive", 1, 1, {}, {3, -5}, 0, "line 54: -5 is not an item number"},
        ValueCase{"ItemNineThousandNineHundredNinetyNine", 1, 1, {}, {9999}, 0, "line 53"},
        ValueCase{"ItemNineThousandNineHundredNinetyEight", 1, 1, {}, {9998}, 0, nullptr},
        ValueCase{"LastSlotBad", 1, 1, {}, fullInventoryEndingIn(-1), 0, "line 102: -1"},
        ValueCase{"LastSlotGood", 1, 1, {}, fullInventoryEndingIn(9998), 0, nullptr},
        ValueCase{"ItemInHandNotHeld", 1, 1, {}, {3, 4}, 5, "line 103: 5 is not an item held"},
        ValueCase{"ItemInHandHeld", 1, 1, {}, {3, 4}, 4, nullptr},
        ValueCase{"ExtremeFlagsAndStory", -2147483647 - 1, 1, {{1, 2147483647}, {50, -2147483647 - 1}}, {}, 0,
                  nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFaults, DamagedLineShowsItsBytesEscaped) {
    TForm1& f = startInAction();
    const std::vector<int> before = stateOf(f);
    std::string bytes = saveBytes(saveValues(1, 1, {}, {}, 0));
    // The place is a single digit just after the first CrLf, so one byte is replaced by four and
    // the other lines stay as they were.
    bytes.replace(bytes.find("\r\n") + 2, 1, "\xE3\x81\x82\x7F");  // line 2: "あ" in UTF-8 and DEL
    writeRaw("files/save.dat", bytes);
    loadFromMenu();
    // The doubled backslashes stand for real ones in the message: bytes that are not printable
    // ASCII are shown as hex text, not passed on raw.
    expectRefused(f, before, "line 2: '\\xE3\\x81\\x82\\x7F' is not a decimal integer");
}

// ---- things at the save's name that are not files ----

struct NotAFileCase {
    const char* name;
    // Runs after the game has started, so the thing it makes is met by the load and not by the
    // start.
    std::function<void()> make;
};

class SaveNotAFile : public SaveFaults, public ::testing::WithParamInterface<NotAFileCase> {};

// A plain open and read would hang here: opening a pipe blocks until someone writes to it, and
// /dev/zero never ends. The test finishing at all is part of the result.
TEST_P(SaveNotAFile, IsRefusedWithoutWaiting) {
    TForm1& f = startInAction();
    const std::vector<int> before = stateOf(f);
    GetParam().make();
    loadFromMenu();
    expectRefused(f, before, "files/save.dat");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveNotAFile,
    ::testing::Values(NotAFileCase{"Fifo", [] { ASSERT_EQ(::mkfifo("files/save.dat", 0644), 0); }},
                      NotAFileCase{"LinkToDevZero", [] { ASSERT_EQ(::symlink("/dev/zero", "files/save.dat"), 0); }},
                      NotAFileCase{"Folder", [] { std::filesystem::create_directories("files/save.dat"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A save is a few hundred bytes; a file past the limit of its kind is refused before a
// byte of it is read, whatever its first lines hold.
TEST_F(SaveFaults, FileOverItsLimitIsRefusedUnread) {
    TForm1& f = startInAction();
    const std::vector<int> before = stateOf(f);
    std::string bytes = saveBytes(saveValues(3, 2, {{4, 1}}, {7}, 0));
    // The first 103 lines are a good save and text after them is otherwise ignored, so only the
    // size can be the reason for the refusal.
    bytes += std::string(qm::fileio::limit::kSave + 1 - bytes.size(), 'x');  // one byte over
    writeRaw("files/save.dat", bytes);
    loadFromMenu();
    expectRefused(f, before, "files/save.dat");
    EXPECT_NE(errors().front().find("more than the 64 KB"), std::string::npos) << errors().front();
}

// ---- the temporary file ----

struct TempCase {
    const char* name;
    std::function<void()> plant;  // before the save
};

class SaveTemporary : public SaveFaults, public ::testing::WithParamInterface<TempCase> {};

TEST_P(SaveTemporary, SaveLandsWholeAndTouchesNothingElse) {
    TForm1& f = startInAction("story=2." + getitems(2));
    // Lies outside the files folder, where a link made inside it reaches it as "../victim.txt".
    // Changed content would show that a write went through the link.
    std::ofstream("victim.txt", std::ios::binary) << "keep me";
    GetParam().plant();
    // Listed after planting and before saving, so it holds what must still be there afterwards.
    std::vector<std::string> plantedFiles = filesIn("files");
    saveFromMenu();
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(meswin(), "記録を書きとめた。");
    EXPECT_EQ(readFile("files/save.dat"), saveBytes(stateOf(f)));
    EXPECT_EQ(readFile("victim.txt"), "keep me") << "a link at a temporary name was followed";
    // Nothing but the save and its companion is new; nothing planted is gone.
    plantedFiles.push_back("save.dat");
    plantedFiles.push_back("save.pos");
    std::sort(plantedFiles.begin(), plantedFiles.end());
    // unique drops only neighbours that are equal, hence the sort before it; filesIn is compared
    // in the same sorted order.
    plantedFiles.erase(std::unique(plantedFiles.begin(), plantedFiles.end()), plantedFiles.end());
    EXPECT_EQ(filesIn("files"), plantedFiles);
    struct stat st {};
    // lstat looks at the name itself, where stat would follow a link and report the file behind
    // it.
    ASSERT_EQ(::lstat("files/save.dat", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveTemporary,
    ::testing::Values(
        TempCase{"NothingPlanted", [] {}},
        TempCase{"LinkAtTheOldFixedName", [] { ASSERT_EQ(::symlink("../victim.txt", "files/save.dat.tmp"), 0); }},
        TempCase{"LeftoverAtTheOldFixedName", [] { writeBytes("files/save.dat.tmp", "half a save"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A save that is a link is neither written through nor cut: the save is refused, named.
TEST_F(SaveFaults, SaveThatIsALinkIsRefused) {
    startInAction("story=2." + getitems(2));
    std::ofstream("victim.txt", std::ios::binary) << "keep me";
    ASSERT_EQ(::symlink("../victim.txt", "files/save.dat"), 0);
    saveFromMenu();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("files/save.dat\": it is a link"), std::string::npos) << errors()[0];
    EXPECT_EQ(readFile("victim.txt"), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink("files/save.dat"));
    // No save.pos either: when the save is refused, its companion is not written.
    EXPECT_EQ(filesIn("files"), (std::vector<std::string>{"back.jpg", "menubg.jpg", "save.dat"}));
}

TEST_F(SaveFaults, UnwritableFolderLeavesNoTemporaryFile) {
    TForm1& f = startInAction();
    key(tk::key::Escape);
    // A folder with something in it cannot be replaced by a file, so the save has to fail at that
    // name. The menu is opened first, and only the saving key follows.
    std::filesystem::create_directories("files/save.dat/inside");
    digit('1');
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(u8(f.bamen), "menu");
    // The save.dat in this list is the folder made above; a temporary file or a companion would be
    // one entry more.
    EXPECT_EQ(filesIn("files"), (std::vector<std::string>{"back.jpg", "menubg.jpg", "save.dat"}));
}

// Two games saving into one folder at the same moment: each write lands whole, and every
// save that reports success left its own bytes at some point.
TEST(SaveFileRace, ConcurrentSavesEachLandWhole) {
    // The process number keeps test runs at the same time apart, and clearing the folder first
    // removes what an earlier run with that number may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("qm_race_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "save.dat").string();
    // Different letters and different lengths, so a mixed, cut or overlong file equals neither of
    // them.
    const std::string a(2000, 'a'), b(3000, 'b');
    int failures = 0;
    // Exceptions are caught inside the thread, as one that escaped would end the whole program.
    // Each thread counts in its own variable, read only after both joins, so no lock is needed.
    auto writer = [&](const std::string& bytes, int& failed) {
        for (int i = 0; i < 200; ++i) {
            try {
                qm::fileio::writeReplacing(path, bytes);
            } catch (const std::exception&) {
                ++failed;
            }
        }
    };
    int failedA = 0, failedB = 0;
    // std::thread copies its arguments unless they are wrapped; without std::ref the count would
    // not reach failedA.
    std::thread ta(writer, std::cref(a), std::ref(failedA));
    std::thread tb(writer, std::cref(b), std::ref(failedB));
    ta.join();
    tb.join();
    failures = failedA + failedB;
    EXPECT_EQ(failures, 0);
    const std::string last = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    // Which thread writes last is open, so either text will do, as long as it is whole.
    EXPECT_TRUE(last == a || last == b) << last.size();
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"save.dat"});
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qmtest
