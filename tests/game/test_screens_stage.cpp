// SPDX-License-Identifier: MIT
// The scene kept readable: a portrait shown over any place is covered by nobody standing
// in it, and the command bar, the reach marker and an answer's balloon stand apart, and
// clear of the signs the story refers to, wherever the character stands.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/stage/Reach.h"
#include "tests/game/test_stage_fixture.h"

namespace qmtest {
namespace {

struct Rect {
    int left, top, width, height;
};

Rect rectOf(const tk::Control& c) { return {c.left(), c.top(), c.width(), c.height()}; }

bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

std::string show(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// The controls a place is drawn with: its slots, the player character, the balloon and the
// front layer.
std::vector<std::string> sceneControls() {
    std::vector<std::string> names{"actor", "balloon", "Bg_front"};
    for (int k = 1; k <= 10; ++k) names.push_back("obj" + std::to_string(k));
    for (int k = 1; k <= 6; ++k) names.push_back("ppl" + std::to_string(k));
    return names;
}

// ---- portraits ----

// A place, and where the character stands in it with something in reach.
struct PortraitCase {
    int place;
    int x;
    const char* dir;
};

class Portrait : public StageFixture, public ::testing::WithParamInterface<PortraitCase> {};

// Every slot of the place answers "talk" with a portrait line, so whatever stands in reach
// shows it; the portrait fills the whole scene, so anything drawn over it covers it.
TEST_P(Portrait, NothingOfThePlaceCoversAShownPortrait) {
    const PortraitCase c = GetParam();
    writeBmp("ch001", 660, 312, tk::rgb(200, 40, 40));
    for (const char* family : {"obj", "ppl"}) {
        for (int k = 1; k <= 10; ++k) {
            writeScript(std::string(family) + std::to_string(c.place) + "_" + std::to_string(k),
                        objectScript({"/com2", "messagemodech001「顔」", "end"}));
        }
    }
    TForm1& f = startAction(c.place, c.x, c.dir);
    press('2', u'2');
    ASSERT_EQ(u8(f.bamen), "mes");
    ASSERT_TRUE(f.Chara->visible());
    ASSERT_NE(f.Chara->picture(), nullptr);
    const auto& order = f.stackingOrder();
    const auto at = [&](const tk::Control* c) { return std::find(order.begin(), order.end(), c) - order.begin(); };
    int drawn = 0;
    for (const std::string& name : sceneControls()) {
        const auto& img = image(name);
        if (!img.visible() || !img.picture()) continue;
        ++drawn;
        EXPECT_LT(at(&img), at(f.Chara)) << name << " is drawn over the portrait";
    }
    EXPECT_GT(drawn, 1) << "the place shows its people";
    // What the story is read with stays above the portrait.
    EXPECT_GT(at(f.Meswin), at(f.Chara));
    EXPECT_GT(at(f.Clicklabel), at(f.Chara));
    next();  // and a click on the portrait reads on
    EXPECT_TRUE(errors().empty()) << errors().front();
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, Portrait,
                         ::testing::Values(PortraitCase{1, 167, "r"}, PortraitCase{2, 142, "r"},
                                           PortraitCase{3, 36, "l"}, PortraitCase{4, 418, "r"},
                                           PortraitCase{5, 21, "r"}, PortraitCase{6, 324, "r"}),
                         [](const auto& info) { return "Place" + std::to_string(info.param.place); });

// ---- the command bar, the reach marker and the balloon ----

// The signs the story sends the player to, in window coordinates.
struct Sign {
    int place;
    const char* what;
    Rect where;
};
constexpr Sign kSigns[] = {
    {1, "第一区画中央", {240, 64 + 104, 124, 36}},
    {4, "便所", {88, 64 + 80, 30, 16}},
};

class BarMarkerBalloon : public StageFixture, public ::testing::WithParamInterface<int> {
protected:
    // The four buttons as one strip.
    Rect bar() {
        const tk::Control& first = image("Comf1");
        const tk::Control& last = image("Comf4");
        return {first.left(), first.top(), last.left() + last.width() - first.left(), first.height()};
    }

    void expectApart(const std::string& where) {
        SCOPED_TRACE(where);
        const Rect b = bar();
        ASSERT_TRUE(label("Com1").visible()) << "the bar stands beside the character";
        for (const Sign& s : kSigns) {
            if (s.place == GetParam()) {
                EXPECT_FALSE(overlap(b, s.where)) << "the bar " << show(b) << " hides " << s.what;
            }
        }
        const tk::Label& m = label("Reachmarker");
        const tk::Image& balloon = *form().balloon;
        const bool balloonUp = balloon.visible() && balloon.picture();
        if (m.visible()) {
            EXPECT_FALSE(overlap(b, rectOf(m))) << "bar " << show(b) << ", marker " << show(rectOf(m));
        }
        if (balloonUp) {
            EXPECT_FALSE(overlap(b, rectOf(balloon))) << "bar " << show(b) << ", balloon " << show(rectOf(balloon));
            if (m.visible()) {
                EXPECT_FALSE(overlap(rectOf(m), rectOf(balloon)))
                    << "marker " << show(rectOf(m)) << ", balloon " << show(rectOf(balloon));
            }
        }
    }
};

// Every position the character can take in the place, facing either way; where something is
// in reach, an answer's balloon rises over it while the player stands there.
TEST_P(BarMarkerBalloon, StandApartAtEveryPosition) {
    TForm1& f = startAction(GetParam(), 100);
    tick();
    for (const char16_t* dir : {u"right", u"left"}) {
        for (int x = f.map_left; x <= f.map_right; ++x) {
            f.actor_x = x;
            f.actor_dir = dir;
            tick();
            const std::string where = "x " + std::to_string(x) + " facing " + u8(dir);
            expectApart(where);
            const std::string slot = stage::reachslot(f);
            if (slot.empty()) continue;
            ASSERT_TRUE(label("Reachmarker").visible()) << where;
            f.activeobj = std::u16string(slot.begin(), slot.end());
            f.balloon_place(u'1');
            for (int t = 0; t < 7; ++t) {  // it rises for six ticks
                tick();
                expectApart(where + ", balloon over " + slot + " after " + std::to_string(t + 1) + " ticks");
            }
            f.balloon_place(u'0');
            if (HasFailure()) return;  // one position is enough to show a fault
        }
    }
    EXPECT_TRUE(errors().empty()) << errors().front();
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, BarMarkerBalloon, ::testing::Range(1, 7),
                         [](const auto& info) { return "Place" + std::to_string(info.param); });

// ---- a balloon left over ----

using StaleBalloon = StageFixture;

TEST_F(StaleBalloon, IsNotCarriedIntoTheNextPlace) {
    // An answer puts up a balloon and sends the player on to place 2 at once, as a skip
    // through a scene does before the balloon's time is up.
    writeScript("ppl1_3", objectScript({"/com2", "messagemodeballoon1「あっ」", "place2.actorx100.endcl", "end"}));
    TForm1& f = startAction(1, 167);
    press('2', u'2');
    ASSERT_TRUE(f.balloon->visible());
    next();
    ASSERT_EQ(u8(f.bamen), "koudou");
    ASSERT_EQ(f.place, 2);
    EXPECT_FALSE(f.balloon->visible()) << "a balloon of place 1 stands over place 2";
    EXPECT_EQ(f.balloon_time, 0);
}

TEST_F(StaleBalloon, StaysOverItsTargetWhenTheAnswerEndsInThePlace) {
    writeScript("ppl1_3", objectScript({"/com2", "messagemodeballoon1「あっ」", "endcl", "end"}));
    TForm1& f = startAction(1, 167);
    press('2', u'2');
    next();
    ASSERT_EQ(u8(f.bamen), "koudou");
    EXPECT_TRUE(f.balloon->visible());
    EXPECT_GT(f.balloon_time, 0);
}

}  // namespace
}  // namespace qmtest
