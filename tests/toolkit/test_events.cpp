// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixture.h"
#include "toolkit/Error.h"
#include "toolkit/Keys.h"
#include "toolkit/Label.h"

namespace {

// Feeds simulated mouse, key and timer input through the application and checks which handlers
// run, in what order and with what coordinates. The mouse tests watch labels built by logged(),
// whose handlers append to one shared log; take() empties it, so an expectation covers just what
// came after the previous take(). The tests of keys, reentrant pumping and errors keep local lists
// and counters instead.
class EventTest : public tktest::HeadlessTest {
protected:
    // A label that logs its events as "name:event x,y".
    tk::Label& logged(const std::string& name, int l, int t, int w, int h) {
        auto& c = form->add<tk::Label>(name);
        c.setBounds(l, t, w, h);
        c.onClick = [this](tk::Control& s) { log.push_back(s.name() + ":click"); };
        c.onMouseLeave = [this](tk::Control& s) { log.push_back(s.name() + ":leave"); };
        c.onMouseDown = [this](tk::Control& s, tk::MouseButton, int x, int y) {
            log.push_back(s.name() + ":down " + std::to_string(x) + "," + std::to_string(y));
        };
        c.onMouseUp = [this](tk::Control& s, tk::MouseButton, int x, int y) {
            log.push_back(s.name() + ":up " + std::to_string(x) + "," + std::to_string(y));
        };
        c.onMouseMove = [this](tk::Control& s, int x, int y) {
            log.push_back(s.name() + ":move " + std::to_string(x) + "," + std::to_string(y));
        };
        return c;
    }
    // Hands over the logged events and leaves the log empty in one step, so a second call with no
    // input between returns an empty list.
    std::vector<std::string> take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
    using V = std::vector<std::string>;
};

TEST_F(EventTest, ClickIsDownUpAndClickOnTheTopmostControl) {
    logged("under", 0, 0, 100, 100);
    logged("over", 50, 50, 100, 100);
    // 60,70 lies inside both labels, and the one added later is on top. Coordinates are relative
    // to the control's own corner: 60-50=10 and 70-50=20.
    app().click(60, 70);
    EXPECT_EQ(take(), (V{"over:down 10,20", "over:up 10,20", "over:click"}));
    app().click(10, 10);
    EXPECT_EQ(take(), (V{"over:leave", "under:down 10,10", "under:up 10,10", "under:click"}));
    app().click(300, 300);  // nothing there
    EXPECT_EQ(take(), (V{"under:leave"}));
}

// A press ties the pointer to its control until the release: the move and the release at 250,10 go
// to a, measured from a's corner although the point lies over b. a still gets a leave, and b hears
// nothing until the button is up.
TEST_F(EventTest, ReleaseOverAnotherControlIsNoClick) {
    logged("a", 0, 0, 100, 100);
    logged("b", 200, 0, 100, 100);
    app().mouseDown(10, 10);
    app().mouseMove(250, 10);  // the pressed control keeps the pointer
    app().mouseUp(250, 10);
    EXPECT_EQ(take(), (V{"a:down 10,10", "a:leave", "a:move 250,10", "a:up 250,10"}));
    app().mouseMove(260, 10);
    EXPECT_EQ(take(), (V{"b:move 60,10"}));
}

TEST_F(EventTest, MoveAndLeaveFollowThePointer) {
    auto& a = logged("a", 0, 0, 100, 100);
    logged("b", 100, 0, 100, 100);
    app().mouseMove(5, 5);
    app().mouseMove(6, 5);
    app().mouseMove(150, 5);
    app().mouseLeaveWindow();
    EXPECT_EQ(take(), (V{"a:move 5,5", "a:move 6,5", "a:leave", "b:move 50,5", "b:leave"}));
    a.setEnabled(false);  // disabled controls get no mouse events
    app().mouseMove(5, 5);
    EXPECT_EQ(take(), V{});
    // The button goes down on no control: while it is held nothing counts as under the
    // pointer, so the leave is the only event the disabled control gets.
    app().mouseDown(5, 5);
    EXPECT_EQ(take(), V{"a:leave"});
    app().mouseMove(6, 6);
    app().mouseUp(6, 6);
    EXPECT_EQ(take(), V{});
}

TEST_F(EventTest, LeaveFollowsControlsThatHideOrAreCoveredUnderAStillPointer) {
    auto& a = logged("a", 0, 0, 100, 100);
    auto& cover = form->add<tk::Label>("cover");
    cover.setBounds(0, 0, 50, 50);
    cover.hide();
    cover.setEnabled(false);
    app().mouseMove(10, 10);
    take();
    cover.show();  // a disabled control on top still takes the pointer away
    // No mouse input is posted here: the pump itself has to look again at what lies under the
    // resting pointer.
    app().pump();
    EXPECT_EQ(take(), (V{"a:leave"}));
    cover.hide();
    app().mouseMove(11, 10);
    take();
    a.hide();
    app().pump();
    EXPECT_EQ(take(), (V{"a:leave"}));
    app().pump();
    EXPECT_EQ(take(), V{});
}

TEST_F(EventTest, KeysReachTheFormAndAreRecordedWhileDown) {
    std::vector<std::string> keys;
    form->onKeyDown = [&](int k) { keys.push_back("down " + std::to_string(k)); };
    form->onKeyUp = [&](int k) { keys.push_back("up " + std::to_string(k)); };
    form->onKeyPress = [&](char16_t c) { keys.push_back("char " + std::to_string(c)); };
    app().keyDown(tk::key::Right);
    EXPECT_TRUE(form->isKeyDown(tk::key::Right));
    app().keyDown(tk::key::Right);  // auto-repeat
    // pressKey gives down, character and up for its own key, so Right stays recorded as held while
    // 1 comes and goes.
    app().pressKey('1', u'1');
    EXPECT_TRUE(form->isKeyDown(tk::key::Right));
    EXPECT_FALSE(form->isKeyDown('1'));
    app().keyUp(tk::key::Right);
    EXPECT_FALSE(form->isKeyDown(tk::key::Right));
    // typeChar delivers a character with no key down or up around it, hence the lone last entry.
    app().typeChar(13);
    EXPECT_EQ(keys, (V{"down 39", "down 39", "down 49", "char 49", "up 49", "up 39", "char 13"}));
}

TEST_F(EventTest, HandlersMayPumpTheQueueReentrantly) {
    // A click handler that "types" three steps, letting events through after each.
    auto& target = form->add<tk::Label>("target");
    target.setBounds(0, 0, 660, 440);
    int busy = 0, steps = 0, droppedClicks = 0, ticksDuring = 0;
    auto& t = form->addTimer("movetimer");
    t.setInterval(1);
    t.onTimer = [&](tk::Timer&) {
        if (busy) ++ticksDuring;
    };
    t.setEnabled(true);
    target.onClick = [&](tk::Control&) {
        // The posted click runs this handler again, inside the outer call's ProcessMessages.
        // Without the early return the inner run would type steps of its own and post yet another
        // click, nesting without end.
        if (busy) {
            ++droppedClicks;
            return;
        }
        busy = 1;
        for (int i = 0; i < 3; ++i) {
            ++steps;
            if (i == 0) {  // a click arrives while typing
                app().post({tk::InputEvent::Type::MouseDown, 5, 5});
                app().post({tk::InputEvent::Type::MouseUp, 5, 5});
            }
            // The interval is 1 ms, yet a 16 ms sleep followed by one ProcessMessages gives one
            // tick, not 16: three rounds, three ticks.
            app().sleepMs(16);  // time passes: the timer falls due
            app().ProcessMessages();
        }
        busy = 0;
    };
    app().click(5, 5);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(droppedClicks, 1);
    EXPECT_EQ(ticksDuring, 3);
}

TEST_F(EventTest, ErrorsEndTheHandlerAndAreShownThenTheLoopGoesOn) {
    auto& l = form->add<tk::Label>("l");
    l.setBounds(0, 0, 10, 10);
    int after = 0, clicks = 0;
    l.onClick = [&](tk::Control&) {
        ++clicks;
        if (clicks == 1) throw tk::Error("リソース BG999 が見つかりません");
        if (clicks == 2) throw std::invalid_argument("'abc' is not a number");
        ++after;
    };
    // Clicks 1 and 2 leave the handler by a throw before ++after, and click 3 gets through. There
    // is no try here, so a throw escaping from click() would fail the test.
    for (int i = 0; i < 3; ++i) app().click(1, 1);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(app().errors(), (V{"リソース BG999 が見つかりません", "'abc' is not a number"}));
    app().clearErrors();
    app().dispatch([] { throw 42; });  // not even an exception class
    EXPECT_EQ(app().errors().size(), 1u);
}

}  // namespace
