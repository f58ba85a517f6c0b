// SPDX-License-Identifier: MIT
// Help: F1 shows the keys and mouse actions over the current screen; any key or click
// closes it and reaches nothing else; the first action mode mentions F1 once.
#include "tests/game/MenuFixture.h"

namespace qmtest {
namespace {

class Help : public MenuFixture {
public:
    // For the table of closers below.
    using GameFixture::clickOn;
    using GameFixture::label;
    using MenuFixture::digit;
    using MenuFixture::key;

protected:
    bool shown() { return form().Helpwin->visible(); }
};

struct HelpCloser {
    const char* name;
    std::function<void(Help&)> close;
};

class HelpClosers : public Help, public ::testing::WithParamInterface<HelpCloser> {};

// In message mode, over a line: the closing key or click does nothing else (Enter and a
// click do not advance the story, a digit picks no choice).
TEST_P(HelpClosers, AnyKeyOrClickClosesIt) {
    writeScript("demo1", {"一行目。", "slct東へ/3.西へ", "東の行。"});
    TForm1& f = start();
    click(330, 200);
    ASSERT_EQ(u8(f.nowcommand), "sentaku");
    const std::string before = meswin();
    press(tk::key::F1);
    ASSERT_TRUE(shown());
    EXPECT_EQ(u8(f.Helpwin->caption()).rfind("操作の説明", 0), 0u);
    EXPECT_NE(u8(f.Helpwin->caption()).find("F1"), std::string::npos);
    EXPECT_EQ(f.stackingOrder().back(), f.Helpwin);
    GetParam().close(*this);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(f.Panelcover->visible());
    EXPECT_FALSE(f.Helpbox->visible());
    EXPECT_EQ(u8(f.nowcommand), "sentaku");
    EXPECT_EQ(f.mesno, 2);
    EXPECT_EQ(meswin(), before);
    EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpClosers,
    ::testing::Values(HelpCloser{"Esc", [](Help& t) { t.key(tk::key::Escape, 27); }},
                      HelpCloser{"Enter", [](Help& t) { t.key(tk::key::Enter, u'\r'); }},
                      HelpCloser{"Space", [](Help& t) { t.key(tk::key::Space, u' '); }},
                      HelpCloser{"Digit", [](Help& t) { t.digit('1'); }},
                      HelpCloser{"F1Again", [](Help& t) { t.key(tk::key::F1); }},
                      HelpCloser{"Ctrl", [](Help& t) { t.key(tk::key::Control); }},
                      HelpCloser{"LeftClick", [](Help&) { tk::Application::instance().click(330, 200); }},
                      HelpCloser{"RightClick", [](Help&) { tk::Application::instance().click(10, 10, tk::MouseButton::Right); }},
                      HelpCloser{"ClickOnAChoice", [](Help& t) { t.clickOn(t.label("Select1")); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Help, OverActionModeTheMenuAndTheTitle) {
    TForm1& f = startInAction();
    press(tk::key::F1);
    EXPECT_TRUE(shown());
    const int x = f.actor_x;
    keyDown(tk::key::Right);  // closes the help and takes no step
    EXPECT_FALSE(shown());
    keyUp(tk::key::Right);
    EXPECT_EQ(f.actor_x, x);

    key(tk::key::Escape, 27);
    ASSERT_EQ(u8(f.bamen), "menu");
    press(tk::key::F1);
    EXPECT_TRUE(shown());
    key(tk::key::Escape, 27);
    EXPECT_FALSE(shown());
    EXPECT_EQ(u8(f.bamen), "menu") << "Esc closed the help, not the menu";

    digit('1');  // save, so the next start shows the title
    TForm1& g = start();
    ASSERT_EQ(u8(g.bamen), "title");
    press(tk::key::F1);
    EXPECT_TRUE(shown());
    digit('2');
    EXPECT_EQ(u8(g.bamen), "title") << "the key closed the help and did not continue the game";
}

TEST_F(Help, FirstActionModeMentionsF1Once) {
    TForm1& f = startInAction();
    EXPECT_EQ(meswin(), "さて、どうしようか。\r\nＦ１キーで操作の説明を表示します。");
    key(tk::key::Escape, 27);
    key(tk::key::Escape, 27);
    ASSERT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(meswin(), "さて、どうしようか。");
}

}  // namespace
}  // namespace qmtest
