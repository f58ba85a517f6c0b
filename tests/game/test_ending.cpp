// SPDX-License-Identifier: MIT
// The ending of the built-in story: after demo7's "おわり" the credits (demo8) roll over the
// travel tune, a page a click, and "gameover" closes the window; and the title screen with
// its drawn logo.
#include "tests/game/MenuFixture.h"
#include "tests/game/Shots.h"
#include "toolkit/Pad.h"
#include "toolkit/Picture.h"

namespace qmtest {
namespace {

class Ending : public MenuFixture {};

TEST_F(Ending, CreditsFollowTheEndThenTheWindowCloses) {
    writeScript("demo1", {"demo7."});  // straight into the built-in last scene
    writeRaw("files/midi01.mid", shortTune());
    TForm1& f = start();
    int clicks = 0;
    while (meswin().find("おわり") == std::string::npos && clicks++ < 60) press(tk::key::Enter, u'\r');
    ASSERT_NE(meswin().find("おわり"), std::string::npos) << meswin();
    EXPECT_EQ(f.bgmOn(), 0) << "silence at the end";
    press(tk::key::Enter, u'\r');
    // The credits: the logo over the last view, the travel tune.
    ASSERT_EQ(u8(f.mesdemo), "demo8");
    EXPECT_NE(meswin().find("ありがとうございました"), std::string::npos) << meswin();
    EXPECT_EQ(f.bgmOn(), 1);
    EXPECT_EQ(u8(f.nowmidi), "01") << "the travel tune";
    EXPECT_TRUE(f.Chara->visible()) << "the logo";
    shoot("credits_logo");
    const std::vector<std::string> pages = {"【物語】", "【絵】", "【音楽】", "【プログラム】", "またいつか"};
    for (const std::string& page : pages) {
        press(tk::key::Enter, u'\r');
        EXPECT_NE(meswin().find(page), std::string::npos) << meswin();
        EXPECT_FALSE(f.closed());
        if (page == "【音楽】") shoot("credits_music");
    }
    press(tk::key::Enter, u'\r');
    EXPECT_TRUE(f.closed()) << "\"gameover\" after the credits closes the window";
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

TEST_F(Ending, TitleShowsTheLogoAndOffersTheSettingsWhenConnected) {
    writeScript("demo1", {"はじめの行", "place1.actorx260.actor_ractor_graphic=actor1.winx18.winy390.endcl"});
    writeRaw("files/save.dat", saveBytes(saveValues(6, 2, {}, {4}, 0)));
    TForm1& f = start();
    ASSERT_EQ(u8(f.bamen), "title");
    ASSERT_TRUE(f.Chara->visible());
    ASSERT_NE(f.Chara->picture(), nullptr);
    // The logo stands above the buttons: nothing of it is drawn as low as their top.
    const tk::Picture& logo = *f.Chara->picture();
    const int buttonsTop = label("Com1").top() - f.Chara->top();
    const std::uint32_t key = logo.pixel(0, logo.height() - 1);
    int lowest = -1;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            if (logo.pixel(x, y) != key) lowest = y;
    EXPECT_GT(lowest, 0) << "a logo is drawn";
    EXPECT_LT(lowest, buttonsTop);
    EXPECT_TRUE(label("Com3").visible()) << "the settings screen is connected";
    shoot("title_logo");

    // "3:設定" below the two reaches the settings hook by click, key and pad.
    int opened = 0;
    f.opensettings = [&] { ++opened; };
    f.showtitle();
    ASSERT_TRUE(label("Com3").visible());
    EXPECT_EQ(u8(label("Com3").caption()), "3:設定");
    EXPECT_GT(label("Com3").top(), label("Com2").top());
    clickOn(label("Com3"));
    digit('3');
    app().padPress(tk::pad::Down);
    app().padPress(tk::pad::Down);
    app().padPress(tk::pad::A);
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(u8(f.bamen), "title");
    // Leaving the title takes the logo away.
    digit('1');
    EXPECT_FALSE(f.Chara->visible());
}

}  // namespace
}  // namespace qmtest
