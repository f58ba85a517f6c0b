// SPDX-License-Identifier: MIT
// The places: background, front layer, the slots shown by the story flags, the walking
// values, and how a rebuild empties what the new stage does not list.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/game/test_stage_fixture.h"

namespace qmtest {
namespace {

struct SlotAt {
    const char* slot;
    int left, top, width, height;
};

struct PlaceCase {
    const char* label;
    std::string commands;
    int place;
    std::vector<SlotAt> slots;  // every other slot is inactive
    int actorY, mapLeft, mapRight;
    bool front;
};

// Window positions: x, 64 + y; sizes of the built-in sprites, 2 x 2 for a hot spot.
const PlaceCase kPlaces[] = {
    {"Place1Flag2is0", "", 1,
     {{"ppl1", 343, 249, 38, 84}, {"ppl2", 470, 254, 38, 74}, {"ppl3", 200, 246, 38, 86}, {"ppl4", 140, 249, 38, 81},
      {"obj1", 30, 308, 19, 26}},
     182, 15, 317, true},
    {"Place1Flag2is3", "flag2=3.", 1,
     {{"ppl1", 343, 249, 38, 84}, {"ppl2", 470, 254, 38, 74}, {"ppl3", 200, 246, 38, 86}, {"ppl4", 140, 249, 38, 81}},
     182, 15, 317, true},
    {"Place1Flag2is4", "flag2=4.", 1,
     {{"ppl1", 343, 249, 38, 84}, {"ppl2", 470, 254, 38, 74}, {"ppl3", 200, 246, 38, 86}, {"ppl4", 140, 249, 38, 81}},
     182, 15, 317, true},
    {"Place1Flag2is5", "flag2=5.", 1,
     {{"ppl2", 470, 254, 38, 74}, {"ppl3", 200, 246, 38, 86}, {"ppl4", 140, 249, 38, 81}, {"obj1", 343, 308, 19, 26}},
     182, 15, 620, true},
    {"Place1Flag2is6", "flag2=6.", 1,
     {{"ppl2", 470, 254, 38, 74}, {"ppl3", 200, 246, 38, 86}, {"ppl4", 140, 249, 38, 81}},
     182, 15, 620, true},
    {"Place2", "", 2,
     {{"ppl1", 78, 207, 43, 63}, {"ppl2", 259, 205, 38, 72}, {"ppl3", 466, 228, 120, 28}, {"obj1", 37, 186, 2, 2},
      {"obj2", 389, 156, 28, 19}, {"obj3", 143, 223, 2, 2}, {"obj5", 174, 217, 7, 15}},
     132, 28, 620, false},
    {"Place2AttendantAway", "flag31=1.flag10=2.", 2,
     {{"ppl1", 78, 207, 43, 63}, {"ppl2", 259, 205, 38, 72}, {"ppl3", 466, 228, 120, 28}, {"obj1", 37, 186, 2, 2},
      {"obj2", 389, 156, 28, 19}, {"obj3", 143, 223, 2, 2}, {"obj5", 174, 217, 7, 15}},
     132, 28, 620, false},
    {"Place2AttendantBack", "flag31=1.flag10=3.flag6=1.", 2,
     {{"ppl1", 78, 207, 43, 63}, {"ppl2", 259, 205, 38, 72}, {"ppl3", 466, 228, 120, 28}, {"ppl4", 593, 195, 38, 86},
      {"obj1", 37, 186, 2, 2}, {"obj3", 143, 223, 2, 2}, {"obj5", 174, 217, 7, 15}},
     132, 28, 620, false},
    {"Place3", "", 3,
     {{"ppl1", 259, 205, 38, 72}, {"ppl2", 466, 228, 120, 28}, {"obj1", 37, 186, 2, 2}, {"obj2", 389, 156, 28, 19},
      {"obj3", 143, 223, 2, 2}, {"obj4", 82, 244, 28, 26}, {"obj5", 174, 217, 7, 15}},
     132, 28, 620, false},
    {"Place3BagTaken", "flag6=1.", 3,
     {{"ppl1", 259, 205, 38, 72}, {"ppl2", 466, 228, 120, 28}, {"obj1", 37, 186, 2, 2}, {"obj3", 143, 223, 2, 2},
      {"obj4", 82, 244, 28, 26}, {"obj5", 174, 217, 7, 15}},
     132, 28, 620, false},
    // The scarf taken: the seat is a hot spot with the scarf's centre (96).
    {"Place3ScarfTaken", "flag21=1.", 3,
     {{"ppl1", 259, 205, 38, 72}, {"ppl2", 466, 228, 120, 28}, {"obj1", 37, 186, 2, 2}, {"obj2", 389, 156, 28, 19},
      {"obj3", 143, 223, 2, 2}, {"obj4", 95, 223, 2, 2}, {"obj5", 174, 217, 7, 15}},
     132, 28, 620, false},
    {"Place4", "", 4,
     {{"obj1", 102, 190, 2, 2}, {"obj2", 168, 202, 2, 2}, {"obj3", 200, 202, 2, 2}, {"obj4", 504, 191, 2, 2},
      {"obj5", 569, 206, 2, 2}, {"obj6", 349, 214, 2, 2}, {"ppl1", 266, 200, 40, 66}, {"ppl2", 436, 189, 34, 84}},
     125, 5, 620, false},
    {"Place5", "", 5,
     {{"obj1", 519, 244, 2, 2}, {"obj2", 202, 239, 2, 2}, {"ppl1", 390, 221, 40, 66}, {"ppl2", 41, 204, 32, 83}},
     142, 5, 620, true},
    {"Place6", "", 6, {{"ppl1", 221, 203, 38, 74}, {"ppl2", 336, 202, 46, 73}}, 127, 5, 620, false},
    {"Place6NeighbourMet", "flag28=1.", 6, {{"ppl1", 221, 203, 38, 74}, {"ppl3", 339, 196, 33, 81}}, 127, 5, 620, false},
};

const char* const kAllSlots[] = {"obj1", "obj2", "obj3", "obj4", "obj5", "obj6", "obj7", "obj8",
                                 "obj9", "obj10", "ppl1", "ppl2", "ppl3", "ppl4", "ppl5", "ppl6"};

class Places : public StageFixture, public ::testing::WithParamInterface<PlaceCase> {
protected:
    void writeBackgrounds() {
        for (int p = 0; p <= 6; ++p) writeJpg("bg00" + std::to_string(p), 660, 312, tk::rgb(10, 10, 30 * p + 20));
    }
    // Which place's background `Bg` shows, -1 for none of them.
    int backgroundShown() {
        const tk::Picture* p = form().Bg->picture();
        if (!p) return -1;
        const int blue = static_cast<int>(p->pixel(300, 150) & 255);
        for (int k = 0; k <= 6; ++k)
            if (std::abs(blue - (30 * k + 20)) <= 6) return k;
        return -1;
    }
    void expectStage(const std::vector<SlotAt>& slots) {
        std::map<std::string, SlotAt> want;
        for (const SlotAt& s : slots) want.emplace(s.slot, s);
        for (const char* name : kAllSlots) {
            SCOPED_TRACE(name);
            const tk::Image& slot = image(name);
            auto it = want.find(name);
            if (it == want.end()) {
                EXPECT_FALSE(slot.enabled());
                EXPECT_EQ(slot.picture(), nullptr);
                EXPECT_EQ(slot.left(), -1);
                EXPECT_EQ(slot.top(), -1);
                continue;
            }
            EXPECT_TRUE(slot.enabled());
            EXPECT_EQ(slot.left(), it->second.left);
            EXPECT_EQ(slot.top(), it->second.top);
            EXPECT_EQ(slot.width(), it->second.width);
            EXPECT_EQ(slot.height(), it->second.height);
            // A hot spot has no picture; every other slot shows its sprite.
            EXPECT_EQ(slot.picture() != nullptr, it->second.width != 2);
        }
    }
};

TEST_P(Places, ShowTheirSlotsAndWalkingValues) {
    const PlaceCase& c = GetParam();
    writeBackgrounds();
    TForm1& f = startAction(c.place, 300, "r", c.commands);
    EXPECT_EQ(backgroundShown(), c.place);
    EXPECT_EQ(f.Bg_front->picture() != nullptr, c.front);
    expectStage(c.slots);
    EXPECT_EQ(f.walk_speed, 2);
    EXPECT_EQ(f.chara_range, 34);
    EXPECT_EQ(f.actor_y, c.actorY);
    EXPECT_EQ(f.map_left, c.mapLeft);
    EXPECT_EQ(f.map_right, c.mapRight);
    EXPECT_EQ(f.walk_charge, 0);
    // The player character stands on the place's line.
    EXPECT_EQ(f.actor->left(), 300);
    EXPECT_EQ(f.actor->top(), 64 + c.actorY);
}

INSTANTIATE_TEST_SUITE_P(Table, Places, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.label); });

// A place outside the table shows its background alone and keeps the walking values of
// the place before it.
TEST_F(Places, PlaceWithoutTableShowsOnlyItsBackground) {
    writeBackgrounds();
    writeScript("demo1", {"place2.actorx100.actor_ractor_graphic=actor1.showstage一行目", "place0.endcl"});
    TForm1& f = start();
    EXPECT_EQ(backgroundShown(), 2);
    EXPECT_TRUE(image("ppl3").enabled());
    next();
    ASSERT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(backgroundShown(), 0);
    EXPECT_EQ(f.Bg_front->picture(), nullptr);
    expectStage({});
    EXPECT_EQ(f.actor_y, 132);
    EXPECT_EQ(f.map_left, 28);
    EXPECT_EQ(f.map_right, 620);
    EXPECT_EQ(f.walk_charge, 0);
    EXPECT_TRUE(errors().empty());
}

// A flag changed by an object script shows at the return to action mode: the bag taken
// off the train leaves its slot empty and inactive.
TEST_F(Places, RebuildEmptiesASlotTheNewFlagsDoNotList) {
    writeScript("obj2_2", objectScript({"/com3", "flag6=1.鞄を取った。", "end"}));
    // Facing right with the centre (ac) between 369 and 403: obj2 (centre 403) is in reach.
    TForm1& f = startAction(2, 360, "r");
    ASSERT_TRUE(image("obj2").enabled());
    act(3);
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(f.flag[6], 1);
    EXPECT_FALSE(image("obj2").enabled());
    EXPECT_EQ(image("obj2").picture(), nullptr);
    EXPECT_EQ(image("obj2").left(), -1);
    EXPECT_TRUE(image("obj5").enabled());
}

// A slot that was a hot spot in one place takes its picture's size again in the next.
TEST_F(Places, HotSpotSlotTakesAPictureSizeInTheNextPlace) {
    writeScript("obj2_1", objectScript({"/com1", "place1.actorx100.扉を抜けた。", "end"}));
    // Facing left with the centre 1 pixel right of the door's centre (38).
    TForm1& f = startAction(2, 20, "l");
    EXPECT_EQ(image("obj1").width(), 2);
    EXPECT_EQ(image("obj1").height(), 2);
    EXPECT_EQ(image("obj1").left() + image("obj1").width() / 2, 38);
    act(1);
    ASSERT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(f.place, 1);
    EXPECT_EQ(image("obj1").left(), 30);
    EXPECT_EQ(image("obj1").top(), 308);
    EXPECT_EQ(image("obj1").width(), 19);
    EXPECT_EQ(image("obj1").height(), 26);
}

// A sprite that cannot be loaded stops the rebuild where it failed and is reported.
TEST_F(Places, MissingSpriteIsReportedAndStopsTheRebuild) {
    writeRaw("files/mob2_r.bmp", "not a bitmap");
    writeScript("demo1", {"place1.actorx100.actor_ractor_graphic=actor1.endcl"});
    start();
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().front().find("mob2_r"), std::string::npos) << errors().front();
    // ppl1 and ppl2 come before the attendant in the table; ppl4 after him.
    EXPECT_TRUE(image("ppl2").enabled());
    EXPECT_FALSE(image("ppl3").enabled());
    EXPECT_FALSE(image("ppl4").enabled());
}

}  // namespace
}  // namespace qmtest
