// SPDX-License-Identifier: MIT
// The error box: a modal panel inside the window, closed by a click, Enter or Esc.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "toolkit/Error.h"
#include "toolkit/Keys.h"
#include "toolkit/Label.h"
#include "toolkit/Text.h"

namespace {

class ErrorBoxTest : public tktest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        app().setErrorBoxEnabled(true);
        auto& l = form->add<tk::Label>("Clicklabel");
        l.setBounds(0, 0, 660, 440);
        l.setTransparent(true);
        l.onClick = [this](tk::Control&) { log.push_back("click"); };
        form->onKeyDown = [this](int k) { log.push_back("down " + std::to_string(k)); };
        form->onKeyUp = [this](int k) { log.push_back("up " + std::to_string(k)); };
        form->onKeyPress = [this](char16_t c) { log.push_back("char " + std::to_string(int(c))); };
    }
    void TearDown() override {
        app().setErrorBoxEnabled(false);
        HeadlessTest::TearDown();
    }
    void fail(const std::string& msg) {
        app().dispatch([&] { throw tk::Error(msg); });
    }
    // Pixels of the panel's title bar colour in the frame.
    int titlePixels() {
        const tk::Canvas c = app().render();
        int n = 0;
        for (std::uint32_t p : c.pixels()) n += p == 0x0A246Au ? 1 : 0;
        return n;
    }
    std::vector<std::string> log;
};

TEST_F(ErrorBoxTest, IsDrawnOverTheWindowWithTheMessageInJapanese) {
    EXPECT_EQ(titlePixels(), 0);
    fail("リソース BG999 が見つかりません");
    ASSERT_TRUE(app().errorBox().shown());
    EXPECT_EQ(tk::toUtf8(app().errorBox().message()), "リソース BG999 が見つかりません");
    EXPECT_GT(titlePixels(), 1000);
    // The message is drawn in dark text inside the panel.
    const auto l = app().errorBox().layout(660, 440);
    ASSERT_EQ(l.lines.size(), 1u);
    const tk::Canvas c = app().render();
    int dark = 0;
    for (int y = l.y + 24; y < l.buttonY; ++y)
        for (int x = l.x + 4; x < l.x + l.w - 4; ++x) dark += (c.pixel(x, y) & 0xFFFFFF) < 0x404040 ? 1 : 0;
    EXPECT_GT(dark, 100);
}

// Each way of closing, and that nothing of it reaches the window beneath.
TEST_F(ErrorBoxTest, ClosesOnAClickEnterOrEscAndSwallowsThatInput) {
    struct Case {
        const char* what;
        std::function<void()> close;
        std::vector<std::string> reached;  // what the window saw of it
    };
    const Case cases[] = {
        {"click", [] { app().click(100, 100); }, {}},
        {"Enter", [] { app().pressKey(tk::key::Enter, u'\r'); }, {"up 13"}},
        {"Esc", [] { app().pressKey(tk::key::Escape, u'\x1b'); }, {"up 27"}},
    };
    for (const Case& c : cases) {
        fail("壊れた");
        log.clear();
        app().pressKey('A', u'a');  // other keys do nothing while the box is up
        app().mouseMove(50, 50);
        EXPECT_TRUE(app().errorBox().shown()) << c.what;
        c.close();
        EXPECT_FALSE(app().errorBox().shown()) << c.what;
        std::vector<std::string> expected = {"up 65"};
        expected.insert(expected.end(), c.reached.begin(), c.reached.end());
        EXPECT_EQ(log, expected) << c.what;
        EXPECT_EQ(titlePixels(), 0) << c.what;
        log.clear();
        app().click(100, 100);  // input reaches the window again
        app().pressKey(tk::key::Enter, u'\r');
        EXPECT_EQ(log, (std::vector<std::string>{"click", "down 13", "char 13", "up 13"})) << c.what;
    }
}

TEST_F(ErrorBoxTest, TimersGoOnUnderTheBox) {
    int ticks = 0;
    auto& t = form->addTimer("t");
    t.setInterval(16);
    t.onTimer = [&](tk::Timer&) { ++ticks; };
    t.setEnabled(true);
    fail("壊れた");
    app().tick(4);
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(app().errorBox().shown());
}

TEST_F(ErrorBoxTest, LaterErrorsAreCountedOnTheFirstBox) {
    fail("一つ目");
    fail("二つ目");
    fail("三つ目");
    EXPECT_EQ(tk::toUtf8(app().errorBox().message()), "一つ目");
    EXPECT_EQ(app().errorBox().laterErrors(), 2);
    EXPECT_EQ(app().errors().size(), 3u);  // every one is on stderr and recorded
    app().pressKey(tk::key::Escape, u'\x1b');
    EXPECT_FALSE(app().errorBox().shown());  // one close, not three
}

TEST_F(ErrorBoxTest, ALongMessageIsCutAndFitsThePanel) {
    std::string longMsg;
    for (int i = 0; i < 3000; ++i) longMsg += "長";
    fail(longMsg);
    const std::u16string shown = app().errorBox().message();
    EXPECT_EQ(shown.size(), tk::ErrorBox::kMaxMessageChars);
    EXPECT_EQ(shown.back(), u'…');
    EXPECT_EQ(app().errors().back(), tk::toUtf8(shown));  // the stderr line is cut the same way
    const auto l = app().errorBox().layout(660, 440);
    EXPECT_GE(l.y, 0);
    EXPECT_LE(l.y + l.h, 440);
    // A message exactly at the limit is kept whole.
    const std::string atLimit = tk::toUtf8(std::u16string(tk::ErrorBox::kMaxMessageChars, u'字'));
    EXPECT_EQ(tk::ErrorBox::cut(atLimit), atLimit);
}

TEST_F(ErrorBoxTest, HeadlessRunsRecordErrorsWithoutTheBox) {
    app().setErrorBoxEnabled(false);
    fail("壊れた");
    EXPECT_FALSE(app().errorBox().shown());
    app().click(100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"click"}));
}

}  // namespace
