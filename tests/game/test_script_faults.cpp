// SPDX-License-Identifier: MIT
// Faulty and hostile scripts: after a faulty line the game stays playable, the end of a
// page is never shown, "demo" chains cannot run without end, and no line can hold the
// window for long.
#include <string>
#include <vector>

#include "tests/game/ScenarioFixture.h"
#include "toolkit/Keys.h"
#include "toolkit/font/Fonts.h"

namespace qmtest {
namespace {

using ScriptFaults = ScenarioFixture;

std::string rack(TForm1& f) {
    std::string all;
    for (int k = 1; k <= 4; ++k) all += tk::toUtf8(f.labelNamed("act_caption" + std::to_string(k)).caption()) + "|";
    return all;
}

// ---- a faulty line inside an action's script ----

class FaultyActionLine : public ScriptFaults, public ::testing::WithParamInterface<const char*> {};

TEST_P(FaultyActionLine, LeavesTheGameInActionMode) {
    writeScript("ppl1_3", objectScript({"/com1", GetParam(), "end", "", "/com2", "話した。", "end"}));
    TForm1& f = startInFrontOfAttendant();
    act(1);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("ppl1_3, line 4"), std::string::npos) << errors()[0];
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_FALSE(f.act_caption_mode);
    EXPECT_EQ(f.printchu, 0);
    tick();
    EXPECT_TRUE(label("Com1").visible());
    // The next click shows nothing of the script, and the next action works.
    next();
    EXPECT_EQ(rack(f).find("end"), std::string::npos) << rack(f);
    tick(12);
    act(2);
    EXPECT_EQ(u8(label("act_caption1").caption()), "　話した。　");
    EXPECT_EQ(errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Lines, FaultyActionLine,
                         ::testing::Values("bg999見た。", "flag5=x.見た。", "winx.見た。", "eg999見た。",
                                           "actorxabc.見た。"));

TEST_F(ScriptFaults, FaultyLineInMessageModeShowsThePageCursor) {
    TForm1& f = startScript({"一", "bg999二", "三"});
    next();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(u8(f.bamen), "mes");
    EXPECT_TRUE(f.Pagecursor->visible());
    next();
    EXPECT_EQ(meswin().substr(0, 3), "三");
}

TEST_F(ScriptFaults, MissingPlayerPictureLeavesKeysAndFrameTickAlive) {
    TForm1& f = startScript({"place1.actorx167.actor_ractor_graphic=missing.endcl"});
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("missing_r"), std::string::npos) << errors()[0];
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_TRUE(f.movetimer->enabled());
    tick(30);
    EXPECT_EQ(errors().size(), 1u) << "reported once, not on every tick";
    EXPECT_TRUE(label("Com1").visible());
    app().pressKey('I', u'i');
    EXPECT_EQ(meswin(), "何も持っていない。");
    act(2);
    EXPECT_EQ(f.com_basic_select, 2);
}

// ---- end markers never shown ----

TEST_F(ScriptFaults, GameoverIsNotTypedBeforeTheWindowCloses) {
    TForm1& f = startScript({"一", "おわりgameover"});
    next();
    EXPECT_TRUE(f.closed());
    EXPECT_EQ(meswin().find("gameover"), std::string::npos) << meswin();
}

TEST_F(ScriptFaults, EndClosingALineIsNotShown) {
    TForm1& f = startScript({"一end", "end", "三"});
    EXPECT_EQ(meswin().substr(0, 3), "一");
    EXPECT_EQ(meswin().find("end"), std::string::npos);
    next();
    EXPECT_EQ(meswin().find("end"), std::string::npos) << meswin();
    EXPECT_EQ(f.mesno, 2);
}

// ---- "demo" chains ----

struct ChainCase {
    const char* name;
    std::vector<std::string> demo1, demo2;
    bool circle;  // never reaches a line without a chain
};

class Chain : public ScriptFaults, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(Chain, StopsWithAnErrorOrReachesText) {
    const ChainCase& c = GetParam();
    writeScript("demo2", c.demo2);
    TForm1& f = startScript(c.demo1);
    EXPECT_EQ(f.printchu, 0);
    EXPECT_EQ(u8(f.bamen), "mes");
    if (c.circle) {
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find("chain in a circle"), std::string::npos) << errors()[0];
        EXPECT_TRUE(f.Pagecursor->visible());
        // A click runs the circle again, bounded the same way.
        next();
        EXPECT_EQ(errors().size(), 2u);
        EXPECT_EQ(f.printchu, 0);
    } else {
        EXPECT_TRUE(errors().empty()) << errors().front();
        EXPECT_EQ(meswin().substr(0, 3), "本");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Chain,
    ::testing::Values(ChainCase{"Itself", {"demo1."}, {"本"}, true},
                      ChainCase{"ItselfAfterText", {"文demo1."}, {"本"}, true},
                      ChainCase{"TwoInACircle", {"demo2."}, {"//two", "demo1."}, true},
                      ChainCase{"ThroughAJumpBackToItself", {"if_story=1/2", "demo1."}, {"本"}, true},
                      ChainCase{"ReachesText", {"demo2."}, {"//two", "本"}, false},
                      ChainCase{"TextThenReachesText", {"前demo2."}, {"本"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- long lines ----

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct LongLineCase {
    const char* name;
    std::string line;
};

class LongLine : public ScriptFaults, public ::testing::WithParamInterface<LongLineCase> {};

TEST_P(LongLine, IsCutToTheWindowAndReportedOnce) {
    TForm1& f = startScript({GetParam().line, "次の行"});
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("demo1, line 1: the line is longer than the message window"), std::string::npos)
        << errors()[0];
    const std::u16string shown = f.Meswin->caption();
    EXPECT_GT(shown.size(), 20u);
    EXPECT_LT(shown.size(), 600u) << "no more than the window can show";
    EXPECT_TRUE(f.Pagecursor->visible());
    next();
    EXPECT_EQ(meswin().substr(0, 9), "次の行");
    EXPECT_EQ(errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongLine,
    ::testing::Values(LongLineCase{"FourKilobytesOfKana", repeat("あ", 4000)},
                      LongLineCase{"ThirtyKilobytesOfAscii", repeat("a", 30000)},
                      LongLineCase{"EightLongDisplayLines", repeat(repeat("い", 300) + "kg0", 8)}),
    [](const auto& info) { return std::string(info.param.name); });

// A caption as long as the script may be (a megabyte) is cut to its row of the rack
// before it is laid out, and the cut reported like a story line's.
TEST_F(ScriptFaults, LongCaptionIsCutToItsRowAndReportedOnce) {
    writeScript("ppl1_3", objectScript({"/com1", repeat("あ", 499000), "end"}));
    TForm1& f = startInFrontOfAttendant();
    act(1);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("ppl1_3, line 4: the caption is longer than the window can show"), std::string::npos)
        << errors()[0];
    const tk::Label& c1 = label("act_caption1");
    EXPECT_GT(c1.caption().size(), 10u);
    EXPECT_LE(c1.left() + c1.width(), f.clientWidth());
    EXPECT_EQ(u8(f.bamen), "koudou");
}

// Rows past the message window's eight are dropped and reported like cut columns.
TEST_F(ScriptFaults, RowsPastTheWindowAreReported) {
    const std::string line = repeat("う" + std::string("kg0"), 9) + "十";
    TForm1& f = startScript({line, "次の行"});
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("demo1, line 1: the line has more rows than the message window can show; 2 rows"),
              std::string::npos)
        << errors()[0];
    EXPECT_EQ(meswin(), repeat("う\r\n", 7) + "う");
    EXPECT_TRUE(f.Pagecursor->visible());
}

// The large text layout: a display line too wide for the window at the large size goes
// on in the next line instead of being cut, the lines after it move down, and the window
// grows to its lines without leaving the picture. At the normal size the same line fits.
TEST_F(ScriptFaults, LargeTextWrapsWhatTheNormalSizeFitsAndStaysInside) {
    writeRaw("files/config.txt", "textsize=large\n");
    const std::string line = "bg000winx24.winy370." + repeat("え", 48) + "kg0" + repeat("お", 3);
    TForm1& f = startScript({line});
    EXPECT_TRUE(errors().empty()) << errors().front();
    const std::string shown = meswin();
    const std::size_t firstBreak = shown.find("\r\n");
    ASSERT_NE(firstBreak, std::string::npos);
    EXPECT_LT(firstBreak, repeat("え", 48).size()) << "the first line is wrapped";
    EXPECT_NE(shown.find("え\r\nお"), std::string::npos) << "the last line follows the wrapped one: " << shown;
    EXPECT_EQ(f.Meswin->fontHeight(), 16);
    EXPECT_LE(f.Meswin->top() + f.Meswin->height(), f.clientHeight());
    EXPECT_GE(f.Meswin->height(), 3 * tk::font::lineHeight(tk::FontFace::PGothic, 16));
}

TEST_F(ScriptFaults, LineThatFitsIsShownWhole) {
    const std::string line = repeat("え", 30) + "kg0" + repeat("お", 30);
    startScript({line});
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(meswin(), repeat("え", 30) + "\r\n" + repeat("お", 30) + repeat("\r\n", 6));
}

// The line read is progress no save holds: the window asks, and "yes" closes it at once.
TEST_F(ScriptFaults, ClosingTheWindowStopsTheTyping) {
    TForm1& f = startScript({"一", "あいうえおかきくけこ"});
    app().post({tk::InputEvent::Type::MouseDown, 330, 200});
    app().post({tk::InputEvent::Type::MouseUp, 330, 200});
    app().post({tk::InputEvent::Type::Quit});
    tk::InputEvent yes{tk::InputEvent::Type::KeyDown};
    yes.key = '1';
    app().post(yes);
    app().pump();
    EXPECT_TRUE(f.closed());
    EXPECT_EQ(meswin().substr(0, 3), "あ");
    EXPECT_EQ(meswin().find("い"), std::string::npos) << meswin();
    EXPECT_EQ(f.printchu, 0);
}

}  // namespace
}  // namespace qmtest
