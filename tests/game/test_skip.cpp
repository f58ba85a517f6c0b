// SPDX-License-Identifier: MIT
// Skipping: while Ctrl is held in message mode a line seen before follows every frame; it
// waits at a choice and while an error box is up, stops at the end of message mode and when
// Ctrl comes up. (Where it stops at unseen lines: test_reading.cpp.)
#include "tests/game/ScenarioFixture.h"
#include "toolkit/Keys.h"

namespace qmtest {
namespace {

class Skip : public ScenarioFixture {
protected:
    // Every line of the script seen in an earlier session: skipping runs through them.
    TForm1& startSeen(const std::vector<std::string>& lines) {
        writeRaw("files/seen.txt", "demo1\t1-" + std::to_string(lines.size()) + "\n");
        return startScript(lines);
    }
};

TEST_F(Skip, ALineAFrameUntilTheChoiceThenOnToTheEndOfMessageMode) {
    TForm1& f = startSeen({"一。", "二「台詞kg0続く」", "三。", "slct東へ/6.西へ", "東の行。", "西の行。",
                                  "place1.actorx50.actor_ractor_graphic=actor1.endcl"});
    ASSERT_EQ(f.mesno, 1);
    keyDown(tk::key::Control);
    EXPECT_EQ(f.mesno, 1) << "the key itself shows nothing new";
    tick();
    EXPECT_EQ(f.mesno, 2);
    EXPECT_EQ(meswin(), "二「台詞\r\n  続く」\r\n\r\n\r\n\r\n\r\n\r\n");
    tick();
    EXPECT_EQ(f.mesno, 3);
    tick();
    ASSERT_EQ(u8(f.nowcommand), "sentaku");
    EXPECT_EQ(f.mesno, 4);
    tick(20);
    EXPECT_EQ(f.mesno, 4) << "skipping waits at the choice";
    EXPECT_EQ(meswin(), "三。\r\n\r\n\r\n\r\n\r\n\r\n\r\n");

    // Ctrl still held: after the pick the lines follow again, up to the end of message mode.
    press('2', u'2');
    EXPECT_EQ(f.mesno, 6);
    tick();
    EXPECT_EQ(u8(f.bamen), "koudou");
    tick(5);
    EXPECT_FALSE(f.skiptimer->enabled()) << "skipping stops with message mode";
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

TEST_F(Skip, StopsWhenCtrlComesUp) {
    TForm1& f = startSeen({"一。", "二。", "三。", "四。", "五。"});
    keyDown(tk::key::Control);
    tick(2);
    EXPECT_EQ(f.mesno, 3);
    keyUp(tk::key::Control);
    tick(5);
    EXPECT_EQ(f.mesno, 3);
    EXPECT_FALSE(f.skiptimer->enabled());
    // Pressed again, it goes on.
    keyDown(tk::key::Control);
    tick();
    EXPECT_EQ(f.mesno, 4);
    keyUp(tk::key::Control);
}

// The lines behind an error box do not run on under it while Ctrl stays held.
TEST_F(Skip, WaitsWhileAnErrorBoxIsUp) {
    TForm1& f = startScript({"一。", "bg999二。", "三。", "四。"});
    app().setErrorBoxEnabled(true);
    keyDown(tk::key::Control);
    tick();
    ASSERT_EQ(errors().size(), 1u);
    ASSERT_TRUE(app().errorBox().shown());
    const int at = f.mesno;
    tick(10);
    EXPECT_EQ(f.mesno, at);
    app().setErrorBoxEnabled(false);  // the box is closed
    tick();
    EXPECT_EQ(f.mesno, at + 1);
    keyUp(tk::key::Control);
}

TEST_F(Skip, CtrlInActionModeSkipsNothing) {
    TForm1& f = startInFrontOfAttendant();
    keyDown(tk::key::Control);
    tick(3);
    EXPECT_FALSE(f.skiptimer->enabled());
    EXPECT_EQ(u8(f.bamen), "koudou");
    keyUp(tk::key::Control);
}

}  // namespace
}  // namespace qmtest
