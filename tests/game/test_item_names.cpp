// SPDX-License-Identifier: MIT
// Item names and descriptions from the item table: in the item list, in the use
// message, for an item the table does not list, and with faulty table lines.
#include "tests/game/MenuFixture.h"

namespace qmtest {
namespace {

class ItemNames : public MenuFixture {
protected:
    // Writes text/items.txt from UTF-8 lines, in CP932 with CR LF like a script.
    void writeTable(std::initializer_list<std::string> lines) { writeScript("items", lines); }

    std::string listEntry(int k) { return u8(label("Select" + std::to_string(k)).caption()); }
};

TEST_F(ItemNames, BuiltInTableNamesThePipe) {
    TForm1& f = startInAction("getitem1.");
    key('I');
    EXPECT_EQ(listEntry(1), "　1.鉄パイプ");
    clickOn(label("Select1"));
    EXPECT_EQ(f.equipitem, 1);
    EXPECT_EQ(meswin().rfind("鉄パイプを使う。\r\n\r\n　鉄パイプ…", 0), 0u) << meswin();
    EXPECT_GT(meswin().size(), std::string("鉄パイプを使う。\r\n\r\n　鉄パイプ…").size()) << "the description follows";
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

TEST_F(ItemNames, OverrideTableNamesListAndUseMessage) {
    // Item 7 is the last line, without a line break after it.
    writeRaw("text/items.txt", toCp932("1\tパイプ\t長い鉄の棒。\r\n\r\n// comment\r\n2\tコップ\t\r\n7\t十円玉\t硬貨。"));
    TForm1& f = startInAction("getitem2.getitem9.getitem7.");
    key('I');
    EXPECT_EQ(listEntry(1), "　1.コップ");
    EXPECT_EQ(listEntry(2), "　2.") << "an item the table does not list keeps the empty name";
    EXPECT_EQ(listEntry(3), "　3.十円玉");
    clickOn(label("Select3"));
    EXPECT_EQ(f.equipitem, 7);
    EXPECT_EQ(meswin(), "十円玉を使う。\r\n\r\n　十円玉…硬貨。");
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

TEST_F(ItemNames, UnlistedItemKeepsTheEmptyUseMessage) {
    writeTable({"1\tパイプ\t長い鉄の棒。"});
    TForm1& f = startInAction("getitem9.");
    key('I');
    clickOn(label("Select1"));
    EXPECT_EQ(f.equipitem, 9);
    EXPECT_EQ(meswin(), "を使う。\r\n\r\n　…");
}

TEST_F(ItemNames, Utf8TableWithByteOrderMark) {
    writeRaw("text/items.txt", "\xEF\xBB\xBF" "3\tかばん\t重い。\n");
    startInAction("getitem3.");
    key('I');
    EXPECT_EQ(listEntry(1), "　1.かばん");
}

// Each faulty line is reported once, with its line number, and skipped; the lines
// around it still name their items.
TEST_F(ItemNames, FaultyLinesAreReportedOnceAndSkipped) {
    writeTable({
        "1\tパイプ\t長い鉄の棒。",  // 1
        "2\tコップ",                 // 2: two fields
        "x3\tかばん\t重い。",        // 3: not a number
        "0\t零\tなし。",             // 4: not a positive number
        "5\t\t名前がない。",         // 5: no name
        "1\t別のパイプ\t二度目。",   // 6: listed before
        "6\t確認状\t紙。\t余り",     // 7: four fields
        "8\tマフラー\t暖かい。",     // 8
    });
    TForm1& f = startInAction("getitem1.getitem2.getitem5.getitem6.getitem8.");
    EXPECT_TRUE(errors().empty()) << "nothing has been named yet";
    key('I');
    const std::vector<std::string> shown = {"　1.パイプ", "　2.", "　3.", "　4.", "　5.マフラー"};
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(listEntry(k), shown[static_cast<std::size_t>(k - 1)]) << k;
    ASSERT_EQ(errors().size(), 6u);
    const int faulty[] = {2, 3, 4, 5, 6, 7};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(errors()[i].rfind("items, line " + std::to_string(faulty[i]) + ": ", 0), 0u) << errors()[i];
    EXPECT_NE(errors()[0].find("2 fields"), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[1].find("'x3' is not a valid integer value"), std::string::npos) << errors()[1];

    // Reopening the list reads no line again.
    key('I');
    key('I');
    clickOn(label("Select1"));
    EXPECT_EQ(f.equipitem, 1);
    EXPECT_EQ(errors().size(), 6u);
    EXPECT_EQ(u8(f.bamen), "itemuse");
}

TEST_F(ItemNames, UndecodableTableIsReportedAndNamesNothing) {
    writeRaw("text/items.txt", "1\t\x82\tX\r\n");  // a lead byte cut off by the tab
    TForm1& f = startInAction("getitem1.");
    key('I');
    EXPECT_EQ(listEntry(1), "　1.");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].rfind("items", 0), 0u) << errors()[0];
    EXPECT_EQ(u8(f.nowcommand), "item") << "the list still opens";
}

}  // namespace
}  // namespace qmtest
