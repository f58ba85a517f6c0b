// SPDX-License-Identifier: MIT
// Reading comforts: the text speeds in characters a second, a click that shows the rest of
// a typing line, auto-advance (its wait and every place where it waits), the lines seen
// (kept across a restart and a new game; skipping stops at the first unseen one, or goes
// on with the setting), the choices in the read-back, hiding the message window, the story
// scene's menu, the settings screen, and the question before closing with unsaved progress.
#include <filesystem>
#include <functional>

#include "fileio/Limits.h"
#include "game/menu/SeenLines.h"
#include "tests/game/MenuFixture.h"
#include "toolkit/Keys.h"
#include "toolkit/Pad.h"

namespace qmtest {
namespace {

// Plays the game through its own input events and checks what a reader would notice: the line
// number reached, the text in the message window, the option rows and the files left in the
// folder. A test writes its config, script, save or list of seen lines first and starts the game
// afterwards, because they are meant to be there at the start. Time is taken from the app's own
// clock and moved on with ticks and advanceMs, so waits can be checked to within a frame or so.
// Tables of cases pair a way into a state with a way out of it or with the result wanted, and they
// start the game again for each row in the same folder.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Public, so that the tables of cases can drive the game from their lambdas.
class Reading : public MenuFixture {
public:
    using GameFixture::app;
    using GameFixture::click;
    using GameFixture::press;
    using GameFixture::writeRaw;
    using GameFixture::writeScript;
    using GameFixture::tick;
    using MenuFixture::digit;
    using MenuFixture::saveBytes;
    using MenuFixture::saveValues;
    using MenuFixture::startInAction;
    // Config and script are written before start(). An empty config writes nothing, so a
    // config.txt left by an earlier start in the same test stays in force.
    TForm1& startScript(const std::vector<std::string>& lines, const std::string& config = "") {
        if (!config.empty()) writeRaw("files/config.txt", config);
        writeScript("demo1", lines);
        return start();
    }
    // Reads on by one click in the window. When the new line types, the call lasts until its last
    // character is out, which is what lets TextSpeed time it with now() before and after.
    void next() { click(330, 200); }
    double now() { return app().nowMs(); }
    std::string row(int k) { return optionRow(k); }
    bool rowShown(int k) { return label("Optionrow" + std::to_string(k)).visible(); }
    // Pumps at once, so the close request has been handled when this returns and callers can test
    // closed() on the next line.
    void quit() {
        app().post({tk::InputEvent::Type::Quit});
        app().pump();
    }
};

// ---- text speed ----

struct SpeedCase {
    // The value as written after "textspeed=" in the config; it also becomes the name of the test,
    // so it must be unique and made of letters, digits or underscores.
    const char* stored;
    int charsPerSecond;  // 0: at once
};

class TextSpeed : public Reading, public ::testing::WithParamInterface<SpeedCase> {};

// A line of 30 characters: the first shows at once, each next one 1/speed of a second later.
TEST_P(TextSpeed, TypesTheCharactersOfALineAtItsSpeed) {
    const SpeedCase& c = GetParam();
    TForm1& f = startScript({"一。", repeat("あ", 30)}, std::string("textspeed=") + c.stored + "\n");
    EXPECT_EQ(f.typingspeed(), c.charsPerSecond);
    const double before = now();
    next();
    const double took = now() - before;
    // Thirty characters still fit in one row of the window; the seven line ends after it are there
    // for a line of two characters as well.
    EXPECT_EQ(meswin(), repeat("あ", 30) + repeat("\r\n", 7));
    if (c.charsPerSecond == 0) {
        EXPECT_EQ(took, 0);
    } else {
        // Thirty characters have 29 gaps between them. At 30 a second that is 29 * 1000 / 30 =
        // 966.7 ms, so the time taken must lie from 966.7 up to, but not including, 982.7.
        const double exact = 29 * 1000.0 / c.charsPerSecond;
        EXPECT_GE(took, exact) << c.stored;
        EXPECT_LT(took, exact + 16) << c.stored << ": no more than a frame late";
    }
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

INSTANTIATE_TEST_SUITE_P(Steps, TextSpeed,
                         ::testing::Values(SpeedCase{"15", 15}, SpeedCase{"30", 30}, SpeedCase{"50", 50},
                                           SpeedCase{"90", 90}, SpeedCase{"instant", 0},
                                           // the steps of earlier versions: the nearest in time
                                           // per character
                                           SpeedCase{"normal", 90}, SpeedCase{"fast", 0}),
                         [](const auto& info) { return std::string(info.param.stored); });

TEST_F(Reading, TheDefaultSpeedIsThirtyAndAClickWhileTypingShowsTheRest) {
    // No config is given, so the speed of 30 comes from the game's default.
    TForm1& f = startScript({"一。", repeat("あ", 30), "三。"});
    EXPECT_EQ(f.typingspeed(), 30);
    const double before = now();
    // Two clicks: the first starts the line, the second comes while it types.
    for (int k = 0; k < 2; ++k) {
        // Both clicks are queued before a single pump, so the second is already waiting while the
        // line types. Two calls of next() would not do: the first would let the typing run to its
        // end.
        app().post({tk::InputEvent::Type::MouseDown, 330, 200});
        app().post({tk::InputEvent::Type::MouseUp, 330, 200});
    }
    app().pump();
    // Typed out at 30 a second the line would take about 967 ms; under 16 ms shows that the rest
    // came at once.
    EXPECT_LT(now() - before, 16);
    EXPECT_EQ(meswin(), repeat("あ", 30) + repeat("\r\n", 7));
    EXPECT_EQ(f.mesno, 2) << "the click that finished the line read nothing further";
    next();
    EXPECT_EQ(f.mesno, 3);
}

// ---- auto-advance ----

// A line of 2 characters waits 1000 + 80 * 2 ms at the normal auto speed, 1500 + 120 * 2
// slowly, 500 + 40 * 2 fast.
TEST_F(Reading, AutoGoesOnAfterAWaitThatGrowsWithTheLine) {
    struct Case {
        // Goes into the config as it stands, after "autospeed=".
        const char* speed;
        int waitMs;
    };
    for (const Case c : {Case{"slow", 1740}, Case{"normal", 1160}, Case{"fast", 580}}) {
        TForm1& f = startScript({"一。", "二。", "三。"}, std::string("auto=on\nautospeed=") + c.speed + "\n");
        ASSERT_EQ(f.mesno, 1);
        EXPECT_EQ(f.autowaitms(2), c.waitMs);
        app().advanceMs(c.waitMs - 16);
        EXPECT_EQ(f.mesno, 1) << c.speed << ": not before its time";
        app().advanceMs(32);
        EXPECT_EQ(f.mesno, 2) << c.speed;
        EXPECT_EQ(meswin(), "二。" + repeat("\r\n", 7));
    }
    // The game of the last pass is still up, so its speed is "fast": 500 + 40 * 30 = 1700 ms.
    EXPECT_EQ(form().autowaitms(30), 500 + 40 * 30) << "longer with a longer line (fast)";
}

TEST_F(Reading, AKeyTurnsAutoOnAndOffAndItIsKept) {
    TForm1& f = startScript({"一。", "二。", "三。"});
    EXPECT_FALSE(f.autoon());
    EXPECT_FALSE(label("Modemark").visible());
    press('A', u'a');
    EXPECT_TRUE(f.autoon());
    EXPECT_TRUE(label("Modemark").visible());
    EXPECT_EQ(u8(label("Modemark").caption()), "AUTO");
    EXPECT_EQ(f.mesno, 1) << "the A itself advances nothing";
    // The key writes the setting to the file at once, with no need to close the game or leave the
    // scene.
    EXPECT_NE(readFile("files/config.txt").find("auto=on\n"), std::string::npos);
    app().advanceMs(1200);
    EXPECT_EQ(f.mesno, 2);
    press('A', u'a');
    EXPECT_FALSE(f.autoon());
    EXPECT_FALSE(label("Modemark").visible());
    // More than four full waits, so a timer still running for auto would have moved the line.
    app().advanceMs(5000);
    EXPECT_EQ(f.mesno, 2);
    // With auto off, a line waiting for the player keeps no timer running: the window sleeps.
    for (const auto& t : f.timers()) EXPECT_FALSE(t->enabled()) << t->name();
}

// Auto waits wherever the player has something else to do, and goes on once that is done.
TEST_F(Reading, AutoWaitsAtAChoiceInActionModeBehindAPanelAndWhileTheWindowIsHidden) {
    // enter takes the player away from the line and leave brings them back by the usual keys or
    // clicks. They take the fixture as a parameter, since the table is built without capturing it.
    struct Case {
        const char* where;
        std::function<void(Reading&)> enter;
        std::function<void(Reading&)> leave;
    };
    // Each leave has to undo its enter completely. The settings are opened from the story menu, so
    // they need two Escapes, one for each panel.
    const Case cases[] = {
        {"the read-back", [](Reading& t) { t.press('B', u'b'); }, [](Reading& t) { t.press(tk::key::Escape, 27); }},
        {"the story menu", [](Reading& t) { t.press(tk::key::Escape, 27); },
         [](Reading& t) { t.press(tk::key::Escape, 27); }},
        {"the help", [](Reading& t) { t.press(tk::key::F1); }, [](Reading& t) { t.press(tk::key::Escape, 27); }},
        {"the hidden window", [](Reading& t) { t.press('H', u'h'); }, [](Reading& t) { t.click(330, 200); }},
        {"a lost focus", [](Reading& t) { t.app().focus(false); }, [](Reading& t) { t.app().focus(true); }},
        {"the settings", [](Reading& t) { t.press(tk::key::Escape, 27); t.press('3', u'3'); },
         [](Reading& t) { t.press(tk::key::Escape, 27); t.press(tk::key::Escape, 27); }},
    };
    for (const Case& c : cases) {
        TForm1& f = startScript({"一。", "二。", "三。"}, "auto=on\n");
        c.enter(*this);
        // The wait for a line of two characters is 1160 ms; 5000 ms would have read through
        // several lines if the clock of auto still ran.
        app().advanceMs(5000);
        EXPECT_EQ(f.mesno, 1) << c.where;
        EXPECT_FALSE(label("Modemark").visible()) << c.where;
        EXPECT_TRUE(f.autoon()) << c.where << ": it waits, it is not turned off";
        c.leave(*this);
        // The mark follows whether auto is running now, while autoon() is the setting: the mark
        // goes and returns, the setting stays on throughout.
        EXPECT_TRUE(label("Modemark").visible()) << c.where;
        EXPECT_EQ(f.mesno, 1) << c.where << ": leaving it advances nothing";
        // 1100 ms is just short of the 1160 ms wait and the 100 ms after it pass it. Had any of
        // the 5000 ms spent away been counted, the line would already have moved here.
        app().advanceMs(1100);
        EXPECT_EQ(f.mesno, 1) << c.where << ": a full wait again after it";
        app().advanceMs(100);
        EXPECT_EQ(f.mesno, 2) << c.where;
    }

    // A choice, then action mode at the end of the scene.
    TForm1& f = startScript({"一。", "slct東へ/4.西へ", "東の行。", "place1.actorx50.actor_ractor_graphic=actor1.endcl"},
                            "auto=on\n");
    app().advanceMs(1200);
    ASSERT_EQ(u8(f.nowcommand), "sentaku");
    app().advanceMs(5000);
    EXPECT_EQ(u8(f.nowcommand), "sentaku") << "auto never picks";
    press('1', u'1');
    EXPECT_EQ(f.mesno, 3);
    app().advanceMs(1500);
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_FALSE(label("Modemark").visible());
    app().advanceMs(5000);
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_TRUE(f.autoon()) << "still on for the next scene";
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

// ---- lines seen and skipping ----

TEST_F(Reading, SeenLinesSurviveARestartAndANewGameAndSkipStopsAtTheFirstUnseenOne) {
    const std::vector<std::string> script{"一。", "二。", "三。", "四。", "五。", "六。"};
    {
        // The block ends the life of this reference before the game is started a second time, so
        // nothing below can use the closed form by mistake.
        TForm1& f = startScript(script);
        next();
        next();  // lines 1 to 3 seen
        // Closing is one of the moments that write the seen lines, the end of a scene another. The
        // file is read only after the question has been answered and the form is closed.
        quit();
        ASSERT_FALSE(f.closed()) << "unsaved progress: asked first";
        press('1', u'1');  // yes
        ASSERT_TRUE(f.closed());
    }
    // One row for a script: its name, a tab, then its lines with neighbours joined into a range.
    EXPECT_EQ(readFile("files/seen.txt"), "demo1\t1-3\n");
    // With a save in the folder the game opens on the title instead of going straight into the
    // story, which lets the test begin a new game by hand.
    writeRaw("files/save.dat", saveBytes(saveValues(1, 1, {}, {}, 0)));
    TForm1& f = start();
    ASSERT_EQ(u8(f.bamen), "title");
    press('1', u'1');  // a new game
    ASSERT_EQ(f.mesno, 1);
    keyDown(tk::key::Control);
    tick();
    EXPECT_EQ(f.mesno, 2);
    EXPECT_EQ(u8(label("Modemark").caption()), "SKIP");
    tick();
    EXPECT_EQ(f.mesno, 3);
    tick();
    EXPECT_EQ(f.mesno, 4) << "the first unseen line is shown";
    EXPECT_FALSE(f.skipping());
    EXPECT_FALSE(label("Modemark").visible());
    tick(20);
    EXPECT_EQ(f.mesno, 4) << "and skipping stops there while Ctrl stays down";
    keyUp(tk::key::Control);
    keyDown(tk::key::Control);  // pressed again: on to the next unseen line
    tick(3);
    EXPECT_EQ(f.mesno, 5);
    keyUp(tk::key::Control);
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

TEST_F(Reading, WithTheSettingSkipGoesOnThroughUnseenLines) {
    TForm1& f = startScript({"一。", "二。", "三。", "四。"}, "skipunseen=on\n");
    keyDown(tk::key::Control);
    tick(3);
    EXPECT_EQ(f.mesno, 4);
    keyUp(tk::key::Control);
}

TEST_F(Reading, SeenLinesFileRoundTripsAsRanges) {
    using qm::seenlines::Set;
    // Pairs of script name and line number. Neighbouring lines such as 1, 2, 3 become "1-3", a
    // lone 7 stays "7", and parse must open the ranges out again into the same pairs.
    const Set seen{{u"demo1", 1}, {u"demo1", 2}, {u"demo1", 3}, {u"demo1", 7}, {u"obj1_2", 5}, {u"obj1_2", 6}};
    const std::string bytes = qm::seenlines::format(seen);
    EXPECT_EQ(bytes, "demo1\t1-3,7\nobj1_2\t5-6\n");
    EXPECT_EQ(qm::seenlines::parse(bytes), seen);
    // Covers the upper edge too: 1000000 is the highest line number taken, and the table below has
    // 1000001 refused. A CrLf line end and an empty row do no harm.
    EXPECT_EQ(qm::seenlines::parse("DEMO1\t1000000\r\n\n"), (Set{{u"demo1", 1000000}})) << "names in small letters";
}

struct BadSeenCase {
    const char* name;
    // A std::string and not a pointer, because the case over the limit is put together at run
    // time.
    std::string bytes;
    const char* said;  // part of the error
};

class BadSeenFile : public Reading, public ::testing::WithParamInterface<BadSeenCase> {};

// A bad file: one error naming it, no line counts as seen, the game plays on, and the file
// is written afresh at the end of the scene.
TEST_P(BadSeenFile, GivesAnEmptySet) {
    // Has to be there before the start, since the file is read then and the error is already in
    // the list on the first check.
    writeRaw("files/seen.txt", GetParam().bytes);
    TForm1& f = startScript({"一。", "二。", "三。", "place1.actorx50.actor_ractor_graphic=actor1.endcl"});
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors().front().find("files/seen.txt"), std::string::npos) << errors().front();
    EXPECT_NE(errors().front().find(GetParam().said), std::string::npos) << errors().front();
    EXPECT_EQ(f.seenset.size(), 1u) << "only the line shown";
    keyDown(tk::key::Control);
    tick(3);
    EXPECT_EQ(f.mesno, 2) << "line 2 is unseen";
    keyUp(tk::key::Control);
    next();
    next();
    ASSERT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(readFile("files/seen.txt"), "demo1\t1-3\n");
    // Still the one error from the start, so writing the file afresh reported nothing.
    EXPECT_EQ(errors().size(), 1u);
}

// Rows are counted with the empty ones, which is why the bad entry after a leading line end is
// reported in row 2. In the limit case the first row has 10 bytes, 64 * 1024 - 10 line ends fill
// the file to 65536, and the final "x" makes it 65537.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSeenFile,
    ::testing::Values(BadSeenCase{"NoTab", "demo1 1-3\n", "row 1: no script name and tab"},
                      BadSeenCase{"BackwardRange", "demo1\t3-2\n", "\"3-2\" is no range"},
                      BadSeenCase{"LineZero", "demo1\t0\n", "\"0\" is no range"},
                      BadSeenCase{"PastTheLastLine", "demo1\t1000001\n", "\"1000001\" is no range"},
                      BadSeenCase{"NotANumber", "\ndemo1\t1,x\n", "row 2: \"x\" is no range"},
                      BadSeenCase{"ScriptTwiceInOtherCase", "demo1\t1\nDEMO1\t2\n", "row 2: the script is given twice"},
                      BadSeenCase{"OneByteOverTheLimit", "demo1\t1-2\n" + std::string(64 * 1024 - 10, '\n') + "x",
                                  "64 KB"},
                      BadSeenCase{"NoName", "\t1\n", "row 1: no script name and tab"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reading, ASeenFileOfExactlyTheLimitIsRead) {
    std::string bytes = "demo1\t1-2\n";
    // Empty rows pass the parser, so the padding changes the size and nothing else.
    bytes += std::string(64 * 1024 - bytes.size(), '\n');
    // Ties the number spelled out here to the game's own limit; if that is changed, this fails
    // first and shows that the test no longer sits on the edge.
    ASSERT_EQ(bytes.size(), qm::fileio::limit::kSeenLines);
    writeRaw("files/seen.txt", bytes);
    TForm1& f = startScript({"一。", "二。", "三。", "四。"});
    keyDown(tk::key::Control);
    tick(4);
    EXPECT_EQ(f.mesno, 3) << "lines 1 and 2 seen, 3 not";
    keyUp(tk::key::Control);
}

// ---- the read-back ----

TEST_F(Reading, TheReadBackShowsTheChoicesOfferedAndThePick) {
    TForm1& f = startScript({"一。", "slct東へ/4.西へ/5.北へ", "東の行。", "西の行。", "北の行。"});
    next();
    ASSERT_EQ(u8(f.nowcommand), "sentaku");
    press('2', u'2');
    EXPECT_EQ(f.mesno, 4);
    press('B', u'b');
    const std::string shown = u8(f.Backlogwin->caption());
    // All the choices are listed, with the mark on the one picked, and after an empty row comes
    // the line it led to.
    EXPECT_NE(shown.find("　　 東へ\r\n　▶ 西へ\r\n　　 北へ\r\n\r\n西の行。"), std::string::npos) << shown;
}

// ---- hiding the message window ----

TEST_F(Reading, RightButtonOrHHidesTheWindowAndAnyClickOrKeyBringsItBack) {
    struct Case {
        // Names the pair of inputs in the messages. The right button appears on both sides of the
        // table because it hides the window and also brings it back.
        const char* how;
        std::function<void(Reading&)> hide;
        std::function<void(Reading&)> back;
    };
    const Case cases[] = {
        {"right button, click", [](Reading& t) { t.app().click(330, 200, tk::MouseButton::Right); },
         [](Reading& t) { t.click(330, 200); }},
        {"H, Enter", [](Reading& t) { t.press('H', u'h'); }, [](Reading& t) { t.press(tk::key::Enter, u'\r'); }},
        {"H, right button", [](Reading& t) { t.press('H', u'h'); },
         [](Reading& t) { t.app().click(330, 200, tk::MouseButton::Right); }},
        {"right button, the pad's B", [](Reading& t) { t.app().click(330, 200, tk::MouseButton::Right); },
         [](Reading& t) { t.app().padPress(tk::pad::B); }},
    };
    for (const Case& c : cases) {
        TForm1& f = startScript({"一。", "二。"});
        ASSERT_TRUE(f.Meswin->visible());
        c.hide(*this);
        EXPECT_FALSE(f.Meswin->visible()) << c.how;
        EXPECT_FALSE(f.Pagecursor->visible()) << c.how;
        c.back(*this);
        EXPECT_TRUE(f.Meswin->visible()) << c.how;
        EXPECT_TRUE(f.Pagecursor->visible()) << c.how;
        EXPECT_EQ(f.mesno, 1) << c.how << ": bringing it back advances nothing";
        // A normal click must read on again, which shows that the input that brought the window
        // back was used up by doing so and left nothing hidden.
        next();
        EXPECT_EQ(f.mesno, 2) << c.how;
    }
}

// ---- the story menu and the settings screen ----

TEST_F(Reading, EscInAStoryOpensItsMenuWhichSaysWhereToSave) {
    TForm1& f = startScript({"一。", "二。"});
    press(tk::key::Escape, 27);
    EXPECT_EQ(f.optionpanel, TForm1::OptionPanel::StoryMenu);
    // The row carries the present state of auto: 切 is off, 入 is on. A click on it changes the
    // state and leaves the menu open, so the row can be read again below.
    EXPECT_EQ(row(1), "　1.オート　切");
    EXPECT_EQ(row(2), "　2.読み返す");
    EXPECT_EQ(row(3), "　3.設定");
    EXPECT_EQ(row(4), "　4.もどる");
    EXPECT_FALSE(rowShown(5));
    // The note tells the player that saving belongs to the exploring scenes; the story menu itself
    // has no row for it.
    EXPECT_NE(u8(f.Optionnote->caption()).find("記録は探索の場面"), std::string::npos);
    clickOn(label("Optionrow1"));
    EXPECT_EQ(row(1), "　1.オート　入");
    EXPECT_TRUE(f.autoon());
    // The focus is on row 1 after the click, so one step down reaches row 2 and Enter picks it.
    press(tk::key::Down);
    press(tk::key::Enter, u'\r');  // the read-back
    EXPECT_EQ(f.optionpanel, TForm1::OptionPanel::None);
    EXPECT_TRUE(f.Backlogwin->visible());
    press(tk::key::Escape, 27);
    press(tk::key::Escape, 27);
    press('4', u'4');  // back to the story
    EXPECT_EQ(f.optionpanel, TForm1::OptionPanel::None);
    EXPECT_EQ(f.mesno, 1);
    EXPECT_EQ(u8(f.bamen), "mes");
}

TEST_F(Reading, TheSettingsScreenShowsEveryRowAndStepsByKeysAndClicks) {
    TForm1& f = startScript({"一。", "二。"});
    press(tk::key::Escape, 27);
    press('3', u'3');
    ASSERT_EQ(f.optionpanel, TForm1::OptionPanel::Settings);
    // These are the defaults, since the test starts without a config. The tenth row answers to the
    // key 0, as the digits 1 to 9 are taken.
    EXPECT_EQ(row(1), "　1.音量 ◀ 100% ▶");
    EXPECT_EQ(row(2), "　2.文字の速さ ◀ ふつう ▶");
    EXPECT_EQ(row(3), "　3.オートの速さ ◀ ふつう ▶");
    EXPECT_EQ(row(4), "　4.オート ◀ 切 ▶");
    EXPECT_EQ(row(5), "　5.早送り ◀ 既読のみ ▶");
    EXPECT_EQ(row(6), "　6.目印 ◀ 表示する ▶");
    EXPECT_EQ(row(7), "　7.拡大 ◀ 整数倍 ▶");
    EXPECT_EQ(row(8), "　8.文字の大きさ ◀ ふつう ▶");
    EXPECT_EQ(row(9), "　9.ウィンドウ ◀ 自動 ▶");
    EXPECT_EQ(row(10), "　0.もどる");
    EXPECT_FALSE(rowShown(11));

    press(tk::key::Down);
    // Right and Left change the value of the row in focus. From the default of 30 characters a
    // second, Right gives 50.
    press(tk::key::Right);
    EXPECT_EQ(row(2), "　2.文字の速さ ◀ はやい ▶");
    EXPECT_EQ(f.typingspeed(), 50);
    // Two steps back from 50, over 30 to 15, the slowest; one more goes round to the other end,
    // which shows the line at once.
    press(tk::key::Left);
    press(tk::key::Left);
    EXPECT_EQ(row(2), "　2.文字の速さ ◀ おそい ▶");
    press(tk::key::Left);
    EXPECT_EQ(row(2), "　2.文字の速さ ◀ すぐ ▶") << "round";
    // A click on a row steps its value as well as the keys do, here from 100 to 75 percent.
    clickOn(label("Optionrow1"));
    EXPECT_EQ(f.MediaPlayer1->volumePercent(), 75);
    // The whole file is compared: every setting is written in a fixed order, those left at their
    // defaults included, so a new setting has to be added here.
    EXPECT_EQ(readFile("files/config.txt"),
              "volume=75\ntextspeed=instant\nautospeed=normal\nauto=off\nskipunseen=off\nreachmarker=on\n"
              "window=whole\ntextsize=normal\nwindowscale=auto\n");
    press(tk::key::Escape, 27);
    EXPECT_EQ(f.optionpanel, TForm1::OptionPanel::StoryMenu) << "back where it came from";
    press(tk::key::Escape, 27);
    EXPECT_EQ(f.optionpanel, TForm1::OptionPanel::None);
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

TEST_F(Reading, TheMenuAndTheTitleReachTheSettingsToo) {
    {
        TForm1& f = startInAction();
        press(tk::key::Escape, 27);
        ASSERT_EQ(u8(f.bamen), "menu");
        EXPECT_EQ(u8(label("Select3").caption()), "　3.設定");
        EXPECT_EQ(u8(label("Select4").caption()), "　4.オート　切");
        digit('4');
        EXPECT_EQ(u8(label("Select4").caption()), "　4.オート　入");
        digit('3');
        EXPECT_EQ(f.optionpanel, TForm1::OptionPanel::Settings);
        // The right button leaves the settings for the place they were opened from, here the menu
        // of action mode and not the game behind it.
        app().click(330, 200, tk::MouseButton::Right);
        EXPECT_EQ(f.optionpanel, TForm1::OptionPanel::None);
        EXPECT_EQ(u8(f.bamen), "menu");
    }
    // Written only now, because with a save in the folder the next start stops at the title.
    writeRaw("files/save.dat", saveBytes(saveValues(1, 1, {}, {}, 0)));
    TForm1& f = start();
    ASSERT_EQ(u8(f.bamen), "title");
    EXPECT_EQ(u8(label("Com3").caption()), "3:設定");
    clickOn(label("Com3"));
    EXPECT_EQ(f.optionpanel, TForm1::OptionPanel::Settings);
    press('0', u'0');  // back
    EXPECT_EQ(f.optionpanel, TForm1::OptionPanel::None);
    EXPECT_EQ(u8(f.bamen), "title");
}

// ---- closing ----

TEST_F(Reading, ClosingAsksOnlyWithUnsavedProgress) {
    struct Case {
        const char* when;
        // Returns a reference to the running form. The lambdas below spell out -> TForm1& since a
        // deduced return type would drop the reference.
        std::function<TForm1&(Reading&)> reach;
        bool asks;
    };
    // The order matters, as the cases share one folder: "the title" leaves a save.dat behind, and
    // the two after it delete it first so that their games do not stop at the title.
    const Case cases[] = {
        {"just started", [](Reading& t) -> TForm1& { return t.startScript({"一。", "二。"}); }, false},
        {"a line read",
         [](Reading& t) -> TForm1& {
             TForm1& f = t.startScript({"一。", "二。", "三。"});
             t.next();
             return f;
         },
         true},
        {"the title",
         [](Reading& t) -> TForm1& {
             t.writeRaw("files/save.dat", t.saveBytes(t.saveValues(1, 1, {}, {}, 0)));
             return t.startScript({"一。"});
         },
         false},
        {"an action played",
         [](Reading& t) -> TForm1& {
             std::filesystem::remove("files/save.dat");
             t.writeScript("ppl1_3", {"/com1", "flag5+1.見た。"});
             TForm1& f = t.startInAction("", 167, "actor_r");
             t.digit('1');  // look
             return f;
         },
         true},
        {"an action played, then saved",
         [](Reading& t) -> TForm1& {
             std::filesystem::remove("files/save.dat");
             t.writeScript("ppl1_3", {"/com1", "flag5+1.見た。"});
             TForm1& f = t.startInAction("", 167, "actor_r");
             t.digit('1');
             // The look command has to be over before Escape can open the menu and 1 can save.
             t.tick(12);  // past the key's highlight
             t.press(tk::key::Escape, 27);
             t.digit('1');
             return f;
         },
         false},
    };
    // Counts the cases that ask. It also chooses between the two ways of saying yes below, and the
    // last check proves that both had their turn.
    int asked = 0;
    for (const Case& c : cases) {
        TForm1& f = c.reach(*this);
        quit();
        EXPECT_EQ(f.closed(), !c.asks) << c.when;
        // The form has closed already, so there is no question to answer.
        if (!c.asks) continue;
        ++asked;
        EXPECT_EQ(f.optionpanel, TForm1::OptionPanel::Close) << c.when;
        EXPECT_EQ(row(1), "　1.はい（終了する）");
        EXPECT_EQ(row(2), "　2.いいえ（続ける）");
        press(tk::key::Enter, u'\r');  // the focus starts on "no"
        EXPECT_FALSE(f.closed()) << c.when;
        EXPECT_EQ(f.optionpanel, TForm1::OptionPanel::None);
        // Asked again after each "no": refusing must neither close the game nor use up the
        // question.
        quit();
        app().padPress(tk::pad::B);  // "no" by the pad
        EXPECT_FALSE(f.closed()) << c.when;
        EXPECT_EQ(f.optionpanel, TForm1::OptionPanel::None);
        quit();
        quit();  // a second close while the question is up asks nothing more
        EXPECT_EQ(f.optionpanel, TForm1::OptionPanel::Close);
        if (asked % 2 == 1) {
            clickOn(label("Optionrow1"));
        } else {
            // The focus starts on row 2, "no", so Up is needed before A; A alone would go on with
            // the game.
            app().padPress(tk::pad::Up);
            app().padPress(tk::pad::A);
        }
        EXPECT_TRUE(f.closed()) << c.when;
    }
    EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace qmtest
