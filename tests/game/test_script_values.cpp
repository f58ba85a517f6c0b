// SPDX-License-Identifier: MIT
// Values a script gives that the save file keeps are checked at the script line: a value
// the save could not hold is refused there, naming the line, so that every save the game
// writes it can load again.
#include "tests/game/MenuFixture.h"

namespace qmtest {
namespace {

struct ValueCase {
    const char* name;
    const char* command;
    const char* says;  // nullptr: taken
    int place;         // the place after the line (1 unless the command sets it)
    int firstItem;     // the first inventory slot after the line
};

class ScriptValue : public MenuFixture, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ScriptValue, IsCheckedAtTheLineAndTheSaveLoads) {
    const ValueCase& c = GetParam();
    writeJpg("menubg", 660, 312, kMenuBgColor);
    writeJpg("back", 660, 440, kBackColor);
    writeScript("demo1", {"place1." + std::string(c.command) + "一。",
                          "actorx260.actor_ractor_graphic=actor1.winx18.winy390.endcl"});
    TForm1& f = start();
    if (c.says) {
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find("demo1, line 1: \"" + std::string(c.command) + "\""), std::string::npos)
            << errors()[0];
        EXPECT_NE(errors()[0].find(c.says), std::string::npos) << errors()[0];
    } else {
        EXPECT_TRUE(errors().empty()) << errors().front();
    }
    EXPECT_EQ(f.place, c.place);
    EXPECT_EQ(f.item[1], c.firstItem);
    click(330, 200);
    ASSERT_EQ(u8(f.bamen), "koudou");
    // Whatever the script did, the game can save it and load it back.
    key(tk::key::Escape);
    digit('1');
    const int errorsBefore = static_cast<int>(errors().size());
    key(tk::key::Escape);
    key('L');
    digit('1');
    EXPECT_EQ(static_cast<int>(errors().size()), errorsBefore) << errors().back();
    EXPECT_EQ(f.place, c.place);
    EXPECT_EQ(f.item[1], c.firstItem);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptValue,
    ::testing::Values(ValueCase{"NegativeItem", "getitem-1.", "is not an item number (0 to 9998)", 1, 0},
                      ValueCase{"ItemPastTheLast", "getitem10000.", "is not an item number (0 to 9998)", 1, 0},
                      ValueCase{"ItemTheListKeepsForItself", "getitem9999.", "is not an item number", 1, 0},
                      ValueCase{"LastItem", "getitem9998.", nullptr, 1, 9998},
                      ValueCase{"NoItem", "getitem0.", nullptr, 1, 0},
                      ValueCase{"PlacePastTheLast", "place7.", "is not a place of the game (0 to 6)", 1, 0},
                      ValueCase{"NegativePlace", "place-1.", "is not a place of the game", 1, 0},
                      ValueCase{"LastPlace", "place6.", nullptr, 6, 0},
                      ValueCase{"PlaceZero", "place0.", nullptr, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Items held behind an empty first slot (as a save may hold them) are still listed.
TEST_F(MenuFixture, ItemListShowsItemsHeldBehindAnEmptyFirstSlot) {
    TForm1& f = startInAction(getitems(2));
    f.item[1] = 0;
    key('I');
    EXPECT_NE(u8(f.Meswin->caption()), "何も持っていない。");
}

// A story whose script runs out without an end marker stops with an error and returns to
// action mode, instead of showing empty pages for ever.
TEST_F(MenuFixture, ScriptWithoutAnEndMarkerReturnsToActionMode) {
    writeJpg("menubg", 660, 312, kMenuBgColor);
    writeJpg("back", 660, 440, kBackColor);
    writeScript("demo1", {"place1.actorx260.actor_ractor_graphic=actor1.winx18.winy390.一。", "二。"});
    TForm1& f = start();
    ASSERT_EQ(u8(f.bamen), "mes");
    click(330, 200);
    EXPECT_TRUE(errors().empty());
    click(330, 200);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("demo1, line 3: the script ends without an end marker"), std::string::npos)
        << errors()[0];
    EXPECT_EQ(u8(f.bamen), "koudou");
}

}  // namespace
}  // namespace qmtest
