// SPDX-License-Identifier: MIT
// The keyboard: the command keys with their highlight and repeat guard, Enter and Space,
// the walking characters and the keys of the choices.
#include "tests/game/MenuFixture.h"

namespace qmtest {
namespace {

class Keys : public MenuFixture {
protected:
    // Facing the attendant (ppl3) in place 1; "look" and "talk" each count in a flag.
    TForm1& startFacingAttendant() {
        writeScript("ppl1_3", {"/com1", "flag5+1.見た。", "/com2", "flag6+1.話した。"});
        return startInAction("", 167, "actor_r");
    }
};

TEST_F(Keys, CommandKeyHighlightsItsButtonForTenTicks) {
    TForm1& f = startInAction();
    digit('3');
    EXPECT_EQ(f.com_basic_select, 3);
    EXPECT_EQ(label("Com3").fontColor(), tk::rgb(81, 79, 77));
    EXPECT_EQ(f.combutton_time, 10);
    const tk::PicturePtr lit = image("Comf3").picturePtr();
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->width(), 83) << "the highlighted frame comf_s";
    tick(9);
    EXPECT_EQ(label("Com3").fontColor(), tk::rgb(81, 79, 77));
    tick(1);
    EXPECT_EQ(f.combutton_time, 0);
    EXPECT_EQ(label("Com3").fontColor(), tk::clWhite);
    EXPECT_EQ(image("Comf3").picture()->width(), 84);
}

TEST_F(Keys, HeldKeyRunsItsCommandOnce) {
    TForm1& f = startFacingAttendant();
    app().keyDown('1');
    app().typeChar(u'1');
    app().pump();
    EXPECT_EQ(f.flag[5], 1);
    EXPECT_TRUE(f.comkeypush);
    // Auto-repeat, long after the highlight has gone: still blocked until a release.
    tick(30);
    for (int i = 0; i < 5; ++i) {
        app().keyDown('1');
        app().typeChar(u'1');
        app().pump();
    }
    EXPECT_EQ(f.flag[5], 1);
    keyUp('1');
    EXPECT_FALSE(f.comkeypush);
    digit('1');
    EXPECT_EQ(f.flag[5], 2);
}

TEST_F(Keys, SecondKeyWithinTenTicksIsIgnored) {
    TForm1& f = startFacingAttendant();
    digit('1');
    tick(5);
    digit('2');  // released in between, but the highlight still counts down
    EXPECT_EQ(f.flag[5], 1);
    EXPECT_EQ(f.flag[6], 0);
    EXPECT_EQ(f.com_basic_select, 1);
    tick(5);
    digit('2');
    EXPECT_EQ(f.flag[6], 1);
}

TEST_F(Keys, EnterWaitsWhileAChoiceIsUp) {
    writeScript("demo1", {"問いの行", "slctはい/4.いいえ", "はいの行", "いいえの行", "最後の行"});
    TForm1& f = start();
    press(tk::key::Enter, u'\r');  // shows the choice
    ASSERT_EQ(u8(f.nowcommand), "sentaku");
    const int line = f.mesno;
    for (char16_t ch : {u'\r', u' '}) {
        press(ch == u'\r' ? tk::key::Enter : tk::key::Space, ch);
        EXPECT_EQ(f.mesno, line);
        EXPECT_EQ(u8(f.nowcommand), "sentaku");
    }
    digit('3');  // no third choice
    EXPECT_EQ(u8(f.nowcommand), "sentaku");
    digit('2');
    EXPECT_EQ(meswin().rfind("いいえの行", 0), 0u) << meswin();
    press(tk::key::Space, u' ');
    EXPECT_EQ(f.mesno, 5) << "Space advances again once the choice is made";
}

TEST_F(Keys, WalkingCharacters) {
    writeScript("demo1", {"最初の行", "place1.actorx200.actor_ractor_graphic=actor1.endcl"});
    TForm1& f = start();
    type(u'%');  // message mode: nothing
    EXPECT_EQ(f.actor_x, 0);
    press(tk::key::Enter, u'\r');
    ASSERT_EQ(u8(f.bamen), "koudou");
    type(u'%');
    EXPECT_EQ(f.actor_x, 198);
    EXPECT_EQ(u8(f.actor_dir), "left");
    type(u'\'');
    type(u'\'');
    EXPECT_EQ(f.actor_x, 202);
    EXPECT_EQ(u8(f.actor_dir), "right");
    // The arrow keys' own key events add no steps; only the frame tick walks.
    key(tk::key::Right);
    EXPECT_EQ(f.actor_x, 202);
}


}  // namespace
}  // namespace qmtest
