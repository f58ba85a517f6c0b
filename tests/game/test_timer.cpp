// SPDX-License-Identifier: MIT
// The frame tick: its walking steps, which run only in action mode, and its animation
// steps, which run in every mode once action mode has been entered.
#include <string>

#include "tests/game/test_stage_fixture.h"
#include "toolkit/Canvas.h"
#include "toolkit/Keys.h"

namespace qmtest {
namespace {

using FrameTick = StageFixture;

TEST_F(FrameTick, IdleTickStandsThePlayerAndRepaintsNothing) {
    TForm1& f = startAction(2, 300);
    EXPECT_TRUE(f.movetimer->enabled());
    keyDown(tk::key::Right);
    tick(3);
    keyUp(tk::key::Right);
    EXPECT_FALSE(label("Com1").visible());
    tick();
    EXPECT_EQ(f.walk_charge, 0);
    EXPECT_FALSE(f.keycontrol);
    EXPECT_TRUE(label("Com4").visible());
    EXPECT_EQ(label("Com1").left(), 306 - 156);
    app().render();
    ASSERT_FALSE(f.dirty());
    tick(5);
    EXPECT_FALSE(f.dirty());
    EXPECT_EQ(f.actor_x, 306);
}

TEST_F(FrameTick, RightAndLeftHeldTogetherWalkRight) {
    TForm1& f = startAction(2, 300);
    keyDown(tk::key::Left);
    keyDown(tk::key::Right);
    tick(2);
    EXPECT_EQ(f.actor_x, 304);
    EXPECT_EQ(u8(f.actor_dir), "right");
    EXPECT_TRUE(f.keycontrol);
    EXPECT_FALSE(label("Com1").visible());
    keyUp(tk::key::Right);
    tick();
    EXPECT_EQ(f.actor_x, 302);
    EXPECT_EQ(u8(f.actor_dir), "left");
}

// With a mouse button held the arrow-key step is skipped entirely: the mouse walks and
// keycontrol keeps the value it had.
TEST_F(FrameTick, MouseHeldSkipsTheArrowKeys) {
    TForm1& f = startAction(2, 300);
    keyDown(tk::key::Right);
    tick();
    ASSERT_TRUE(f.keycontrol);
    ASSERT_EQ(f.actor_x, 302);
    app().mouseDown(100, 420);
    app().pump();
    tick(2);
    EXPECT_EQ(f.actor_x, 298);
    EXPECT_TRUE(f.keycontrol);
    keyUp(tk::key::Right);
    tick();
    EXPECT_TRUE(f.keycontrol);
    app().mouseUp(100, 420);
    app().pump();
    tick();
    EXPECT_FALSE(f.keycontrol);
}

// In message mode an arrow key walks nobody, while the caption still slides in and the
// balloon still rises.
TEST_F(FrameTick, OutsideActionModeOnlyTheAnimationsRun) {
    writeScript("ppl1_3", objectScript({"/com1", "balloon3あれは？", "end", "/com2", "messagemode一行目", "二行目endmes",
                                        "end"}));
    writeRaw("files/config.txt", "textspeed=instant\n");  // the lines take no frames of their own
    TForm1& f = startAction(1, 167);
    act(1);
    const int balloonTop = f.balloon->top();
    act(2);
    ASSERT_EQ(u8(f.bamen), "mes");
    keyDown(tk::key::Right);
    tick(3);
    EXPECT_EQ(f.actor_x, 167);
    EXPECT_EQ(label("act_caption1").left(), 124);
    EXPECT_EQ(f.balloon->top(), balloonTop - 3);
    EXPECT_EQ(f.balloon_time, 247);
}

// A command chosen by key stays highlighted for 10 ticks; then all four buttons are normal.
TEST_F(FrameTick, KeyHighlightEndsAfterTenTicks) {
    TForm1& f = startAction(2, 300);  // nothing in reach
    type(u'1');
    EXPECT_EQ(f.combutton_time, 10);
    EXPECT_EQ(label("Com1").fontColor(), 0x4D4F51u);
    EXPECT_EQ(image("Comf1").picture()->width(), 83);
    tick(9);
    EXPECT_EQ(label("Com1").fontColor(), 0x4D4F51u);
    tick();
    EXPECT_EQ(f.combutton_time, 0);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(label("Com" + std::to_string(n)).fontColor(), tk::clWhite);
        EXPECT_EQ(image("Comf" + std::to_string(n)).picture()->width(), 84);
    }
}

// The choice labels slide in only while a scenario choice is up.
TEST_F(FrameTick, ChoicesSlideOnlyInAScenarioChoice) {
    writeScript("ppl1_3", objectScript({"/com2", "messagemodeどうする？", "slctはい/7.いいえ", "はいendmes",
                                        "いいえendmes", "end"}));
    TForm1& f = startAction(1, 167);
    act(2);
    next();
    ASSERT_EQ(u8(f.nowcommand), "sentaku");
    ASSERT_EQ(label("Select1").left(), 152);
    tick();
    EXPECT_EQ(label("Select1").left(), 151);
    EXPECT_EQ(label("Select2").left(), 161);
    tick(30);
    EXPECT_EQ(label("Select1").left(), 142);
    EXPECT_EQ(label("Select2").left(), 142);

    clickOn(label("Select1"));
    ASSERT_EQ(u8(f.bamen), "koudou");
    press(tk::key::Escape);  // the menu lays its choices out at 152, 162
    ASSERT_EQ(u8(f.nowcommand), "menu");
    ASSERT_EQ(label("Select1").left(), 152);
    tick(5);
    EXPECT_EQ(label("Select1").left(), 152);
}

}  // namespace
}  // namespace qmtest
