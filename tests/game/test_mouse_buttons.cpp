// SPDX-License-Identifier: MIT
// The mouse buttons: only the left one clicks; the right one backs out where Esc does,
// and nothing elsewhere; the middle one does nothing anywhere.
#include <functional>

#include "tests/game/MenuFixture.h"

namespace qmtest {
namespace {

// seen() and otherClick() are shared by the table-driven ButtonInMode below and by the single
// tests: one captures what an input could have changed, the other makes a full press and release
// with a chosen button.
class MouseButtons : public MenuFixture {
protected:
    // What a button or key could change.
    struct Seen {
        std::string bamen, nowcommand, meswin;
        bool menumode;
        int mesno, equipitem, actorx;
        bool savefile;
        // The comparison covers every member, so a field added to Seen at once becomes part of
        // each "nothing changed" check.
        bool operator==(const Seen&) const = default;
    };
    // The braces fill Seen in the order of its declaration, so a new field needs the same position
    // in both places. The strings are copies, so a snapshot stays as it was while the game moves
    // on.
    Seen seen(const TForm1& f) {
        return {u8(f.bamen), u8(f.nowcommand), meswin(), f.menumode, f.mesno, f.equipitem, f.actor_x,
                std::filesystem::exists("files/save.dat")};
    }
    // Over the first choice when one is up (a click there would pick it), else mid-scene.
    void otherClick(TForm1& f, tk::MouseButton b) {
        tk::Label& first = label("Select1");
        // Visibility alone is not enough: the menu shows Select1 too, but with nowcommand "menu",
        // and there the press goes to the fixed point 330, 200.
        const bool overChoice = first.visible() && f.nowcommand == u"sentaku";
        const int x = overChoice ? first.left() + first.width() / 2 : 330;
        const int y = overChoice ? first.top() + first.height() / 2 : 200;
        app().mouseDown(x, y, b);
        tick(20);  // a press that walked would move the character meanwhile
        app().mouseUp(x, y, b);
    }
};

// One row of the table. reach takes the base fixture because ButtonInMode, which has this struct
// as its parameter type, can only be declared after it.
struct ModeCase {
    const char* name;
    std::function<TForm1&(MouseButtons&)> reach;  // brings the game into the mode
    // After Esc or the right button; nullptr: nothing changes.
    const char* bamenAfter;
    // Must be set whenever bamenAfter is: the test checks only bamenAfter for nullptr before it
    // compares both as strings.
    const char* nowcommandAfter;
};

// The lambdas in the table stand outside the class and cannot call protected helpers, so these
// public methods pass the calls on.
class ButtonInMode : public MouseButtons, public ::testing::WithParamInterface<ModeCase> {
public:
    // The fixture's helpers for the table's lambdas.
    TForm1& story() {
        writeScript("demo1", {"物語の一行目", "物語の二行目"});
        return start();
    }
    TForm1& choice() {
        writeScript("demo1", {"問いの行", "slctはい/4.いいえ", "はいの行", "いいえの行"});
        TForm1& f = start();
        // Leaves the first line for the slct line, so the choice is up when the test presses its
        // button.
        click(330, 200);
        return f;
    }
    TForm1& action(const std::string& commands = "") { return startInAction(commands); }
    void pressKey(int k) { key(k); }
    void pickFirst() { clickOn(label("Select1")); }
};

TEST_P(ButtonInMode, RightButtonDoesWhatEscDoesAndMiddleNothing) {
    const ModeCase& c = GetParam();
    for (int way = 0; way < 3; ++way) {  // Esc, right button, middle button
        SCOPED_TRACE(way == 0 ? "Esc" : way == 1 ? "right button" : "middle button");
        // Each way needs a fresh game, so the fixture is restarted by hand. The first TearDown
        // ends the game that the framework set up, and the framework's own TearDown ends the last
        // one. References into the game must not outlive a pass.
        TearDown();
        SetUp();
        TForm1& f = c.reach(*this);
        ASSERT_TRUE(errors().empty()) << errors().front();
        tick(12);  // past any command highlight
        const Seen before = seen(f);
        if (way == 0)
            key(tk::key::Escape);
        else
            otherClick(f, way == 1 ? tk::MouseButton::Right : tk::MouseButton::Middle);
        Seen after = seen(f);
        // Unchanged modes compare the whole snapshot. Otherwise only the named fields are
        // compared, since a change of mode may also replace the message text.
        if (way == 2 || !c.bamenAfter) {
            EXPECT_EQ(after, before) << after.bamen << "/" << after.nowcommand << ": " << after.meswin;
        } else {
            EXPECT_EQ(after.bamen, c.bamenAfter);
            EXPECT_EQ(after.nowcommand, c.nowcommandAfter);
            EXPECT_EQ(after.actorx, before.actorx) << "the press walked";
            EXPECT_EQ(after.savefile, before.savefile);
        }
        EXPECT_FALSE(f.mousedown);
        EXPECT_TRUE(errors().empty());
    }
}

// The downcasts hold because the test passes itself, a ButtonInMode, to reach. The last lambda
// turns name into the test's suffix, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Modes, ButtonInMode,
    ::testing::Values(
        ModeCase{"Story", [](MouseButtons& t) -> TForm1& { return static_cast<ButtonInMode&>(t).story(); }, nullptr,
                 nullptr},
        ModeCase{"Choice", [](MouseButtons& t) -> TForm1& { return static_cast<ButtonInMode&>(t).choice(); },
                 nullptr, nullptr},
        ModeCase{"ActionOpensMenu", [](MouseButtons& t) -> TForm1& { return static_cast<ButtonInMode&>(t).action(); },
                 "menu", "menu"},
        ModeCase{"MenuCloses",
                 [](MouseButtons& t) -> TForm1& {
                     auto& b = static_cast<ButtonInMode&>(t);
                     TForm1& f = b.action();
                     b.pressKey(tk::key::Escape);
                     return f;
                 },
                 "koudou", ""},
        ModeCase{"ItemListCloses",
                 [](MouseButtons& t) -> TForm1& {
                     auto& b = static_cast<ButtonInMode&>(t);
                     TForm1& f = b.action(getitems(3));
                     b.pressKey('I');
                     return f;
                 },
                 "koudou", ""},
        ModeCase{"ItemInHandPutAway",
                 [](MouseButtons& t) -> TForm1& {
                     auto& b = static_cast<ButtonInMode&>(t);
                     TForm1& f = b.action(getitems(3));
                     b.pressKey('I');
                     b.pickFirst();
                     return f;
                 },
                 "koudou", ""},
        ModeCase{"SaveQuestionCancelled",
                 [](MouseButtons& t) -> TForm1& {
                     auto& b = static_cast<ButtonInMode&>(t);
                     TForm1& f = b.action();
                     b.pressKey(tk::key::Escape);
                     b.pressKey('S');
                     return f;
                 },
                 "menu", "menu"},
        ModeCase{"LoadQuestionCancelled",
                 [](MouseButtons& t) -> TForm1& {
                     auto& b = static_cast<ButtonInMode&>(t);
                     TForm1& f = b.action();
                     b.pressKey(tk::key::Escape);
                     b.pressKey('L');
                     return f;
                 },
                 "menu", "menu"}),
    [](const auto& info) { return std::string(info.param.name); });

// The press lands 300 pixels from the character, so a walk would show within the 30 ticks. The
// button is never released here, and Com1 still being visible shows that the press alone does not
// open the menu.
TEST_F(MouseButtons, RightPressInActionModeDoesNotWalk) {
    TForm1& f = startInAction("", 100);
    app().mouseDown(400, 300, tk::MouseButton::Right);
    EXPECT_FALSE(f.mousedown);
    tick(30);
    EXPECT_EQ(f.actor_x, 100);
    EXPECT_TRUE(label("Com1").visible());
}

// A left press with the item list up starts a walk but leaves nowcommand at "item". Keys 5 and 6
// are dropped, not queued: equipitem is still 0 until 5 is pressed again after the release.
TEST_F(MouseButtons, KeysFiveAndSixWaitWhileTheMouseWalks) {
    TForm1& f = startInAction(getitems(6));
    key('I');
    app().mouseDown(600, 300);
    ASSERT_TRUE(f.mousedown);
    digit('5');
    digit('6');
    EXPECT_EQ(f.equipitem, 0);
    EXPECT_EQ(u8(f.nowcommand), "item");
    app().mouseUp(600, 300);
    digit('5');
    EXPECT_EQ(f.equipitem, 105);
}

}  // namespace
}  // namespace qmtest
