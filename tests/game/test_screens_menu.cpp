// SPDX-License-Identifier: MIT
// Screens kept readable around the story: the first answer of a session, the save
// question, the item list and the item in hand, the position a save is continued at, and
// the keys that work everywhere.
#include <algorithm>
#include <filesystem>
#include <string>

#include "game/menu/SavePosition.h"
#include "tests/game/MenuFixture.h"

namespace qmtest {
namespace {

// A box in window pixels whose right and bottom edges are exclusive: left 10 with width 5 covers
// columns 10 to 14.
struct Rect {
    int left, top, width, height;
};

// Copies the bounds at the time of the call, so take it after the key or click that lays the
// controls out.
Rect rectOf(const tk::Control& c) { return {c.left(), c.top(), c.width(), c.height()}; }

// The comparisons are strict, so boxes that only touch count as apart: left 0 with width 10 and
// left 10 give 10 < 10, which is false.
bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// Edges may coincide here, so a control exactly as large as its container still counts as inside.
bool inside(const Rect& r, const Rect& in) {
    return r.left >= in.left && r.top >= in.top && r.left + r.width <= in.left + in.width &&
           r.top + r.height <= in.top + in.height;
}

using Screens = MenuFixture;

// ---- the first answer of a session ----

TEST_F(Screens, TheFirstAnswerOfASessionIsShownAtOnce) {
    // The new game goes first, so its round is played before this test writes a save.dat; with a
    // save present, start() stops at the title.
    for (bool continued : {false, true}) {
        SCOPED_TRACE(continued ? "continued from the title" : "a new game");
        if (continued) {
            // Continued, the character stands at place 1's x 50 facing right: nothing in reach.
            writeRaw("files/save.dat", saveBytes(saveValues(1, 1, {}, {}, 0)));
            ASSERT_EQ(u8(start().bamen), "title");
            digit('2');
        } else {
            startInAction("", 15, "actor_l");  // the left end of place 1, facing left
        }
        // The two branches start the game by different routes, so the current form is fetched here
        // rather than kept from either.
        TForm1& f = form();
        ASSERT_EQ(u8(f.bamen), "koudou");
        digit('1');
        const tk::Label& newest = label("act_caption1");
        EXPECT_EQ(u8(newest.caption()), "\u3000目の前には何もない。\u3000");
        EXPECT_TRUE(newest.visible());
        // The caption alone would also pass for a row placed outside the picture, so the whole
        // label has to lie within the background.
        EXPECT_TRUE(inside(rectOf(newest), rectOf(*f.Bg))) << "row 1 at " << newest.left() << "," << newest.top();
    }
}

// ---- the save and load questions ----

// Where a script left the message window: at the foot of the window, or high over the scene.
TEST_F(Screens, TheSaveAndLoadQuestionsStandApartFromTheirAnswers) {
    struct Case {
        const char* place;
        int winy;
    } cases[] = {{"foot", 390}, {"high", 80}};
    // Two window heights times two questions make four rounds, each on a freshly started game so
    // that no moved window or open question carries over.
    for (const Case& c : cases) {
        for (int question : {int('S'), int('L')}) {
            SCOPED_TRACE(std::string(c.place) + (question == 'S' ? " save" : " load"));
            TForm1& f = startInAction();
            f.Meswin->setTop(c.winy);  // as a script's "winy" leaves it
            key(tk::key::Escape);
            ASSERT_EQ(u8(f.bamen), "menu");
            key(question);
            // Only the part of the message window that can be seen counts: its height is cut at
            // the bottom of the client area. At top 390 in a client area 440 high, say, at most 50
            // pixels remain.
            const Rect text = {f.Meswin->left(), f.Meswin->top(), f.Meswin->width(),
                               std::min(f.Meswin->height(), f.clientHeight() - f.Meswin->top())};
            const Rect yes = rectOf(label("Select1"));
            const Rect no = rectOf(label("Select2"));
            EXPECT_FALSE(overlap(yes, text));
            EXPECT_FALSE(overlap(no, text));
            EXPECT_FALSE(overlap(yes, no));
            EXPECT_FALSE(overlap(yes, rectOf(*f.menucaption)));
            EXPECT_FALSE(overlap(no, rectOf(*f.menucaption)));
            // Keeping clear of the text is not enough, since a row pushed past the window's edge
            // would pass the overlap checks too.
            for (const Rect& r : {yes, no}) EXPECT_TRUE(inside(r, {0, 0, f.clientWidth(), f.clientHeight()}));
            for (int k = 1; k <= 8; ++k) {
                const tk::Label& l = label("Select" + std::to_string(k));
                EXPECT_EQ(l.visible(), k <= 2) << "Select" << k << ": the menu's rows go while the question is up";
                if (k <= 2) {
                    // A label that is visible but drawn in its own background colour could not be
                    // read.
                    EXPECT_NE(l.fontColor(), l.color()) << "Select" << k << " reads";
                }
            }
            EXPECT_EQ(f.Meswin->fontColor(), tk::clWhite);
            digit('2');  // no: the menu again, with its hint in grey
            EXPECT_EQ(u8(f.nowcommand), "menu");
            EXPECT_TRUE(label("Select3").visible());
        }
    }
}

// ---- the item list and the item in hand ----

class ItemScreens : public MenuFixture {
protected:
    // The item table is in place before the game starts. Its tab-separated columns are number,
    // name and description, and it holds the same three entries whatever count is.
    TForm1& startWithItems(int count) {
        writeRaw("text/items.txt", toCp932("101\t切符\t第四区画までの片道切符。\r\n102\tパイプ\t古いパイプ。\r\n"
                                           "103\t手帳\t住民手帳。\r\n"));
        return startInAction(getitems(count));
    }
};

TEST_F(ItemScreens, TheListRowsStandInsideTheSceneClearOfEachOther) {
    // Three items leave rows of the page unused; nine are one more than its eight rows, which
    // brings up the down cursor.
    for (int count : {3, 9}) {
        SCOPED_TRACE(std::to_string(count) + " items");
        TForm1& f = startWithItems(count);
        key('I');
        ASSERT_EQ(u8(f.nowcommand), "item");
        const Rect scene = rectOf(*f.Bg);
        // Collects what must stand apart: 4 controls for three items (heading and 3 rows), 10 for
        // nine (heading, cursor and 8 rows).
        std::vector<const tk::Control*> shown{f.Select_label};
        if (count > 8) shown.push_back(f.Itemcursor_down);  // the ninth is on the next page
        for (int k = 1; k <= 8; ++k) {
            const tk::Label& row = label("Select" + std::to_string(k));
            EXPECT_EQ(row.visible(), k <= count) << k;
            if (row.visible()) shown.push_back(&row);
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(shown[i]->visible()) << shown[i]->name();
            EXPECT_TRUE(inside(rectOf(*shown[i]), scene)) << shown[i]->name() << " leaves the scene";
            // Starting at i + 1 compares each pair once and no control with itself: 6 pairs for 4
            // controls, 45 for 10.
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(overlap(rectOf(*shown[i]), rectOf(*shown[j]))) << shown[i]->name() << ", " << shown[j]->name();
            // The strip runs from the first button to the end of the fourth, with the button size
            // written out as 84 by 22. A change of that size has to be made here too.
            const Rect bar = {image("Comf1").left(), image("Comf1").top(),
                              image("Comf4").left() + 84 - image("Comf1").left(), 22};
            EXPECT_FALSE(overlap(rectOf(*shown[i]), bar)) << shown[i]->name() << " lies on the command bar";
        }
        key('I');
    }
}

TEST_F(ItemScreens, TheListDescribesTheItemPointedAtAndLeavesNoBlankWindow) {
    TForm1& f = startWithItems(3);
    key('I');
    // Checked before the mouse moves: the window has text as soon as the list opens, even with no
    // item pointed at.
    EXPECT_FALSE(meswin().empty());
    const tk::Label& second = label("Select2");
    // Five pixels in from the corner puts the pointer on the second row without clicking, so the
    // text comes from pointing alone.
    app().mouseMove(second.left() + 5, second.top() + 5);
    EXPECT_EQ(meswin(), "パイプ…古いパイプ。");
    key('I');  // closed: action mode's own line, not a blank window
    EXPECT_EQ(u8(f.nowcommand), "");
    EXPECT_EQ(meswin(), "さて、どうしようか。");
    // Opened once more because Escape is a second way to close the list and must bring back the
    // same line.
    key('I');
    key(tk::key::Escape);
    EXPECT_EQ(meswin(), "さて、どうしようか。");
}

TEST_F(ItemScreens, TheItemInHandShowsTwoLabelledButtonsAndWalks) {
    TForm1& f = startWithItems(3);
    key('I');
    clickOn(label("Select1"));
    ASSERT_EQ(u8(f.bamen), "itemuse");
    for (int n = 1; n <= 4; ++n) {
        // With an item in hand only buttons 1 and 4 are in use; 2 and 3 must vanish together with
        // their frames.
        const bool working = n == 1 || n == 4;
        EXPECT_EQ(label("Com" + std::to_string(n)).visible(), working) << n;
        EXPECT_EQ(image("Comf" + std::to_string(n)).visible(), working) << n;
    }
    EXPECT_EQ(u8(label("Com1").caption()), "1:使う");
    EXPECT_EQ(u8(label("Com4").caption()), "4:やめる");
    EXPECT_FALSE(overlap(rectOf(label("Com1")), rectOf(label("Com4"))));
    // Walking with the item in hand: by key and by mouse.
    const int x = f.actor_x;
    keyDown(tk::key::Right);
    tick(10);
    keyUp(tk::key::Right);
    // One more tick after the release, so the checks below see a character who has stopped
    // walking.
    tick();
    EXPECT_GT(f.actor_x, x);
    EXPECT_EQ(u8(f.bamen), "itemuse");
    EXPECT_EQ(f.equipitem, 101);
    EXPECT_TRUE(label("Com4").visible()) << "the buttons come back when the player stands";
    EXPECT_FALSE(label("Com2").visible());
    // Despite its name, y is a second horizontal position, taken after the walk to the right so
    // that the walk by mouse is measured from there.
    const int y = f.actor_x;
    // The button is held near the left edge of the window, which has to lead the character left.
    app().mouseDown(20, 90);
    tick(10);
    app().mouseUp(20, 90);
    tick();
    EXPECT_LT(f.actor_x, y);
    EXPECT_EQ(u8(f.bamen), "itemuse");
    digit('4');
    EXPECT_EQ(u8(f.bamen), "koudou");
}

// ---- the position kept beside the save ----

class SavedPosition : public MenuFixture {
protected:
    // A new game: saves standing at x facing left, then walks away to the right.
    TForm1& saveAt(int x) {
        // Both files may be left from an earlier round, and an old companion must not pass for the
        // one this save writes.
        std::filesystem::remove("files/save.dat");
        std::filesystem::remove("files/save.pos");
        TForm1& f = startInAction("", x, "actor_l");
        key(tk::key::Escape);
        digit('1');
        EXPECT_EQ(meswin(), "記録を書きとめた。");
        // Walking off changes both position and direction, so a later load that restores nothing
        // cannot look like a success.
        keyDown(tk::key::Right);
        tick(30);
        keyUp(tk::key::Right);
        tick();
        EXPECT_NE(f.actor_x, x);
        return f;
    }
};

TEST_F(SavedPosition, TheSaveFileKeepsItsFormatAndTheCompanionHoldsThePosition) {
    TForm1& f = saveAt(155);
    const std::string save = readFile("files/save.dat");
    // The character has walked since saving, yet the state still matches the file: the position is
    // no part of save.dat.
    EXPECT_EQ(save, saveBytes(stateOf(f)));
    int lines = 0;
    for (char c : save) lines += c == '\n';
    EXPECT_EQ(lines, 103);
    // The save's own bytes are passed in as well, because a companion counts only for the save it
    // was written with.
    const auto pos = qm::saveposition::parse(readFile("files/save.pos"), save);
    ASSERT_TRUE(pos.has_value());
    EXPECT_EQ(pos->x, 155);
    EXPECT_TRUE(pos->facingLeft);
}

// How the companion stands beside the save when the game is continued.
TEST_F(SavedPosition, ALoadRestoresThePositionOnlyFromTheCompanionOfThatSave) {
    // The changes are plain function pointers, so the lambdas can capture nothing and each reads
    // the files afresh when it runs.
    struct Case {
        const char* name;
        void (*change)();  // what happens to the files between saving and loading
        bool restored;
    } cases[] = {
        {"companion of the save", [] {}, true},
        {"no companion", [] { std::filesystem::remove("files/save.pos"); }, false},
        {"save replaced by another program",
         [] {
             std::string s = readFile("files/save.dat");
             // Swaps the first digit for a different one, whatever it was. Length and layout stay
             // the same, so the save still loads but no longer fits its companion.
             s[0] = s[0] == '1' ? '2' : '1';  // the story number
             writeBytes("files/save.dat", s);
         },
         false},
        {"damaged companion", [] { writeBytes("files/save.pos", "x=oops\n"); }, false},
        {"companion's x out of the window",
         [] {
             const std::string save = readFile("files/save.dat");
             // Formatted against the real save so that the companion does match; the x of 5000 is
             // then the only reason to refuse it.
             writeBytes("files/save.pos", qm::saveposition::format({5000, true}, save));
         },
         false},
    };
    // Five cases by two routes make ten rounds. Each saves anew, because the change before it
    // altered or removed files.
    for (const Case& c : cases) {
        for (bool fromTitle : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fromTitle ? ", from the title" : ", from the menu"));
            saveAt(155);
            c.change();
            if (fromTitle) {
                start();
                ASSERT_EQ(u8(form().bamen), "title");
                digit('2');
            } else {
                key(tk::key::Escape);
                key('L');
                digit('1');
            }
            TForm1& f = form();
            ASSERT_EQ(u8(f.bamen), "koudou");
            // Holds for the refused companions too: a missing, foreign or damaged one costs the
            // position but neither stops the load nor reports an error.
            EXPECT_TRUE(errors().empty()) << errors().front();
            if (c.restored) {
                EXPECT_EQ(f.actor_x, 155);
                EXPECT_EQ(u8(f.actor_dir), "left");
                EXPECT_EQ(f.actor->left(), 155);
            } else {
                // Where the character stands instead is left open; it only must not be the saved
                // x.
                EXPECT_NE(f.actor_x, 155);
            }
            clearErrors();
        }
    }
}

// ---- keys that work everywhere ----

TEST_F(Screens, F1OpensTheHelpWhileALineIsTyping) {
    writeScript("demo1", {"一行目", "二行目、ゆっくりと打たれていく長めの行です。"});
    TForm1& f = start();
    // The test needs a line that takes time to type, otherwise F1 could not arrive in the middle
    // of it.
    ASSERT_EQ(f.typingspeed(), 30);
    // The click starts the second line typing; F1 arrives while it types.
    app().post({tk::InputEvent::Type::MouseDown, 330, 200, tk::MouseButton::Left});
    app().post({tk::InputEvent::Type::MouseUp, 330, 200, tk::MouseButton::Left});
    tk::InputEvent f1{tk::InputEvent::Type::KeyDown};
    f1.key = tk::key::F1;
    // All three events are queued before the single pump(), so F1 is already waiting when the
    // click sets the second line typing.
    app().post(f1);
    app().pump();
    EXPECT_EQ(f.mesno, 2);
    EXPECT_TRUE(f.Helpwin->visible()) << "F1 during typing did nothing";
    // rfind with position 0 matches only at the very start, so this is a test for a prefix.
    EXPECT_EQ(meswin().rfind("二行目", 0), 0u) << "the line is typed in full underneath";
    // F1 was posted as a key-down only; this releases it before the next key is pressed.
    keyUp(tk::key::F1);
    key(tk::key::Space, u' ');
    EXPECT_FALSE(f.Helpwin->visible());
    EXPECT_EQ(f.mesno, 2) << "the key that closes the help reads nothing on";
}

TEST_F(Screens, F1AndF11WorkOverTheReadBack) {
    TForm1& f = startInAction();
    key('B');
    ASSERT_TRUE(f.Backlogwin->visible());
    const bool before = app().fullscreen();
    key(tk::key::F11);
    EXPECT_NE(app().fullscreen(), before);
    EXPECT_TRUE(f.Backlogwin->visible()) << "F11 leaves the read-back open";
    // A second F11 checks the way back and leaves the screen mode as the test found it.
    key(tk::key::F11);
    EXPECT_EQ(app().fullscreen(), before);
    key(tk::key::F1);
    EXPECT_TRUE(f.Helpwin->visible());
    EXPECT_FALSE(f.Backlogwin->visible());
    key(tk::key::Escape);
    EXPECT_FALSE(f.panelshown());
    // In action mode Escape would open the menu; still being in "koudou" shows that the key only
    // closed the help.
    EXPECT_EQ(u8(f.bamen), "koudou");
}

// Ctrl held (skipping up to a choice): the desktop types no digit, only the key goes down.
TEST_F(Screens, CtrlAndADigitPickAChoice) {
    struct Case {
        int digit;
        const char* shown;
    } cases[] = {{1, "いち"}, {2, "に"}, {6, "ろく"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digit);
        writeScript("demo1", {"slctいち/3.に/4.さん/5.よん/6.ご/7.ろく", "いち", "に", "さん", "よん", "ご", "ろく"});
        TForm1& f = start();
        ASSERT_EQ(u8(f.nowcommand), "sentaku");
        keyDown(tk::key::Control);
        // Only key events are sent, with no typed character: digit 6 gives the key code '6'.
        keyDown('0' + c.digit);
        keyUp('0' + c.digit);
        EXPECT_EQ(meswin().rfind(c.shown, 0), 0u) << meswin();
        // Released before the next round, so that its script does not start with Ctrl still held.
        keyUp(tk::key::Control);
        EXPECT_TRUE(errors().empty()) << errors().front();
    }
}

}  // namespace
}  // namespace qmtest
