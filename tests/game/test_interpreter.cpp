// SPDX-License-Identifier: MIT
// The message interpreter on demo scripts: line flow, directive lines, display lines,
// the inline commands and their order, end markers and what a faulty line leaves.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/ScenarioFixture.h"
#include "toolkit/Keys.h"

namespace qmtest {
namespace {

// What action mode needs to stand: a place and the player's pictures.
const std::string kToAction = "place1.actorx50.actor_ractor_graphic=actor1.endcl";

std::string firstRow(const std::string& meswin) { return meswin.substr(0, meswin.find("\r\n")); }

// As many rows of the message window as `like` has.
std::string firstRows(const std::string& meswin, const std::string& like) {
    std::size_t rows = 0;
    for (std::size_t p = 0; (p = like.find("\r\n", p)) != std::string::npos; p += 2) ++rows;
    std::size_t end = 0;
    for (std::size_t r = 0; r <= rows && end != std::string::npos; ++r) {
        end = meswin.find("\r\n", r == 0 ? 0 : end + 2);
    }
    return meswin.substr(0, end);
}

using Interpreter = ScenarioFixture;

TEST_F(Interpreter, CommentLineIsSkippedAndDisplayLinesFollowKg0AndTheBracket) {
    TForm1& f = startScript({"//comment", "あ「いkg0う」kg0え"});
    EXPECT_EQ(f.mesno, 2);
    // The speech goes on indented; the narration after its closing bracket does not.
    EXPECT_EQ(meswin(), "あ「い\r\n  う」\r\nえ\r\n\r\n\r\n\r\n\r\n");
}

// Where the hanging indent of a speech starts and ends: at the display line holding the
// opening bracket, and at the one holding the closing bracket (the same line too).
TEST_F(Interpreter, HangingIndentEndsWithTheClosingBracket) {
    struct Case {
        const char* line;
        const char* shown;
    } cases[] = {
        {"「あ」kg0い", "「あ」\r\nい"},                           // closed on its own line
        {"「あkg0い」kg0う", "「あ\r\n  い」\r\nう"},           // closed on the next
        {"「あ」「いkg0う", "「あ」「い\r\n  う"},               // a second speech opened after the first
        {"「あkg0い」「うkg0え", "「あ\r\n  い」「う\r\n  え"},  // closed and opened again
        {"あkg0い」kg0う", "あ\r\nい」\r\nう"},                  // a stray closing bracket
    };
    std::vector<std::string> lines;
    for (const Case& c : cases) lines.push_back(c.line);
    startScript(lines);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(firstRows(meswin(), c.shown), c.shown);
        next();
    }
}

TEST_F(Interpreter, TextAfterTheEighthBreakIsNotShown) {
    startScript({"1kg02kg03kg04kg05kg06kg07kg08kg09"});
    EXPECT_EQ(meswin(), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8");
}

// Setup commands and the jump share the first line: once the commands are cut out the
// line starts with the jump.
struct JumpCase {
    const char* line;
    bool taken;
};

class Jumps : public ScenarioFixture, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(Jumps, JumpLineIsReadWithinTheSameStep) {
    TForm1& f = startScript({GetParam().line, "なし", "三", "四", "ジャンプ先"});
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(firstRow(meswin()), GetParam().taken ? "ジャンプ先" : "なし");
    EXPECT_EQ(f.mesno, GetParam().taken ? 5 : 2);
    EXPECT_EQ(f.printchu, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Jumps,
    ::testing::Values(JumpCase{"story=3.if_story>2/5", true}, JumpCase{"story=2.if_story>2/5", false},
                      JumpCase{"if_story=1/5", true}, JumpCase{"if_story<1/5", false},
                      JumpCase{"story=0.if_story<1/5", true}, JumpCase{"if_flag16=0/5", true},
                      JumpCase{"flag16=1.if_flag16=0/5", false}, JumpCase{"flag14=4.if_flag14>3/5", true},
                      JumpCase{"flag14=3.if_flag14>3/5", false},
                      JumpCase{"if_flag51=0/5", false}, JumpCase{"if_flag0=0/5", false},
                      JumpCase{"if_item=0/5", true}, JumpCase{"if_item=3/5", false},
                      JumpCase{"if_story=1/0", false}, JumpCase{"if_story=1/-3", false}));

// Past the script's last line the story ends with an error, as if it had an "endcl",
// instead of showing empty pages for ever.
TEST_F(Interpreter, JumpPastTheEndEndsTheStoryWithAnError) {
    TForm1& f = startScript({"前", "if_story=1/99"});
    next();
    // Reported once; this bare script names no character picture for the action mode it
    // ends in, which is reported on its own.
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(std::count_if(errors().begin(), errors().end(),
                            [](const std::string& e) {
                                return e.find("demo1, line 99: the script ends without an end marker") !=
                                       std::string::npos;
                            }),
              1)
        << errors()[0];
    EXPECT_NE(u8(f.bamen), "mes");
    EXPECT_EQ(f.mesno, 0);
}

TEST_F(Interpreter, JumpInACircleIsReportedInsteadOfHanging) {
    TForm1& f = startScript({"前", "if_story=1/2"});
    next();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("circle"), std::string::npos);
    EXPECT_EQ(f.printchu, 0);
}

TEST_F(Interpreter, GotoShowsItsOwnLineFirstAndIsFollowedNextStep) {
    TForm1& f = startScript({"いちgoto4.", "に", "さん", "よん"});
    EXPECT_EQ(firstRow(meswin()), "いち");
    EXPECT_EQ(f.mesno, 3);
    next();
    EXPECT_EQ(firstRow(meswin()), "よん");
}

TEST_F(Interpreter, CommandsRunInTheTablesOrderNotTheLines) {
    writeJpg("bg112", 600, 300, tk::rgb(10, 20, 30));
    writeBmp("ch001", 660, 312, tk::rgb(200, 0, 0));
    TForm1& f = startScript({"ch001テキスト", "bg112ch000winx363.winy35.次"});
    EXPECT_TRUE(f.Chara->visible());
    ASSERT_NE(f.Chara->picture(), nullptr);
    next();
    EXPECT_EQ(f.Meswin->left(), 363);
    EXPECT_EQ(f.Meswin->top(), 35);
    EXPECT_FALSE(f.Chara->visible());
    ASSERT_NE(f.Bg->picture(), nullptr);
    EXPECT_EQ(f.Bg->picture()->width(), 600);
    EXPECT_EQ(firstRow(meswin()), "次");
}

TEST_F(Interpreter, FailingPictureStopsTheLineAfterTheEarlierCommandsOfTheTable) {
    // "winx" comes before the pictures in the table, "place" after them.
    TForm1& f = startScript({"place4.bg999winx10.テキスト", "次"});
    EXPECT_EQ(f.Meswin->left(), 10);
    EXPECT_EQ(f.place, 0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("bg999"), std::string::npos);
    EXPECT_NE(errors()[0].find("demo1, line 1"), std::string::npos);
    EXPECT_EQ(f.printchu, 0);
    EXPECT_EQ(f.mesno, 1);
    next();
    EXPECT_EQ(firstRow(meswin()), "次");
}

struct LineCase {
    const char* line;
    const char* shown;
};

class CommandText : public ScenarioFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(CommandText, CommandsAreCutOutOfTheText) {
    startScript({GetParam().line});
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(firstRow(meswin()), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandText,
    ::testing::Values(LineCase{"winx146.winy160.あ", "あ"}, LineCase{"あfont_bい", "あい"},
                      // "midi" goes on with the next command: a second one stays as text ...
                      LineCase{"midi00midi00う", "midi00う"},
                      // ... unless a later command starts the tests again.
                      LineCase{"midi00atkmidi00え", "え"}, LineCase{"fadeinfadeoutお", "お"},
                      LineCase{"きendcl", "きendcl"},
                      // The "end" closing a page is never shown.
                      LineCase{"end", ""}, LineCase{"かend", "か"}, LineCase{"endか", "endか"},
                      LineCase{"actor_graphic=actor9", ""}, LineCase{"く「けkg0こ", "く「け"}));

TEST_F(Interpreter, StateCommands) {
    TForm1& f = startScript({"place3.actorx77.actor_lstory=9.flag5=1.flag5+2.flag7=3.flag7-2.getitem12.getitem13."
                             "lostitem12.flag51=4.flag0=4.あ"});
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(f.place, 3);
    EXPECT_EQ(f.actor_x, 77);
    EXPECT_EQ(u8(f.actor_dir), "left");
    EXPECT_EQ(f.story, 9);
    EXPECT_EQ(f.flag[5], 3);
    EXPECT_EQ(f.flag[7], 1);
    EXPECT_EQ(f.item[1], 13);
    EXPECT_EQ(f.item[2], 0);
    EXPECT_EQ(firstRow(meswin()), "あ");
}

TEST_F(Interpreter, ActorGraphicWithoutItsFullStopTakesTheRestOfTheLine) {
    TForm1& f = startScript({"actor_graphic=actor1"});
    EXPECT_EQ(u8(f.actor_graphic), "actor1");
}

TEST_F(Interpreter, NegativeFlagValueIsAConversionError) {
    TForm1& f = startScript({"flag5=2.flag5=-2.あ", "い"});
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(f.flag[5], 2);
    EXPECT_EQ(f.printchu, 0);
}

TEST_F(Interpreter, EndclReturnsToActionModeAndClearsTheLayers) {
    writeBmp("ch002", 660, 312, tk::rgb(0, 200, 0));
    TForm1& f = startScript({"ch002あ", kToAction});
    ASSERT_NE(f.Chara->picture(), nullptr);
    next();
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(f.mesno, 0);
    // Action mode's prompt; the first action mode of a run also mentions the help.
    EXPECT_EQ(meswin(), "さて、どうしようか。\r\nＦ１キーで操作の説明を表示します。");
    EXPECT_EQ(f.Chara->picture(), nullptr);
    EXPECT_FALSE(f.Pagecursor->visible());
    EXPECT_TRUE(f.movetimer->enabled());
    // Clicks no longer advance anything.
    next();
    EXPECT_EQ(u8(f.bamen), "koudou");
}

TEST_F(Interpreter, EndmesAnywhereEndsTheMessageAndStillShowsTheRest) {
    TForm1& f = startScript({"place1.actorx50.actor_ractor_graphic=actor1.さいごendmes"});
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(firstRow(meswin()), "さいご");
}

TEST_F(Interpreter, DemoChainsToTheNextScriptInTheSameClick) {
    writeScript("demo2", {"//two", "三"});
    TForm1& f = startScript({"一", "二demo2."});
    next();
    EXPECT_EQ(u8(f.mesdemo), "demo2");
    EXPECT_EQ(f.mesno, 2);
    EXPECT_EQ(firstRow(meswin()), "三");
    EXPECT_EQ(u8(f.bamen), "mes");
}

TEST_F(Interpreter, DemoThatCannotBeLoadedReturnsToActionMode) {
    TForm1& f = startScript({"place1.actorx50.actor_ractor_graphic=actor1.一", "二demo9."});
    next();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("demo9"), std::string::npos);
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(f.printchu, 0);
}

TEST_F(Interpreter, DemoWithoutFullStopNamesNoScript) {
    TForm1& f = startScript({"place1.actorx50.actor_ractor_graphic=actor1.一", "二demo2"});
    writeScript("demo2", {"三"});
    next();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(u8(f.bamen), "koudou");
}

TEST_F(Interpreter, GameoverClosesTheWindow) {
    TForm1& f = startScript({"一", "おわりgameover"});
    EXPECT_FALSE(f.closed());
    next();
    EXPECT_TRUE(f.closed());
    EXPECT_TRUE(errors().empty());
}

TEST_F(Interpreter, ClickDuringTypingIsDropped) {
    TForm1& f = startScript({"一", "あいうえおかきくけこ", "三行目", "四行目"});
    // Two clicks queued at once: the second arrives while the first one's line is typed.
    for (int i = 0; i < 2; ++i) {
        app().post({tk::InputEvent::Type::MouseDown, 330, 200});
        app().post({tk::InputEvent::Type::MouseUp, 330, 200});
    }
    app().pump();
    EXPECT_EQ(f.mesno, 2);
    EXPECT_EQ(firstRow(meswin()), "あいうえおかきくけこ");
    next();
    EXPECT_EQ(firstRow(meswin()), "三行目");
}

TEST_F(Interpreter, EnterAndSpaceAdvanceLikeAClick) {
    TForm1& f = startScript({"一", "二", "三"});
    press(tk::key::Enter, u'\r');
    EXPECT_EQ(f.mesno, 2);
    press(tk::key::Space, u' ');
    EXPECT_EQ(f.mesno, 3);
}

// Names that reach the file system are plain names: nothing is opened.
class PlainNames : public ScenarioFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlainNames, NameWithAPathIsRefused) {
    std::filesystem::create_directories("files");
    TForm1& f = startScript({GetParam(), "次"});
    ASSERT_EQ(errors().size(), 1u) << GetParam();
    EXPECT_NE(errors()[0].find("plain name"), std::string::npos) << errors()[0];
    EXPECT_EQ(f.printchu, 0);
    next();
    EXPECT_EQ(firstRow(meswin()), "次");
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainNames,
                         ::testing::Values("bg/..あ", "eg..1あ", "ch/abあ", "midi/.あ", "midi..あ",
                                           "actor_graphic=a/b.showstageあ"));

}  // namespace
}  // namespace qmtest
