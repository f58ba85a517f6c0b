// SPDX-License-Identifier: MIT
// The player character: its walking frames, the walking bounds, and walking toward the
// pointer while a mouse button is held over the scene.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/test_stage_fixture.h"
#include "toolkit/Keys.h"

namespace qmtest {
namespace {

using Actor = StageFixture;

TEST_F(Actor, StandingPictureFacesAndStandsOnThePlace) {
    writeActorFrames();
    TForm1& f = startAction(2, 250, "l");
    EXPECT_EQ(shownFrame(), "actor1_l");
    EXPECT_EQ(f.actor->left(), 250);
    EXPECT_EQ(f.actor->top(), 64 + 132);
    EXPECT_EQ(f.actor->width(), 38);
    EXPECT_EQ(f.actor->height(), 86);
}

// One walk cycle of 40 steps: frame 1 for 9 steps, 2 for 10, 3 for 10, 2 for 10, the
// standing picture for 1; the 41st step starts again at frame 1.
TEST_F(Actor, WalkingCycleOfFortySteps) {
    writeActorFrames();
    TForm1& f = startAction(2, 100);
    std::vector<std::string> want;
    for (const auto& [frame, steps] : std::vector<std::pair<std::string, int>>{
             {"actor1_r1", 9}, {"actor1_r2", 10}, {"actor1_r3", 10}, {"actor1_r2", 10}, {"actor1_r", 1}, {"actor1_r1", 1}})
        want.insert(want.end(), steps, frame);
    keyDown(tk::key::Right);
    for (std::size_t step = 1; step <= want.size(); ++step) {
        tick();
        SCOPED_TRACE(step);
        EXPECT_EQ(shownFrame(), want[step - 1]);
        EXPECT_EQ(f.walk_charge, step == 41 ? 1 : static_cast<int>(step));
        EXPECT_EQ(f.actor_x, 100 + 2 * static_cast<int>(step));
        EXPECT_EQ(f.actor->left(), f.actor_x);
    }
    keyUp(tk::key::Right);
    tick();
    EXPECT_EQ(shownFrame(), "actor1_r");
    EXPECT_EQ(f.walk_charge, 0);

    keyDown(tk::key::Left);
    tick(10);
    EXPECT_EQ(shownFrame(), "actor1_l2");
    EXPECT_EQ(f.actor_x, 182 - 20);
}

struct BoundCase {
    const char* label;
    int startX;
    int key;
    int endX;
    const char* frame;
};

class Bounds : public StageFixture, public ::testing::WithParamInterface<BoundCase> {};

// Place 2 walks between 28 and 620. A step over a bound leaves the player on it,
// standing and facing the bound; a position set by a script is pulled in by the next
// step, even from the ends of the integer range.
TEST_P(Bounds, StepOverABoundStandsOnIt) {
    const BoundCase& c = GetParam();
    writeActorFrames();
    TForm1& f = startAction(2, c.startX, c.key == tk::key::Right ? "l" : "r");
    // The window keeps control positions within 2^24 pixels of its origin.
    EXPECT_EQ(f.actor->left(), std::clamp(c.startX, -(1 << 24), 1 << 24));
    app().render();  // drawing a far-off control must not overflow
    keyDown(c.key);
    tick();
    EXPECT_EQ(f.actor_x, c.endX);
    EXPECT_EQ(f.walk_charge, 0);
    EXPECT_EQ(shownFrame(), c.frame);
    EXPECT_EQ(f.actor->left(), c.endX);
}

INSTANTIATE_TEST_SUITE_P(Table, Bounds,
                         ::testing::Values(BoundCase{"RightFromOneShort", 619, tk::key::Right, 620, "actor1_r"},
                                           BoundCase{"LeftOnTheBound", 28, tk::key::Left, 28, "actor1_l"},
                                           BoundCase{"ScriptPlacedLeftOfTheBound", 10, tk::key::Right, 28, "actor1_r"},
                                           BoundCase{"ScriptPlacedAtTheLargestX", 2147483647, tk::key::Right, 620, "actor1_r"},
                                           BoundCase{"ScriptPlacedAtTheSmallestX", -2147483647 - 1, tk::key::Left, 28,
                                                     "actor1_l"}),
                         [](const auto& info) { return std::string(info.param.label); });

struct BandCase {
    int actorX;
    int afterOneTick;
};

class MouseBand : public StageFixture, public ::testing::WithParamInterface<BandCase> {};

// Pointer at 300 with a reach of 34: right while actor_x < 268.33, left while > 320.33.
TEST_P(MouseBand, StepsTowardThePointerOutsideTheBand) {
    TForm1& f = startAction(2, GetParam().actorX);
    app().mouseDown(300, 420);
    app().pump();
    tick();
    EXPECT_EQ(f.mouse_x, 300);
    EXPECT_EQ(f.actor_x, GetParam().afterOneTick);
    EXPECT_EQ(f.walk_charge, GetParam().afterOneTick == GetParam().actorX ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Table, MouseBand,
                         ::testing::Values(BandCase{268, 270}, BandCase{269, 269}, BandCase{320, 320},
                                           BandCase{321, 319}));

TEST_F(Actor, MouseHeldWalksToThePointerAndKeepsItsFrameThere) {
    writeActorFrames();
    TForm1& f = startAction(2, 250);
    app().mouseDown(300, 420);
    app().pump();
    EXPECT_TRUE(f.mousedown);
    EXPECT_FALSE(label("Com1").visible());
    tick(9);
    EXPECT_EQ(f.actor_x, 268);
    tick();
    EXPECT_EQ(f.actor_x, 270);
    tick(5);  // in the band: no step, the last walking frame stays
    EXPECT_EQ(f.actor_x, 270);
    EXPECT_EQ(f.walk_charge, 10);
    EXPECT_EQ(shownFrame(), "actor1_r2");
    EXPECT_FALSE(label("Com1").visible());

    // The pointer moves while the button is held; the player follows it.
    app().mouseMove(200, 420);
    app().pump();
    tick();
    EXPECT_EQ(f.mouse_x, 200);
    EXPECT_EQ(f.actor_x, 268);
    EXPECT_EQ(shownFrame(), "actor1_l2");

    app().mouseUp(200, 420);
    app().pump();
    EXPECT_FALSE(f.mousedown);
    EXPECT_EQ(f.walk_charge, 0);
    EXPECT_EQ(shownFrame(), "actor1_l");
    EXPECT_TRUE(label("Com1").visible());
    EXPECT_EQ(label("Com1").left(), 268 - 156);
}

TEST_F(Actor, MouseOutsideActionModeRecordsNothing) {
    writeScript("demo1", {"一行目", "place2.actorx100.actor_ractor_graphic=actor1.endcl"});
    TForm1& f = start();
    ASSERT_EQ(u8(f.bamen), "mes");
    app().mouseDown(300, 420);
    app().mouseMove(310, 420);
    app().pump();
    EXPECT_FALSE(f.mousedown);
    EXPECT_EQ(f.mouse_x, 0);
    // The release completes a click, which reads the next line and enters action mode;
    // the release itself walked nobody.
    app().mouseUp(310, 420);
    app().pump();
    EXPECT_FALSE(f.mousedown);
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(f.actor_x, 100);
}

// A picture set without pictures: the error is shown and the player is not moved.
TEST_F(Actor, MissingPictureIsReportedAndLeavesThePosition) {
    writeScript("demo1", {"place2.actorx100.actor_ractor_graphic=nobody.endcl"});
    TForm1& f = start();
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().front().find("nobody_r"), std::string::npos) << errors().front();
    EXPECT_EQ(f.actor->picture(), nullptr);
}

}  // namespace
}  // namespace qmtest
