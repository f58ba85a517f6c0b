// SPDX-License-Identifier: MIT
// The menu screen: opening and closing it, its choices and keys, its backdrop.
#include "tests/game/MenuFixture.h"

namespace qmtest {
namespace {

class Menu : public MenuFixture {
protected:
    void expectMenuShown(TForm1& f) {
        EXPECT_EQ(u8(f.bamen), "menu");
        EXPECT_EQ(u8(f.nowcommand), "menu");
        EXPECT_TRUE(f.menumode);
        EXPECT_EQ(u8(label("Select1").caption()), "　1.記録する");
        EXPECT_EQ(u8(label("Select2").caption()), "　2.やめる");
        EXPECT_TRUE(label("Select1").visible());
        EXPECT_TRUE(label("Select2").visible());
        EXPECT_EQ(u8(label("Select3").caption()), "　3.設定");
        EXPECT_EQ(u8(label("Select4").caption()), f.autoon() ? "　4.オート　入" : "　4.オート　切");
        EXPECT_TRUE(label("Select3").visible());
        EXPECT_TRUE(label("Select4").visible());
        EXPECT_FALSE(label("Select5").visible()) << "the settings have a screen of their own";
        EXPECT_FALSE(f.Select_label->visible());
    }
};

TEST_F(Menu, EscOpensTheMenuAndClosesItAgain) {
    TForm1& f = startInAction();
    const int actorx = f.actor_x;
    key(tk::key::Escape);
    expectMenuShown(f);
    EXPECT_TRUE(f.menucaption->visible());
    EXPECT_TRUE(f.menucaption->enabled());
    EXPECT_EQ(u8(f.menucaption->caption()), "住民手帳\r\n名前：メスエス\r\n住所：第四区画 西-32");
    EXPECT_NE(meswin().find("タイトル画面で「つづきから」を選ぶと、記録した場面から再開できます。"), std::string::npos);
    EXPECT_NE(meswin().find("Ｓ：記録する"), std::string::npos) << "the menu names its keys";
    EXPECT_NE(meswin().find("Ｌ："), std::string::npos);
    EXPECT_EQ(f.Meswin->fontColor(), tk::rgb(190, 190, 190));
    for (int n = 1; n <= 4; ++n) {
        EXPECT_FALSE(label("Com" + std::to_string(n)).visible()) << n;
        EXPECT_FALSE(label("Com" + std::to_string(n)).enabled()) << n;
        EXPECT_FALSE(image("Comf" + std::to_string(n)).visible()) << n;
    }
    // The stage is gone; the menu backdrop stands in its place.
    EXPECT_EQ(f.actor->picture(), nullptr);
    EXPECT_FALSE(image("ppl3").enabled());
    ASSERT_NE(f.Bg->picture(), nullptr);
    const std::uint32_t px = f.Bg->picture()->pixel(100, 100);
    EXPECT_NEAR(static_cast<int>(px & 255), 255, 8) << "the blue of menubg.jpg";
    EXPECT_LT(static_cast<int>((px >> 16) & 255), 8);
    EXPECT_TRUE(errors().empty());

    key(tk::key::Escape);
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_FALSE(f.menumode);
    EXPECT_EQ(u8(f.nowcommand), "");
    EXPECT_FALSE(f.menucaption->visible());
    EXPECT_FALSE(f.menucaption->enabled());
    EXPECT_EQ(meswin(), "さて、どうしようか。");
    EXPECT_EQ(f.Meswin->fontColor(), tk::clWhite);
    EXPECT_FALSE(label("Select1").visible());
    // The stage of the place is back, the character where it stood (drawn again by the
    // next frame tick, since the second stage build clears it).
    tick(1);
    EXPECT_EQ(f.actor_x, actorx);
    EXPECT_NE(f.actor->picture(), nullptr);
    EXPECT_EQ(f.actor->left(), actorx);
    EXPECT_TRUE(image("ppl3").enabled());
    EXPECT_TRUE(label("Com1").visible());
    EXPECT_TRUE(errors().empty());
}

TEST_F(Menu, KeysInTheMenu) {
    // 3 opens the settings screen (Esc comes back), 4 turns auto-advance on and off, 5 does
    // nothing, 2 closes, 1 saves and closes.
    TForm1& f = startInAction();
    key(tk::key::Escape);
    digit('3');
    EXPECT_EQ(f.optionpanel, TForm1::OptionPanel::Settings);
    key(tk::key::Escape);
    EXPECT_EQ(f.optionpanel, TForm1::OptionPanel::None);
    digit('4');
    EXPECT_TRUE(f.autoon());
    expectMenuShown(f);
    digit('4');
    digit('5');
    EXPECT_FALSE(f.autoon());
    expectMenuShown(f);
    digit('2');
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_FALSE(std::filesystem::exists("files/save.dat"));

    tick(12);
    key(tk::key::Escape);
    digit('1');
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_FALSE(f.menumode);
    EXPECT_EQ(meswin(), "記録を書きとめた。");
    EXPECT_TRUE(std::filesystem::exists("files/save.dat"));
    EXPECT_TRUE(errors().empty());
}

TEST_F(Menu, ChoicesByClick) {
    TForm1& f = startInAction();
    key(tk::key::Escape);
    // Where the command buttons stood nothing answers.
    click(label("Com4").left() + 5, label("Com4").top() + 5);
    expectMenuShown(f);
    clickOn(label("Select2"));
    EXPECT_EQ(u8(f.bamen), "koudou");
    key(tk::key::Escape);
    clickOn(label("Select1"));
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(meswin(), "記録を書きとめた。");
}

TEST_F(Menu, EscAndIWaitWhileTheMouseWalksTheCharacter) {
    // The release that ends a mouse walk only counts in action mode, so the menu and the
    // item list stay shut until the button is up.
    TForm1& f = startInAction(getitems(2));
    app().mouseDown(500, 300);
    app().pump();
    ASSERT_TRUE(f.mousedown);
    key(tk::key::Escape);
    key('I');
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(u8(f.nowcommand), "");
    app().mouseUp(500, 300);
    app().pump();
    EXPECT_FALSE(f.mousedown);
    key(tk::key::Escape);
    EXPECT_EQ(u8(f.bamen), "menu");
}

TEST_F(Menu, EscOutsideActionAndMenuDoesNothing) {
    writeScript("demo1", {"最初の行", "endcl"});
    TForm1& f = start();
    ASSERT_EQ(u8(f.bamen), "mes");
    key(tk::key::Escape);
    key('I');
    key('S');
    EXPECT_EQ(u8(f.bamen), "mes");
    EXPECT_FALSE(f.menumode);
    EXPECT_EQ(meswin().rfind("最初の行", 0), 0u) << meswin();
}

TEST_F(Menu, SaveAndLoadPromptsByKey) {
    TForm1& f = startInAction();
    key(tk::key::Escape);
    key('S');
    EXPECT_EQ(u8(f.nowcommand), "save");
    EXPECT_EQ(u8(f.bamen), "menu");
    EXPECT_EQ(meswin(), "これまでのことを記録する？");
    EXPECT_EQ(u8(label("Select1").caption()), "　1.する");
    EXPECT_EQ(u8(label("Select2").caption()), "　2.やめる");
    // The answers stand above the question in the message window (at 390), not on it.
    EXPECT_EQ(label("Select1").left(), 136);
    EXPECT_EQ(label("Select1").top(), 334);
    EXPECT_EQ(label("Select2").top(), 362);
    EXPECT_EQ(label("Select1").width(), 216);
    digit('2');  // やめる: back to the menu
    expectMenuShown(f);

    key('L');
    EXPECT_EQ(u8(f.nowcommand), "load");
    EXPECT_EQ(meswin(), "前回の記録からやりなおす？");
    EXPECT_EQ(u8(label("Select1").caption()), "　1.そうする");
    clickOn(label("Select2"));
    expectMenuShown(f);

    // Nothing saved yet: loading shows the menu again and says so.
    key('L');
    digit('1');
    expectMenuShown(f);
    EXPECT_EQ(meswin(), "何も記録が無い…");

    // Saving from the prompt.
    key('S');
    digit('1');
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(meswin(), "記録を書きとめた。");
    EXPECT_TRUE(std::filesystem::exists("files/save.dat"));
    EXPECT_TRUE(errors().empty());
}

TEST_F(Menu, MissingBackdropIsReportedAndTheMenuStillWorks) {
    TForm1& f = startInAction();
    std::filesystem::remove("files/menubg.jpg");
    key(tk::key::Escape);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors().front().find("menubg.jpg"), std::string::npos) << errors().front();
    expectMenuShown(f);
    EXPECT_FALSE(label("Com1").visible()) << "the command buttons do not stand over the menu";
    key(tk::key::Escape);
    EXPECT_EQ(u8(f.bamen), "koudou");
}

TEST_F(Menu, F11TogglesFullscreenInAnyMode) {
    startInAction();
    const bool before = app().fullscreen();
    key(tk::key::F11);
    EXPECT_NE(app().fullscreen(), before);
    key(tk::key::Escape);
    key(tk::key::F11);
    EXPECT_EQ(app().fullscreen(), before);
}

}  // namespace
}  // namespace qmtest
