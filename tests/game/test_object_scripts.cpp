// SPDX-License-Identifier: MIT
// Object scripts started by the action commands: the section and page chosen by the
// scan, the item fallback, the caption hand-off and scenario choices with their slide-in.
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/ScenarioFixture.h"
#include "toolkit/Keys.h"

namespace qmtest {
namespace {

using ObjectScripts = ScenarioFixture;

// Sections at lines 3, 8, 29 and 60, with page lines inside them.
std::vector<std::string> sectionedScript() {
    std::vector<std::string> l(70, "");
    // Takes line numbers counted from 1, as error messages do, so at(3) fills l[2]. n must stay
    // within 1 to 70; lines not set here remain empty.
    auto at = [&](int n, const char* text) { l[static_cast<std::size_t>(n - 1)] = text; };
    at(1, "//sectioned");
    at(3, "/com1"), at(4, "見る");
    at(5, "page_flag13>0"), at(6, "見る頁");
    at(8, "/com2"), at(9, "話す");
    at(29, "/com3"), at(30, "手");
    at(33, "page_flag13>0"), at(34, "手A");
    // This section holds two page lines, so both can be true at once and the later one has to win.
    at(53, "page_flag14=5"), at(54, "手B");
    at(60, "/com4"), at(61, "叩く");
    // The game starts with story at 1, so this page is true unless a case sets another value.
    at(63, "page_story=1"), at(64, "叩くA");
    at(66, "page_flag13>0"), at(67, "叩くB");
    return l;
}

// commands sets up the flags before the action, action is the number of the command, and caption
// is the expected text without its padding.
struct ScanCase {
    const char* commands;
    int action;
    const char* caption;
};

class PageScan : public ScenarioFixture, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(PageScan, LastHitBeforeTheScanStopsWins) {
    writeScript("ppl1_3", sectionedScript());
    TForm1& f = startInFrontOfAttendant(GetParam().commands);
    act(GetParam().action);
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(u8(f.activeobj), "ppl3");
    EXPECT_EQ(u8(f.bamen), "koudou");
    // The caption label pads its text with one full-width space on each side.
    EXPECT_EQ(u8(label("act_caption1").caption()), std::string("　") + GetParam().caption + "　");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageScan,
    ::testing::Values(ScanCase{"flag13=1.flag14=5.", 3, "手B"}, ScanCase{"flag13=1.", 3, "手A"},
                      ScanCase{"", 3, "手"}, ScanCase{"flag13=1.", 4, "叩くB"}, ScanCase{"", 4, "叩くA"},
                      ScanCase{"story=2.", 4, "叩く"}, ScanCase{"flag13=1.", 1, "見る頁"},
                      ScanCase{"", 1, "見る"}, ScanCase{"flag13=1.", 2, "話す"}));

struct PageLineCase {
    const char* commands;
    const char* pageLine;
    const char* shown;
};

class PageLines : public ScenarioFixture, public ::testing::WithParamInterface<PageLineCase> {};

TEST_P(PageLines, Condition) {
    writeScript("ppl1_3", {"//x", "", "/com1", "既定", "page_flag1=1", "旗", GetParam().pageLine, "頁"});
    startInFrontOfAttendant(GetParam().commands);
    act(1);
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(u8(label("act_caption1").caption()), std::string("　") + GetParam().shown + "　");
}

// The comparisons are strict, so flag14=3 fails ">3" and leaves 既定. Where flag1=1 makes the
// earlier page true, a false tested page falls back to 旗 instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageLines,
    ::testing::Values(PageLineCase{"flag14=4.", "page_flag14>3", "頁"}, PageLineCase{"flag14=3.", "page_flag14>3", "既定"},
                      PageLineCase{"flag14=2.", "page_flag14<3", "頁"}, PageLineCase{"story=5.", "page_story>4", "頁"},
                      PageLineCase{"story=4.", "page_story>4", "既定"}, PageLineCase{"story=3.", "page_story<4", "頁"},
                      PageLineCase{"story=-2.", "page_story=-2", "頁"},
                      // no operator of its own: the one of the page line before ("=") applies
                      PageLineCase{"flag1=1.", "page_story 1", "頁"}, PageLineCase{"flag1=1.", "page_story 2", "旗"},
                      // the later of two true pages wins
                      PageLineCase{"flag1=1.flag2=1.", "page_flag2=1", "頁"},
                      // flags the game does not hold never hit
                      PageLineCase{"", "page_flag51=0", "既定"}, PageLineCase{"", "page_flag0=0", "既定"}));

// An item in hand, reached as the player does it: the saved game holds item 5 in hand
// and is loaded from the menu.
struct ItemCase {
    std::vector<std::string> script;
    const char* caption;
};

class ItemInHand : public ScenarioFixture, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemInHand, PageItemOrFallback) {
    writeScript("ppl1_3", GetParam().script);
    TForm1& f = startInFrontOfAttendant();
    // The file has 2 + 50 + 50 + 1 = 103 lines. The second loop starts at 2 because the 5 before
    // it is already the first line of its block of fifty.
    std::string save = "1\r\n1\r\n";
    for (int i = 1; i <= 50; ++i) save += "0\r\n";
    save += "5\r\n";
    for (int i = 2; i <= 50; ++i) save += "0\r\n";
    save += "5\r\n";
    writeRaw("files/save.dat", save);
    writeJpg("menubg", 660, 312, tk::rgb(0, 0, 80));  // the menu's backdrop lives only beside the game
    // Loads as a player would: Esc opens the menu, L asks the question and the first choice
    // confirms it. The ASSERT below stops the test if the item did not arrive, since the captions
    // would then prove nothing.
    press(tk::key::Escape);
    press('L', u'l');
    clickOn(label("Select1"));
    ASSERT_EQ(f.equipitem, 5);
    ASSERT_EQ(u8(f.bamen), "koudou");
    act(1);
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(u8(label("act_caption1").caption()), std::string("　") + GetParam().caption + "　");
    // The hand is empty afterwards in all three cases, even when the item had no use here.
    EXPECT_EQ(f.equipitem, 0);
    // Only the loaded copy changed: the file is as written.
    std::ifstream in("text/ppl1_3.txt", std::ios::binary);
    // getline removes only the line feed, and binary mode keeps the carriage return, so the
    // comparison also covers the line ending.
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "//x\r");
}

// Without any page_item line the fallback sentence appears. A matching item shows its page, and a
// page for another item (7 against 5) suppresses the fallback, leaving the section's own text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemInHand,
    ::testing::Values(ItemCase{{"//x", "", "/com1", "既定"}, "ここで使っても意味が無いようだ。"},
                      ItemCase{{"//x", "", "/com1", "既定", "page_item=5", "使った"}, "使った"},
                      ItemCase{{"//x", "", "/com1", "既定", "page_item=7", "別の物"}, "既定"}));

// The value after "=" is not a number. The error names the script and the line counted from 1, and
// the action ends with the command buttons still up.
TEST_F(ObjectScripts, MalformedPageLineLeavesTheGameInActionMode) {
    writeScript("ppl1_3", {"//x", "", "/com1", "既定", "page_flag1=x", "頁"});
    TForm1& f = startInFrontOfAttendant();
    act(1);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("ppl1_3: line 5"), std::string::npos) << errors()[0];
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_FALSE(f.act_caption_mode);
    EXPECT_TRUE(label("Com1").visible());
    EXPECT_EQ(f.printchu, 0);
}

TEST_F(ObjectScripts, ScriptThatCannotBeDecodedLeavesTheGameInActionMode) {
    // The explicit length is 7 bytes for the section line with its line ending plus 3 bytes after
    // it. A good /com2 line does not save the script: the whole file is rejected.
    writeRaw("text/ppl1_3.txt", std::string("/com2\r\n\x81\x20\x81", 10));
    TForm1& f = startInFrontOfAttendant();
    act(2);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("ppl1_3"), std::string::npos) << errors()[0];
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_FALSE(f.act_caption_mode);
    EXPECT_TRUE(label("Com2").visible());
}

// Only 見た reaches the caption: balloon1 is taken as a command, and the text after kg0 is left out.
// mesno stays 0 because the script does not go on to its next line.
TEST_F(ObjectScripts, CaptionModeHandsTheFirstLineToTheCaptionRack) {
    writeScript("ppl1_3", {"//x", "", "/com1", "balloon1見たkg0二行目", "次の行"});
    TForm1& f = startInFrontOfAttendant();
    act(1);
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_FALSE(f.act_caption_mode);
    EXPECT_EQ(f.mesno, 0);
    EXPECT_EQ(f.printchu, 0);
    auto& c1 = label("act_caption1");
    EXPECT_EQ(u8(c1.caption()), "　見た　");
    EXPECT_TRUE(c1.visible());
    EXPECT_EQ(c1.left(), 130);
    EXPECT_EQ(f.caption_time, 500);
    EXPECT_TRUE(f.balloon->visible());
    const tk::Image& target = image("ppl3");
    // Centres on the person's image, then shifts 15 pixels to the left.
    EXPECT_EQ(f.balloon->left(), target.left() + target.width() / 2 - 15);
    EXPECT_EQ(f.balloon_time, 250);
    EXPECT_EQ(meswin(), "さて、どうしようか。");  // nothing typed: action mode's prompt
    // The caption slides two pixels a tick: 130 - 9 * 2 = 112.
    tick(9);
    EXPECT_EQ(c1.left(), 112);
}

// messagemode switches from captions to the message window, so each click then advances one line
// until endcl returns to action mode. The checks cut the text at the first line break; without a
// break, find gives npos and substr keeps it all.
TEST_F(ObjectScripts, MessagemodeTypesTheObjectScriptIntoTheMessageWindow) {
    writeScript("ppl1_3", {"//x", "", "/com2", "messagemode話しかけた", "続き", "endcl"});
    TForm1& f = startInFrontOfAttendant();
    act(2);
    EXPECT_EQ(u8(f.bamen), "mes");
    EXPECT_EQ(meswin().substr(0, meswin().find("\r\n")), "話しかけた");
    EXPECT_FALSE(f.balloon->visible());
    next();
    EXPECT_EQ(meswin().substr(0, meswin().find("\r\n")), "続き");
    next();
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ObjectScripts, ChoiceSlidesInAndIsPickedInTheSameClick) {
    writeScript("ppl1_3", {"//x", "", "/com2", "messagemode前の行", "slctはい/7.いいえ", "はいの行", "いいえの行"});
    TForm1& f = startInFrontOfAttendant();
    act(2);
    next();
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(u8(f.nowcommand), "sentaku");
    EXPECT_EQ(f.select[1], 6);
    EXPECT_EQ(f.select[2], 7);
    auto& s1 = label("Select1");
    auto& s2 = label("Select2");
    EXPECT_EQ(u8(s1.caption()), "　1.はい");
    EXPECT_EQ(u8(s2.caption()), "　2.いいえ");
    EXPECT_EQ(s1.width(), 240);
    EXPECT_EQ(s1.top(), 112);
    EXPECT_EQ(s2.top(), 142);
    EXPECT_EQ(s1.left(), 152);
    EXPECT_EQ(s2.left(), 162);
    EXPECT_TRUE(s1.visible() && s1.enabled());
    EXPECT_FALSE(label("Select3").visible());
    EXPECT_FALSE(f.Chara->visible());
    EXPECT_FALSE(f.Pagecursor->visible());
    EXPECT_EQ(meswin().substr(0, meswin().find("\r\n")), "前の行");  // until the pick empties it

    // Each label moves one pixel a tick until it reaches 142. Select1 starts at 152 and needs 10
    // ticks, Select2 starts at 162 and needs 20, so after 25 ticks both stand still.
    tick(1);
    EXPECT_EQ(s1.left(), 151);
    tick(9);
    EXPECT_EQ(s1.left(), 142);
    EXPECT_EQ(s2.left(), 152);
    tick(15);
    EXPECT_EQ(s1.left(), 142);
    EXPECT_EQ(s2.left(), 142);

    // Clicks elsewhere and Enter do not advance the script.
    next();
    press(tk::key::Enter, u'\r');
    EXPECT_EQ(f.mesno, 5);

    // Hovering colours a choice, and moving away must restore white.
    app().mouseMove(s2.left() + 5, s2.top() + 5);
    EXPECT_EQ(s2.fontColor(), tk::rgb(175, 166, 136));
    app().mouseMove(600, 400);
    EXPECT_EQ(s2.fontColor(), tk::clWhite);

    // One click both picks and shows the target line, with no further advance needed. The targets
    // are reset to 0, so the old choice leaves none behind.
    clickOn(s2);
    EXPECT_EQ(meswin().substr(0, meswin().find("\r\n")), "いいえの行");
    EXPECT_EQ(f.mesno, 7);
    EXPECT_EQ(u8(f.nowcommand), "");
    EXPECT_FALSE(s1.visible());
    EXPECT_EQ(f.select[1], 0);
}

TEST_F(ObjectScripts, ChoicesPastTheEighthAreIgnored) {
    TForm1& f = startScript({"slctA/3.B/3.C/3.D/3.E/3.F/3.G/3.H/3.I/3.J", "", "行"});
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(f.select[8], 3);
    EXPECT_EQ(u8(f.selectcaption[8]), "H");
    EXPECT_EQ(u8(f.selectcaption[7]), "G");
    auto& s8 = label("Select8");
    EXPECT_TRUE(s8.visible());
    EXPECT_EQ(u8(s8.caption()), "　8.H");
    // The choice layout places labels 1 to 5 only.
    EXPECT_EQ(s8.left(), 440);
    EXPECT_EQ(s8.top(), 236);
    EXPECT_EQ(label("Select6").top(), 180);
    // Keys 1..6 pick too; a free slot picks nothing.
    clickOn(s8);
    EXPECT_EQ(f.mesno, 3);
}

TEST_F(ObjectScripts, ChoiceKeyOnAFreeSlotDoesNothing) {
    TForm1& f = startScript({"slctA/3.B", "一", "二", "三"});
    press('3', u'3');
    EXPECT_EQ(u8(f.nowcommand), "sentaku");
    EXPECT_EQ(f.mesno, 1);
    press('1', u'1');
    EXPECT_EQ(f.mesno, 2);
    EXPECT_EQ(meswin().substr(0, meswin().find("\r\n")), "一");
}

}  // namespace
}  // namespace qmtest
