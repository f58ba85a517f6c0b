// SPDX-License-Identifier: MIT
// The answers of actions over the scene: the caption rack with its slide-in and scroll,
// the balloon over the target, and the hit flashes.
#include <string>

#include "tests/game/test_stage_fixture.h"

namespace qmtest {
namespace {

using Balloon = StageFixture;

class CaptionRack : public StageFixture {
protected:
    void answer(const std::string& text) {
        writeScript("ppl1_3", objectScript({"/com1", text, "end"}));
        act(1);
        ASSERT_EQ(u8(form().bamen), "koudou");
    }
    void expectRows(const std::string& r1, const std::string& r2, const std::string& r3, const std::string& r4) {
        const std::string want[] = {r1, r2, r3, r4};
        for (int row = 1; row <= 4; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(caption(row), want[row - 1].empty() ? "" : framed(want[row - 1]));
            EXPECT_EQ(label("act_caption" + std::to_string(row)).visible(), !want[row - 1].empty());
        }
    }
};

TEST_F(CaptionRack, KeepsTheLastFourAndScrollsEvery500Ticks) {
    TForm1& f = startAction(1, 167);
    for (const char* t : {"A", "B", "C", "D", "E"}) answer(t);
    expectRows("E", "D", "C", "B");
    EXPECT_EQ(f.caption_time, 500);
    tick(499);
    expectRows("E", "D", "C", "B");
    tick();
    expectRows("", "E", "D", "C");
    EXPECT_EQ(f.caption_time, 500);
    tick(1500);
    expectRows("", "", "", "");
    // A new answer restarts the count.
    tick(123);
    answer("F");
    expectRows("F", "", "", "");
    tick(499);
    expectRows("F", "", "", "");
    tick();
    expectRows("", "F", "", "");
}

TEST_F(CaptionRack, RowsStandAboveThePlayer) {
    // The rows follow the height of the place being left at the next entry to action mode.
    startAction(1, 167);
    answer("A");
    // actor_y of place 1 is 182.
    EXPECT_EQ(label("act_caption1").top(), 130);
    EXPECT_EQ(label("act_caption2").top(), 110);
    EXPECT_EQ(label("act_caption3").top(), 90);
    EXPECT_EQ(label("act_caption4").top(), 70);
}

TEST_F(CaptionRack, NewestCaptionSlidesInWhileItsBackgroundDarkens) {
    startAction(1, 167);
    answer("A");
    const tk::Label& c1 = label("act_caption1");
    EXPECT_EQ(c1.left(), 130);
    EXPECT_EQ(c1.color(), tk::clBlack);  // until the first tick
    struct Step {
        int left;
        tk::Color color;
    };
    const Step steps[] = {{128, tk::rgb(192, 192, 160)}, {126, tk::rgb(168, 168, 140)}, {124, tk::rgb(144, 144, 120)},
                          {122, tk::rgb(120, 120, 100)}, {120, tk::rgb(96, 96, 80)},     {118, tk::rgb(72, 72, 60)},
                          {116, tk::rgb(48, 48, 40)},    {114, tk::rgb(24, 24, 20)},     {112, tk::clBlack},
                          {112, tk::clBlack}};
    for (const Step& s : steps) {
        tick();
        EXPECT_EQ(c1.left(), s.left);
        EXPECT_EQ(c1.color(), s.color);
    }
    EXPECT_EQ(caption(1), framed("A"));
}

// The balloon over the man lying on the seats of place 2: a 120 x 28 slot at 466,228.
TEST_F(Balloon, RisesOverTheTargetAndExpires) {
    writeScript("ppl2_3", objectScript({"/com2", "balloon1……", "end", "/com3", "balloon3？", "end"}));
    TForm1& f = startAction(2, 481);
    act(2);
    ASSERT_EQ(u8(f.activeobj), "ppl3");
    const tk::Image& b = *f.balloon;
    EXPECT_EQ(b.left(), 511);
    EXPECT_EQ(b.top(), 210);
    EXPECT_TRUE(b.visible());
    ASSERT_NE(b.picture(), nullptr);
    EXPECT_EQ(b.picture()->width(), 29);
    EXPECT_EQ(f.balloon_time, 250);
    tick(6);
    EXPECT_EQ(b.top(), 204);
    tick(243);
    EXPECT_EQ(b.top(), 204);
    EXPECT_TRUE(b.visible());
    tick();  // the 250th tick takes the count to 0
    EXPECT_EQ(f.balloon_time, 0);
    EXPECT_TRUE(b.visible());
    tick();
    EXPECT_FALSE(b.visible());

    // A new balloon restarts its time and rises again from over the target.
    act(2);
    tick(3);
    act(3);
    EXPECT_EQ(f.balloon_time, 250);
    EXPECT_EQ(b.top(), 210);
    EXPECT_TRUE(b.visible());
    tick(6);
    EXPECT_EQ(b.top(), 204);
}

TEST_F(Balloon, ZeroMovesItOverTheTargetAndHidesIt) {
    writeScript("ppl2_3", objectScript({"/com2", "balloon1……", "end", "/com4", "balloon0いてっ", "end"}));
    TForm1& f = startAction(2, 481);
    act(2);
    tick(10);
    ASSERT_EQ(f.balloon->top(), 204);
    act(4);
    EXPECT_FALSE(f.balloon->visible());
    EXPECT_EQ(f.balloon->left(), 511);
    EXPECT_EQ(f.balloon->top(), 210);
    EXPECT_EQ(f.balloon_time, 240);  // not touched
    EXPECT_EQ(caption(1), framed("いてっ"));
}

// A balloon command before any action has a target to stand over: it stays hidden.
TEST_F(Balloon, WithoutATargetStaysHidden) {
    writeScript("demo1", {"balloon1まだ誰もいない。", "endcl"});
    TForm1& f = start();
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
    EXPECT_FALSE(f.balloon->visible());
    EXPECT_EQ(f.balloon->picture(), nullptr);
    EXPECT_EQ(f.balloon_time, 0);
    EXPECT_EQ(meswin().substr(0, std::string("まだ誰もいない。").size()), "まだ誰もいない。");
}

struct FlashCase {
    const char* command;
    tk::Color color;
};

class HitFlash : public StageFixture, public ::testing::WithParamInterface<FlashCase> {};

TEST_P(HitFlash, FlashesTwiceAndEndsHidden) {
    writeScript("ppl1_3", objectScript({"/com4", std::string(GetParam().command) + "叩いた", "end"}));
    TForm1& f = startAction(1, 167);
    const double before = app().nowMs();
    act(4);
    EXPECT_GE(app().nowMs() - before, 30.0);
    EXPECT_EQ(f.Flash->color(), GetParam().color);
    EXPECT_FALSE(f.Flash->visible());
    EXPECT_EQ(caption(1), framed("叩いた"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, HitFlash, ::testing::Values(FlashCase{"atk", tk::clWhite}, FlashCase{"dmg", tk::clRed}),
                         [](const auto& info) { return std::string(info.param.command); });

}  // namespace
}  // namespace qmtest
