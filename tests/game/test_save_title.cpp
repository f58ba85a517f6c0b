// SPDX-License-Identifier: MIT
// The title screen at start-up when a saved game exists: a new game or the saved one.
#include "tests/game/MenuFixture.h"

namespace qmtest {
namespace {

class Title : public MenuFixture {
protected:
    std::vector<int> saved_ = saveValues(6, 2, {{2, 5}, {31, 1}, {12, -7}}, {4, 8, 15}, 8);

    TForm1& startWithSave() {
        writeScript("demo1", {"はじめの行", "place1.actorx260.actor_ractor_graphic=actor1.winx18.winy390.endcl"});
        writeRaw("files/save.dat", saveBytes(saved_));
        writeJpg("menubg", 660, 312, kMenuBgColor);
        return start();
    }
};

TEST_F(Title, ShownWhenASaveExists) {
    TForm1& f = startWithSave();
    EXPECT_EQ(u8(f.bamen), "title");
    EXPECT_TRUE(errors().empty()) << errors().front();
    tk::Label& one = label("Com1");
    tk::Label& two = label("Com2");
    EXPECT_EQ(u8(one.caption()), "1:はじめから");
    EXPECT_EQ(u8(two.caption()), "2:つづきから");
    for (tk::Control* c : {static_cast<tk::Control*>(&one), static_cast<tk::Control*>(&two),
                           static_cast<tk::Control*>(&image("Comf1")), static_cast<tk::Control*>(&image("Comf2"))}) {
        EXPECT_TRUE(c->visible()) << c->name();
        EXPECT_TRUE(c->enabled()) << c->name();
    }
    EXPECT_EQ(u8(label("Com3").caption()), "3:設定");
    for (const char* hidden : {"Com4", "Comf4"})
        EXPECT_FALSE(f.findControl(hidden)->visible()) << hidden;
    // In the middle of the window, one above the other, each label on its frame.
    EXPECT_EQ(one.left() + one.width() / 2, 330);
    EXPECT_LT(one.top(), 220);
    EXPECT_GT(two.top(), 220 - two.height());
    EXPECT_EQ(image("Comf2").top(), two.top());
    EXPECT_TRUE(f.Chara->visible()) << "the logo";
    EXPECT_NE(meswin().find("つづきから"), std::string::npos);
    // No game state was loaded or reset yet.
    EXPECT_EQ(f.story, 0);
    // Keys of other modes do nothing here.
    key(tk::key::Escape);
    key('I');
    key(tk::key::Up);
    digit('4');
    press(tk::key::Enter, u'\r');
    EXPECT_EQ(u8(f.bamen), "title");
    EXPECT_EQ(u8(f.nowcommand), "");
    EXPECT_FALSE(f.Select_label->visible());
}

TEST_F(Title, ContinueLoadsTheSavedGame) {
    for (bool byKey : {false, true}) {
        TForm1& f = startWithSave();
        if (byKey)
            digit('2');
        else
            clickOn(label("Com2"));
        EXPECT_TRUE(errors().empty()) << errors().front();
        EXPECT_EQ(stateOf(f), saved_);
        EXPECT_EQ(u8(f.bamen), "koudou");
        // The character stands in the saved place and the bar beside it.
        EXPECT_NE(f.actor->picture(), nullptr);
        EXPECT_TRUE(label("Com4").visible());
        EXPECT_EQ(u8(label("Com1").caption()), "1:見る");
        // The run's first action mode also mentions the help.
        EXPECT_EQ(meswin(), "さて、どうしようか。\r\nＦ１キーで操作の説明を表示します。");
        EXPECT_EQ(f.Meswin->top(), 390);
        // The game goes on from there.
        key(tk::key::Escape);
        EXPECT_EQ(u8(f.bamen), "menu");
    }
}

TEST_F(Title, NewGameStartsTheOpeningScript) {
    TForm1& f = startWithSave();
    clickOn(label("Com1"));
    EXPECT_EQ(u8(f.bamen), "mes");
    EXPECT_EQ(f.story, 1);
    EXPECT_EQ(meswin().rfind("はじめの行", 0), 0u) << meswin();
    EXPECT_FALSE(label("Com1").visible());
    press(tk::key::Enter, u'\r');
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(f.flag[2], 0) << "a new game, not the saved one";
}

TEST_F(Title, NewGameByKey) {
    TForm1& f = startWithSave();
    digit('1');
    EXPECT_EQ(u8(f.bamen), "mes");
    EXPECT_EQ(f.story, 1);
}

TEST_F(Title, DamagedSaveLeavesTheTitle) {
    writeScript("demo1", {"はじめの行", "endcl"});
    writeRaw("files/save.dat", "1\r\n2\r\n");
    TForm1& f = start();
    ASSERT_EQ(u8(f.bamen), "title");
    clickOn(label("Com2"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors().front().find("files/save.dat"), std::string::npos) << errors().front();
    EXPECT_EQ(u8(f.bamen), "title");
    EXPECT_EQ(f.story, 0);
    EXPECT_EQ(f.place, 0);
    clickOn(label("Com1"));  // a new game is still possible
    EXPECT_EQ(u8(f.bamen), "mes");
}

TEST_F(Title, NoSaveStartsTheOpeningScript) {
    writeScript("demo1", {"はじめの行", "endcl"});
    TForm1& f = start();
    EXPECT_EQ(u8(f.bamen), "mes");
    EXPECT_EQ(meswin().rfind("はじめの行", 0), 0u) << meswin();
}

}  // namespace
}  // namespace qmtest
