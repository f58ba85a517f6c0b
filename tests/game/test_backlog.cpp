// SPDX-License-Identifier: MIT
// The backlog: opened by the wheel, Page Up or B in message and action mode, scrolled by
// the wheel and the arrow keys, closed by the wheel past the newest line, Esc, Enter or
// the right button; it keeps the last 200 lines and changes nothing of the game.
#include "tests/game/ScenarioFixture.h"
#include "toolkit/Keys.h"

namespace qmtest {
namespace {

class Backlog : public ScenarioFixture {
public:
    using GameFixture::press;  // for the tables of openers and closers

protected:
    bool shown() { return form().Backlogwin->visible(); }
    // The rows the panel shows, the empty padding rows above a short backlog left out.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        const std::string text = u8(form().Backlogwin->caption());
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = text.find("\r\n", start);
            out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 2;
        }
        while (!out.empty() && out.front().empty()) out.erase(out.begin());
        return out;
    }
    std::string newestRow() { return rows().empty() ? "" : rows().back(); }
    // Every row the panel holds, padding included.
    std::size_t rowCount() {
        const std::string text = u8(form().Backlogwin->caption());
        std::size_t n = 1;
        for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++n;
        return n;
    }

    // What the story and the screen hold; the backlog must leave all of it as it was.
    struct Snapshot {
        std::string bamen, nowcommand, meswin;
        int mesno, story, printchu, actorX;
        bool pagecursor;
        std::vector<int> flags;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() {
        TForm1& f = form();
        return {u8(f.bamen), u8(f.nowcommand), meswin(), f.mesno, f.story, f.printchu, f.actor_x,
                f.Pagecursor->visible(), std::vector<int>(f.flag.begin(), f.flag.end())};
    }
};

std::vector<std::string> numberedLines(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back("行" + std::to_string(i) + "。");
    return lines;
}

struct Closer {
    const char* name;
    std::function<void(Backlog&)> close;
};

class BacklogClosers : public Backlog, public ::testing::WithParamInterface<Closer> {};

// Opened in message mode by each opener, closed by each closer: the story stays on its
// line (Enter and the right button do not advance it), and the screen is as it was.
TEST_P(BacklogClosers, OpenAndCloseChangeNothing) {
    const std::vector<std::function<void(Backlog&)>> openers = {
        [](Backlog& t) { t.press('B', u'b'); },
        [](Backlog& t) { t.press(tk::key::PageUp); },
        [](Backlog&) { tk::Application::instance().wheel(1); },
    };
    for (std::size_t o = 0; o < openers.size(); ++o) {
        startScript({"flag3=7.最初の行。", "次の行「話すkg0続く」", "最後の行。"});
        next();
        const Snapshot before = snapshot();
        openers[o](*this);
        ASSERT_TRUE(shown()) << "opener " << o;
        EXPECT_EQ(rows(), (std::vector<std::string>{"最初の行。", "", "次の行「話す", "  続く」"})) << "opener " << o;
        EXPECT_EQ(snapshot(), before) << "opener " << o;
        GetParam().close(*this);
        EXPECT_FALSE(shown()) << "opener " << o;
        EXPECT_FALSE(form().Panelcover->visible());
        tick(3);
        EXPECT_EQ(snapshot(), before) << "opener " << o;
        // The next click reads the next line again.
        next();
        EXPECT_EQ(meswin(), "最後の行。\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
        EXPECT_TRUE(errors().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BacklogClosers,
    ::testing::Values(Closer{"Esc", [](Backlog& t) { t.press(tk::key::Escape, 27); }},
                      Closer{"Enter", [](Backlog& t) { t.press(tk::key::Enter, u'\r'); }},
                      Closer{"RightButton", [](Backlog&) { tk::Application::instance().click(330, 200, tk::MouseButton::Right); }},
                      Closer{"WheelDownAtTheNewest", [](Backlog&) { tk::Application::instance().wheel(-1); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Backlog, InputUnderThePanelReachesNothing) {
    startScript({"一。", "二。", "slct東へ/5.西へ", "東の行。", "西の行。"});
    next();
    next();
    ASSERT_EQ(u8(form().nowcommand), "sentaku");
    const Snapshot before = snapshot();
    press('B', u'b');
    // A left click, the choice keys, Space and Enter's character all stay with the panel.
    click(330, 200);
    clickOn(label("Select1"));
    press('1', u'1');
    press(tk::key::Space, u' ');
    type(u'\r');
    EXPECT_TRUE(shown());
    EXPECT_EQ(snapshot(), before);
    press(tk::key::Escape, 27);
    EXPECT_EQ(snapshot(), before);
    press('2', u'2');
    EXPECT_EQ(meswin().rfind("西の行。", 0), 0u) << "after the panel the choice is still open: " << meswin();
}

TEST_F(Backlog, ScrollsByRowAndWheelAndStopsAtTheEnds) {
    TForm1& f = startScript(numberedLines(30));
    for (int i = 1; i < 30; ++i) next();
    press('B', u'b');
    // 30 lines and an empty row between two: 59 rows, of which the panel shows the last 28.
    ASSERT_EQ(rowCount(), 28u);
    EXPECT_EQ(newestRow(), "行30。");
    press(tk::key::Down);  // already at the newest: stays
    EXPECT_EQ(newestRow(), "行30。");
    press(tk::key::Up);
    EXPECT_EQ(newestRow(), "");
    press(tk::key::Up);
    EXPECT_EQ(newestRow(), "行29。");
    app().wheel(1);  // three rows a notch
    EXPECT_EQ(f.backlogscrolled, 5);
    EXPECT_EQ(newestRow(), "");
    press(tk::key::Up);
    EXPECT_EQ(newestRow(), "行27。");
    for (int i = 0; i < 20; ++i) app().wheel(1);  // past the oldest: stops there
    EXPECT_EQ(rows().front(), "行1。");
    EXPECT_EQ(f.backlogscrolled, 59 - 28);
    EXPECT_EQ(rowCount(), 28u);
    press(tk::key::PageDown);
    EXPECT_EQ(f.backlogscrolled, 59 - 28 - 27);
    app().wheel(-5);
    EXPECT_EQ(f.backlogscrolled, 0);
    EXPECT_TRUE(shown()) << "scrolling down to the newest does not close";
    app().wheel(-1);
    EXPECT_FALSE(shown());
    // Opened again, it starts at the newest line.
    press(tk::key::PageUp);
    EXPECT_EQ(f.backlogscrolled, 0);
    EXPECT_EQ(newestRow(), "行30。");
}

TEST_F(Backlog, KeepsTheLast200Lines) {
    TForm1& f = startScript(numberedLines(201));
    for (int i = 1; i < 201; ++i) next();
    ASSERT_EQ(f.backlog.size(), 200u);
    EXPECT_EQ(u8(f.backlog.front()), "行2。");
    EXPECT_EQ(u8(f.backlog.back()), "行201。");
}

TEST_F(Backlog, ActionCaptionsAreKeptAndActionModeHoldsStill) {
    writeScript("ppl1_3", objectScript({"/com1", "balloon1駅員がこちらを見ている。", "end", "/com2", "話しかけた。", "end",
                                        "/com3", "手をのばした。", "end", "/com4", "たたいた。", "end"}));
    TForm1& f = startInFrontOfAttendant();
    act(1);
    ASSERT_EQ(u8(f.bamen), "koudou");
    app().wheel(1);
    ASSERT_TRUE(shown());
    EXPECT_EQ(newestRow(), "駅員がこちらを見ている。");
    // Held arrow keys do not walk under the panel; the command bar stays below it.
    const int x = f.actor_x;
    keyDown(tk::key::Right);
    tick(10);
    keyUp(tk::key::Right);
    EXPECT_EQ(f.actor_x, x);
    EXPECT_EQ(form().stackingOrder().back(), f.Backlogwin);
    app().click(330, 200, tk::MouseButton::Right);
    EXPECT_FALSE(shown());
    EXPECT_EQ(u8(f.bamen), "koudou");
}

TEST_F(Backlog, OnlyInMessageAndActionMode) {
    TForm1& f = startInFrontOfAttendant();
    writeJpg("menubg", 660, 312, tk::rgb(0, 0, 255));
    press(tk::key::Escape, 27);
    ASSERT_EQ(u8(f.bamen), "menu");
    press('B', u'b');
    app().wheel(1);
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace qmtest
