// SPDX-License-Identifier: MIT
// Action mode: the command bar beside the player character, the choice of an action's
// target, and the highlight of a button under the pointer.
#include <string>

#include "tests/game/test_stage_fixture.h"
#include "toolkit/Keys.h"

namespace qmtest {
namespace {

using Commands = StageFixture;

struct BarCase {
    int actorX;
    int left;
};

class CommandBar : public StageFixture, public ::testing::WithParamInterface<BarCase> {};

TEST_P(CommandBar, StandsBesideThePlayerWithinTheWindow) {
    TForm1& f = startAction(2, GetParam().actorX);
    tick();
    // At the character's feet: clear of the signs above the heads and of the marker.
    const int top = f.actor->top() + f.actor->height() + 4;
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const tk::Label& com = label("Com" + std::to_string(n));
        const tk::Image& frame = image("Comf" + std::to_string(n));
        EXPECT_EQ(com.left(), GetParam().left + 86 * (n - 1));
        EXPECT_EQ(com.top(), top);
        EXPECT_EQ(frame.left(), com.left());
        EXPECT_EQ(frame.top(), top);
        EXPECT_TRUE(com.visible() && com.enabled() && frame.visible() && frame.enabled());
    }
    // Each label over its frame, the bar over everything else.
    const auto& order = f.stackingOrder();
    const std::string top8[] = {"Comf1", "Com1", "Comf2", "Com2", "Comf3", "Com3", "Comf4", "Com4"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(order[order.size() - 8 + i]->name(), top8[i]);
    EXPECT_EQ(u8(label("Com3").caption()), "3:手をのばす");
}

INSTANTIATE_TEST_SUITE_P(Positions, CommandBar, ::testing::Values(BarCase{100, 4}, BarCase{300, 144}, BarCase{500, 314}));

struct TargetCase {
    const char* label;
    int place;
    int actorX;
    const char* dir;
    const char* script;  // "" when nothing is in reach
};

// The player character is 38 pixels wide: its centre is actor_x + 19.
const TargetCase kTargets[] = {
    // Attendant ppl3 of place 1, centre 219: centre 186 is 33 pixels left of him.
    {"RightWithin", 1, 167, "r", "ppl1_3"},
    {"RightOneTooFar", 1, 166, "r", ""},
    {"RightOnTheCentre", 1, 200, "r", ""},
    {"LeftOnePixelRight", 1, 201, "l", "ppl1_3"},
    {"LeftOnTheCentre", 1, 200, "l", ""},
    {"NoFacing", 1, 167, "", ""},
    // Telephones obj2 (centre 169) and obj3 (centre 201) of place 4, both in reach at
    // centre 168: the later slot wins.
    {"LaterObjectWins", 4, 149, "r", "obj4_3"},
    // The man lying on the seats, a 120 x 28 slot of place 2 with centre 526.
    {"WideSlot", 2, 481, "r", "ppl2_3"},
};

class Targets : public StageFixture, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(Targets, ChooseTheSlotInReachInFront) {
    const TargetCase& c = GetParam();
    for (const char* s : {"ppl1_3", "ppl1_4", "obj4_2", "obj4_3", "ppl2_3"}) writeAnsweringScript(s);
    TForm1& f = startAction(c.place, c.actorX, c.dir);
    ASSERT_EQ(f.actor->width(), 38);
    act(2);
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
    EXPECT_EQ(f.com_basic_select, 2);
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(u8(f.mesdemo), c.script);
    if (*c.script) {
        EXPECT_EQ(caption(1), framed(c.script));
        EXPECT_EQ(u8(f.activeobj), std::string(c.script).substr(0, 3) + std::string(c.script).substr(5));
    } else {
        // Nothing in reach: the action's own answer, and no script.
        EXPECT_EQ(caption(1), "　話しかける相手がいない。　");
        EXPECT_EQ(u8(f.activeobj), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Targets, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.label); });

// Each button runs its own section of the object script.
TEST_F(Commands, EachButtonRunsItsSection) {
    writeScript("ppl1_3", objectScript({"/com1", "見た", "end", "/com2", "話した", "end", "/com3", "触れた", "end",
                                        "/com4", "叩いた", "end"}));
    TForm1& f = startAction(1, 167);
    const char* answers[] = {"見た", "話した", "触れた", "叩いた"};
    for (int n = 1; n <= 4; ++n) {
        act(n);
        EXPECT_EQ(f.com_basic_select, n);
        EXPECT_EQ(caption(1), framed(answers[n - 1]));
    }
    EXPECT_EQ(caption(4), framed("見た"));
}

// While the player walks (by key or with the mouse held) a command runs no script, but
// the command number and the target are still recorded.
TEST_F(Commands, CommandWhileWalkingRunsNoScript) {
    writeAnsweringScript("ppl1_3");
    TForm1& f = startAction(1, 166);
    keyDown(tk::key::Right);
    tick();
    ASSERT_TRUE(f.keycontrol);
    ASSERT_EQ(f.actor_x, 168);
    type(u'2');  // the key chooses the command even with the bar hidden
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(f.com_basic_select, 2);
    EXPECT_EQ(u8(f.activeobj), "ppl3");
    EXPECT_EQ(caption(1), "");
    keyUp(tk::key::Right);
    tick(11);  // the key highlight ends; the player stands

    app().mouseDown(400, 420);
    app().pump();
    ASSERT_TRUE(f.mousedown);
    type(u'3');
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(f.com_basic_select, 3);
    EXPECT_EQ(caption(1), "");
    app().mouseUp(400, 420);
    app().pump();
    EXPECT_FALSE(f.mousedown);
}

// The pointer over a button highlights it; leaving it makes it normal again.
TEST_F(Commands, PointerHighlightsTheButtonUnderIt) {
    TForm1& f = startAction(2, 300);
    const tk::Label& com2 = label("Com2");
    const int x = com2.left() + 10, y = com2.top() + 10;
    app().mouseMove(x, y);
    app().pump();
    EXPECT_EQ(com2.fontColor(), 0x4D4F51u);
    ASSERT_NE(image("Comf2").picture(), nullptr);
    EXPECT_EQ(image("Comf2").picture()->width(), 83);  // "comf_s"
    EXPECT_EQ(image("Comf1").picture()->width(), 84);  // the others stay "comf"
    app().mouseMove(x, y + 100);
    app().pump();
    EXPECT_EQ(com2.fontColor(), tk::clWhite);
    EXPECT_EQ(image("Comf2").picture()->width(), 84);
    EXPECT_EQ(u8(f.bamen), "koudou");
}

// Leaving action mode for a script hides the bar; a click where a button stood then
// advances the script instead of giving a command.
TEST_F(Commands, BarHiddenDuringAScript) {
    writeScript("ppl1_3", objectScript({"/com2", "messagemode一行目", "二行目endmes", "end"}));
    TForm1& f = startAction(1, 167);
    const int x = label("Com1").left() + 10, y = label("Com1").top() + 10;
    act(2);
    ASSERT_EQ(u8(f.bamen), "mes");
    for (int n = 1; n <= 4; ++n) {
        EXPECT_FALSE(label("Com" + std::to_string(n)).visible());
        EXPECT_FALSE(label("Com" + std::to_string(n)).enabled());
        EXPECT_FALSE(image("Comf" + std::to_string(n)).visible());
    }
    click(x, y);
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(f.com_basic_select, 2);
    EXPECT_TRUE(label("Com1").visible());
}


// With an item in hand the bar offers only to put it away: buttons 1 and 2 are blank and
// highlight under the pointer but do nothing, button 3 is gone, button 4 cancels.
TEST_F(Commands, ItemUseBarOnlyPutsTheItemAway) {
    writeJpg("back", 660, 440, tk::rgb(20, 20, 20));  // the backdrop of item use
    TForm1& f = startAction(2, 300, "r", "getitem1.");
    press('I');
    ASSERT_EQ(u8(f.nowcommand), "item");
    clickOn(label("Select1"));
    ASSERT_EQ(u8(f.bamen), "itemuse");
    struct Shown {
        int n;
        bool visible;
        int left;
    };
    // "1:使う" and "4:やめる" side by side at the character's feet; nothing else.
    for (const Shown s : {Shown{1, true, 300 - 66}, Shown{2, false, 0}, Shown{3, false, 0}, Shown{4, true, 300 - 66 + 86}}) {
        SCOPED_TRACE(s.n);
        const tk::Label& com = label("Com" + std::to_string(s.n));
        EXPECT_EQ(com.visible(), s.visible);
        EXPECT_EQ(com.enabled(), s.visible);
        EXPECT_EQ(image("Comf" + std::to_string(s.n)).visible(), s.visible);
        if (s.visible) {
            EXPECT_EQ(com.left(), s.left);
        }
    }
    EXPECT_EQ(u8(label("Com4").caption()), "4:やめる");

    app().mouseMove(label("Com1").left() + 10, label("Com1").top() + 10);
    app().pump();
    EXPECT_EQ(label("Com1").fontColor(), 0x4D4F51u);
    for (int n : {1}) {
        act(n);
        EXPECT_EQ(u8(f.bamen), "itemuse");
        EXPECT_EQ(f.equipitem, 1);
    }
    act(4);
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(f.equipitem, 0);
    EXPECT_EQ(meswin(), "さて、どうしようか。");
    EXPECT_TRUE(label("Com3").visible());
    EXPECT_EQ(u8(label("Com1").caption()), "1:見る");
    EXPECT_EQ(label("Com1").left(), 300 - 156);
}

}  // namespace
}  // namespace qmtest
