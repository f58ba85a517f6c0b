// SPDX-License-Identifier: MIT
// Saving and loading the one saved game: the file's bytes, the round trip, damaged and
// unwritable files.
#include "tests/game/MenuFixture.h"

namespace qmtest {
namespace {

class Save : public MenuFixture {
protected:
    // Action mode in place 1 facing the attendant (ppl3), whose "look" script changes the
    // story, a flag and the items.
    TForm1& startFacingAttendant(const std::string& commands) {
        writeScript("ppl1_3", {"/com1", "story=7.flag9=4.lostitem101.getitem55.見た。"});
        return startInAction(commands, 167, "actor_r");
    }

    void saveFromMenu() {
        key(tk::key::Escape);
        digit('1');
    }
    void loadFromMenu() {
        key(tk::key::Escape);
        key('L');
        digit('1');
    }
};

TEST_F(Save, FileBytesAreTheStateInDecimalLinesWithCrLf) {
    TForm1& f = startInAction("story=3.flag1=2.flag3-5.flag50=2147483647." + getitems(2) + "getitem9998.getitem9.");
    ASSERT_EQ(f.flag[3], -5);
    saveFromMenu();
    std::vector<int> expected = saveValues(3, 1, {{1, 2}, {3, -5}, {50, 2147483647}}, {101, 102, 9998, 9}, 0);
    const std::string bytes = readFile("files/save.dat");
    EXPECT_EQ(bytes, saveBytes(expected));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 103);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 103);
    EXPECT_EQ(bytes.substr(0, 8), "3\r\n1\r\n2\r");
    EXPECT_NE(bytes.find("\r\n-5\r\n"), std::string::npos);
    // Nothing but the save file and its companion (the position) is left behind.
    EXPECT_EQ(filesIn("files"), (std::vector<std::string>{"back.jpg", "menubg.jpg", "save.dat", "save.pos"}));
}

TEST_F(Save, FreshGameInPlaceOne) {
    startInAction();
    saveFromMenu();
    std::string expected = "1\r\n1\r\n";
    for (int i = 0; i < 101; ++i) expected += "0\r\n";
    EXPECT_EQ(readFile("files/save.dat"), expected);
}

TEST_F(Save, RoundTripThroughTheLoadPrompt) {
    TForm1& f = startFacingAttendant("story=2.flag4-3." + getitems(3));
    saveFromMenu();
    const std::vector<int> saved = stateOf(f);

    digit('1');  // look at the attendant: story, a flag and the items change
    ASSERT_EQ(f.story, 7);
    ASSERT_EQ(f.flag[9], 4);
    ASSERT_EQ(f.item[3], 55);
    tick(12);
    type(u'\'');  // one step to the right
    const int walkedTo = f.actor_x;
    ASSERT_NE(walkedTo, 167);

    loadFromMenu();
    EXPECT_EQ(stateOf(f), saved);
    EXPECT_EQ(f.flag[4], -3);
    // The companion beside the save gives back where the character stood.
    EXPECT_EQ(f.actor_x, 167);
    EXPECT_NE(walkedTo, 167);
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_FALSE(f.menumode);
    EXPECT_EQ(meswin(), "さて、どうしようか。");
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(Save, SavingTwiceKeepsOnlyTheSecondState) {
    TForm1& f = startFacingAttendant(getitems(2));
    saveFromMenu();
    digit('1');
    ASSERT_EQ(f.story, 7);
    tick(12);
    saveFromMenu();
    EXPECT_EQ(readFile("files/save.dat"), saveBytes(stateOf(f)));
    EXPECT_EQ(filesIn("files"), (std::vector<std::string>{"back.jpg", "menubg.jpg", "save.dat", "save.pos"}));
}

// ---- damaged files: the error box, and nothing changes ----

struct DamagedCase {
    const char* name;
    std::string bytes;
    const char* says;  // part of the error message
};

std::string goodLines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::to_string(i + 1) + "\r\n";
    return s;
}

class DamagedSave : public Save, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSave, ChangesNothingAndShowsAnError) {
    const auto& c = GetParam();
    TForm1& f = startInAction("story=4.flag2=1." + getitems(3));
    const std::vector<int> before = stateOf(f);
    writeRaw("files/save.dat", c.bytes);
    loadFromMenu();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors().front().find("files/save.dat"), std::string::npos) << errors().front();
    EXPECT_NE(errors().front().find(c.says), std::string::npos) << errors().front();
    EXPECT_EQ(stateOf(f), before);
    // Still in the menu, with its two choices; the game goes on from there.
    EXPECT_EQ(u8(f.bamen), "menu");
    EXPECT_EQ(u8(f.nowcommand), "menu");
    EXPECT_TRUE(label("Select1").visible());
    key(tk::key::Escape);
    EXPECT_EQ(u8(f.bamen), "koudou");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSave,
    ::testing::Values(
        DamagedCase{"Empty", "", "0 lines"},
        DamagedCase{"ShortFile", goodLines(102), "102 lines"},
        DamagedCase{"NotANumber", goodLines(39) + "abc\r\n" + goodLines(63), "line 40"},
        DamagedCase{"EmptyLine", goodLines(50) + "\r\n" + goodLines(52), "line 51"},
        DamagedCase{"PastThirtyTwoBits", goodLines(102) + "2147483648\r\n", "line 103"},
        DamagedCase{"TrailingSpace", "1 \r\n" + goodLines(102), "line 1"},
        DamagedCase{"NulByte", goodLines(101) + std::string("\x00\n1\n", 4), "line 102"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Save, AnyLineEndAndExtraLinesAreRead) {
    TForm1& f = startInAction();
    std::string bytes;
    const std::vector<int> values = saveValues(5, 2, {{7, -1}}, {3, 4}, 3);
    for (std::size_t i = 0; i < values.size(); ++i) bytes += std::to_string(values[i]) + (i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r" : "\r\n");
    bytes += "garbage after the last line\r\n";
    writeRaw("files/save.dat", bytes);
    loadFromMenu();
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(stateOf(f), values);
    EXPECT_EQ(f.place, 2);
}

// ---- a folder that cannot take the file ----

class UnwritableSave : public Save, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnwritableSave, ShowsTheErrorAndTheMenuStaysOpen) {
    TForm1& f = startInAction();
    key(tk::key::Escape);
    clearErrors();
    if (std::string(GetParam()) == "NoFolder") {
        std::filesystem::remove_all("files");
    } else {
        std::filesystem::create_directories("files/save.dat/inside");
    }
    digit('1');
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors().front().find("files/save.dat"), std::string::npos) << errors().front();
    EXPECT_EQ(u8(f.bamen), "menu");
    EXPECT_TRUE(f.menumode);
    EXPECT_NE(meswin(), "記録を書きとめた。");
    EXPECT_FALSE(std::filesystem::exists("files/save.dat.tmp"));
    // Still usable: the menu closes.
    digit('2');
    EXPECT_EQ(u8(f.bamen), "koudou");
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableSave, ::testing::Values("NoFolder", "SaveIsAFolder"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace qmtest
