// SPDX-License-Identifier: MIT
// The inventory, the paged item list and item-use mode.
#include "tests/game/MenuFixture.h"

namespace qmtest {
namespace {

class Items : public MenuFixture {};

// Copies slots 1 to n. Slot 0 is skipped because the inventory counts from 1, and n must stay
// within the array, since nothing here checks it.
std::vector<int> slots(const TForm1& f, int n) { return std::vector<int>(f.item.begin() + 1, f.item.begin() + 1 + n); }

// ---- inventory: getitem and lostitem, given by the opening script ----

struct InventoryCase {
    const char* name;
    std::string commands;
    // The length of this list decides how many slots are compared. Ending it with 0 also checks
    // that the slot after the last held item is empty.
    std::vector<int> first;  // the first slots afterwards
    int held;                // haveitem
};

class Inventory : public Items, public ::testing::WithParamInterface<InventoryCase> {};

// The commands run in the opening script, so the items have been given and taken by the time
// action mode starts and the slots are read.
TEST_P(Inventory, SlotsAfterTheScript) {
    const auto& c = GetParam();
    TForm1& f = startInAction(c.commands);
    EXPECT_EQ(slots(f, static_cast<int>(c.first.size())), c.first);
    EXPECT_EQ(f.haveitem(), c.held);
}

// Losing an item closes the gap and keeps the order. In LostTakesOnlyTheFirst the slots hold 5, 6,
// 7, 5; losing 5 removes slot 1 only, the rest move down, and 6, 7, 5, 0 remain with three held.
// The full inventory compares just two slots, so there the count of 49 is what shows the loss.
INSTANTIATE_TEST_SUITE_P(
    Cases, Inventory,
    ::testing::Values(
        InventoryCase{"OneItem", "getitem5.", {5, 0}, 1},
        InventoryCase{"DuplicatesAllowed", "getitem5.getitem5.", {5, 5, 0}, 2},
        InventoryCase{"LostTakesOnlyTheFirst", "getitem5.getitem6.getitem7.getitem5.lostitem5.", {6, 7, 5, 0}, 3},
        InventoryCase{"LostFromTheMiddleOfTen",
                      getitems(10) + "lostitem108.", {101, 102, 103, 104, 105, 106, 107, 109, 110, 0}, 9},
        InventoryCase{"LostNotHeldChangesNothing", "getitem5.getitem6.lostitem9.", {5, 6, 0}, 2},
        InventoryCase{"LostLastSlotOfAFullInventory", getitems(50) + "lostitem150.", {101, 102}, 49}),
    [](const auto& info) { return std::string(info.param.name); });

// The 51st item is dropped without an error: all fifty slots keep their items, and the script
// still reaches action mode.
TEST_F(Items, FullInventoryTakesNothingMore) {
    TForm1& f = startInAction(getitems(50) + "getitem7.");
    for (int i = 1; i <= 50; ++i) EXPECT_EQ(f.item[i], 100 + i) << "slot " << i;
    EXPECT_EQ(f.haveitem(), 50);
    // Called directly, because the return value cannot be seen through a script command: 0 means
    // nothing was stored, 1 that the item went in.
    EXPECT_EQ(f.getitem(7), 0);
    EXPECT_EQ(f.item[50], 150);
    EXPECT_TRUE(errors().empty());
}

TEST_F(Items, GetitemReportsWhetherItStored) {
    TForm1& f = startInAction();
    EXPECT_EQ(f.getitem(5), 1);
    EXPECT_EQ(f.item[1], 5);
    EXPECT_EQ(f.haveitem(), 1);
}

// ---- the list ----

struct PageCase {
    int items;
    int downs;  // clicks on the down arrow after opening
    std::string pageLabel;
    // Entry k - 1 belongs to label k, so a list shorter than eight also says which labels must be
    // hidden.
    std::vector<int> shown;  // values of the labels on that page
    bool up, down;           // arrows offered
};

class ItemPages : public Items, public ::testing::WithParamInterface<PageCase> {};

TEST_P(ItemPages, LabelsPageAndArrows) {
    const auto& c = GetParam();
    TForm1& f = startInAction(getitems(c.items));
    key('I');
    ASSERT_EQ(u8(f.nowcommand), "item");
    EXPECT_EQ(u8(f.pastcommand), "item");
    for (int i = 0; i < c.downs; ++i) clickOn(*f.Itemcursor_down);
    EXPECT_EQ(u8(f.Select_label->caption()), c.pageLabel);
    EXPECT_TRUE(f.Select_label->visible());
    // All eight labels are checked, not just the used ones, so an entry left over from a fuller
    // page would be noticed. With 9 items, one click on the down arrow must leave Select1 alone
    // visible.
    for (int k = 1; k <= 8; ++k) {
        const bool used = k <= static_cast<int>(c.shown.size());
        tk::Label& l = label("Select" + std::to_string(k));
        EXPECT_EQ(l.visible(), used) << "label " << k;
        if (!used) continue;
        // select[k] holds the item's number, not its slot, and counts from 1 like the labels.
        EXPECT_EQ(f.select[k], c.shown[static_cast<std::size_t>(k - 1)]) << "label " << k;
        // The number is the label's place on the page, so it starts again at 1 on each page: item
        // 149 on the last page of 50 is shown as 1. Nothing follows the full stop because these
        // items have no name in the table.
        EXPECT_EQ(u8(l.caption()), "　" + std::to_string(k) + ".") << "label " << k;
        // Two columns in the top right corner of the scene.
        EXPECT_EQ(l.left(), k % 2 == 1 ? 324 : 492);
        // The left column ends at 324 + 160 = 484, which leaves 8 pixels before the right one at
        // 492.
        EXPECT_EQ(l.width(), 160);
        // The bottom row too stands wholly inside the scene.
        EXPECT_LE(l.top() + l.height(), f.Bg->top() + f.Bg->height()) << "label " << k;
        // Label k - 2 is the one directly above in the same column; the first two labels have none
        // above them.
        if (k > 2) {
            EXPECT_GE(l.top(), label("Select" + std::to_string(k - 2)).top() + l.height()) << "label " << k;
        }
    }
    EXPECT_EQ(f.Itemcursor_up->visible(), c.up);
    EXPECT_EQ(f.Itemcursor_up->enabled(), c.up);
    EXPECT_EQ(f.Itemcursor_down->visible(), c.down);
    EXPECT_EQ(f.Itemcursor_down->enabled(), c.down);
    EXPECT_TRUE(errors().empty());
}

// Both ends are included, and the result is empty when from is greater than to.
std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

// A page holds eight entries, so the page count is the number of items divided by 8, rounded up:
// 50 items fill six pages and leave two for a seventh. After 3 clicks the page starts at slot 3 *
// 8 + 1 = 25, which holds item 125.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemPages,
    ::testing::Values(PageCase{7, 0, "持ち物　1/1", range(101, 107), false, false},
                      PageCase{8, 0, "持ち物　1/1", range(101, 108), false, false},
                      PageCase{9, 0, "持ち物　1/2", range(101, 108), false, true},
                      PageCase{9, 1, "持ち物　2/2", {109}, true, false},
                      PageCase{50, 0, "持ち物　1/7", range(101, 108), false, true},
                      PageCase{50, 3, "持ち物　4/7", range(125, 132), true, true},
                      PageCase{50, 6, "持ち物　7/7", {149, 150}, true, false}),
    [](const auto& info) {
        // Test names must be unique within the suite. The item counts 9 and 50 occur more than
        // once, so the number of clicks is part of the name.
        return std::to_string(info.param.items) + "ItemsAfter" + std::to_string(info.param.downs) + "Downs";
    });

TEST_F(Items, ArrowKeysPageOnlyWhenTheArrowIsOffered) {
    TForm1& f = startInAction(getitems(9));
    key('I');
    key(tk::key::Up);  // no page before the first
    EXPECT_EQ(f.showitempage, 1);
    EXPECT_EQ(u8(f.Select_label->caption()), "持ち物　1/2");
    key(tk::key::Down);
    // showitempage is the slot of the page's first entry, not the page number: the second page
    // starts at slot 9.
    EXPECT_EQ(f.showitempage, 9);
    EXPECT_EQ(u8(f.Select_label->caption()), "持ち物　2/2");
    key(tk::key::Down);  // no page after the last
    EXPECT_EQ(f.showitempage, 9);
    key(tk::key::Up);
    EXPECT_EQ(f.showitempage, 1);
    EXPECT_EQ(f.select[1], 101);
    // Closed, the list's arrows are gone and the keys do nothing.
    key('I');
    key(tk::key::Down);
    EXPECT_EQ(u8(f.nowcommand), "");
    EXPECT_FALSE(f.Select_label->visible());
}

TEST_F(Items, ArrowTurnsColourUnderThePointer) {
    TForm1& f = startInAction(getitems(9));
    key('I');
    tk::Label& down = *f.Itemcursor_down;
    app().mouseMove(down.left() + 3, down.top() + 3);
    app().pump();
    EXPECT_EQ(down.fontColor(), tk::rgb(229, 207, 139));
    app().mouseMove(600, 20);
    app().pump();
    EXPECT_EQ(down.fontColor(), tk::clWhite);
}

TEST_F(Items, EmptyInventorySaysSo) {
    TForm1& f = startInAction();
    key('I');
    EXPECT_EQ(meswin(), "何も持っていない。");
    // No list mode is entered, so there is no list to close.
    EXPECT_EQ(u8(f.nowcommand), "");
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_FALSE(label("Select1").visible());
}

TEST_F(Items, IOrEscClosesTheList) {
    // Both elements must have one type for the loop's list to be deduced, hence the cast of 'I'.
    // Each round starts the game anew.
    for (int closer : {int('I'), tk::key::Escape}) {
        TForm1& f = startInAction(getitems(3));
        key('I');
        ASSERT_TRUE(label("Select1").visible());
        key(closer);
        EXPECT_EQ(u8(f.nowcommand), "") << closer;
        EXPECT_EQ(u8(f.pastcommand), "") << closer;
        EXPECT_EQ(u8(f.bamen), "koudou") << "Esc closes the list, not opening the menu";
        EXPECT_FALSE(f.menumode);
        for (int k = 1; k <= 8; ++k) EXPECT_FALSE(label("Select" + std::to_string(k)).visible());
        EXPECT_FALSE(f.Select_label->visible());
    }
}

// ---- item use ----

TEST_F(Items, ChoosingAnEntryTakesItInHandUntilPutAway) {
    TForm1& f = startInAction(getitems(4));
    key('I');
    clickOn(label("Select3"));
    EXPECT_EQ(f.equipitem, 103);
    EXPECT_EQ(f.useitem, 103);
    EXPECT_EQ(u8(f.bamen), "itemuse");
    EXPECT_EQ(u8(f.nowcommand), "");
    // Item 103 is not in the item table, so its name and description are both empty here.
    EXPECT_EQ(meswin(), "を使う。\r\n\r\n　…");
    EXPECT_FALSE(label("Select1").visible());
    // The two buttons that work, side by side and both numbered.
    for (int n : {1, 4}) {
        EXPECT_TRUE(label("Com" + std::to_string(n)).visible()) << n;
        EXPECT_TRUE(image("Comf" + std::to_string(n)).visible()) << n;
    }
    EXPECT_FALSE(label("Com2").visible());
    EXPECT_FALSE(label("Com3").visible());
    // At the character's feet, as the four commands stand.
    EXPECT_EQ(label("Com1").left(), f.actor_x - 66);
    EXPECT_EQ(label("Com4").left(), label("Com1").left() + 86);
    // The buttons hang 4 pixels below the lower edge of the player's picture, so their place
    // follows its height.
    for (const char* button : {"Com1", "Com4", "Comf1", "Comf4"})
        EXPECT_EQ(f.findControl(button)->top(), f.actor->top() + f.actor->height() + 4) << button;
    EXPECT_EQ(u8(label("Com1").caption()), "1:使う");
    EXPECT_EQ(u8(label("Com4").caption()), "4:やめる");
    ASSERT_NE(f.Backimg->picture(), nullptr);
    EXPECT_EQ(f.Backimg->picture()->width(), 660);

    // With nothing in reach, "1:使う" does nothing; "4:やめる" puts the item away.
    clickOn(label("Com1"));
    EXPECT_EQ(u8(f.bamen), "itemuse");
    clickOn(label("Com4"));
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(f.equipitem, 0);
    EXPECT_EQ(u8(f.pastcommand), "");
    EXPECT_EQ(meswin(), "さて、どうしようか。");
    // Item use borrows the action buttons, so leaving it has to put their own captions back.
    EXPECT_EQ(u8(label("Com4").caption()), "4:たたく");
    EXPECT_TRUE(errors().empty());
}

TEST_F(Items, FifthEntryByKey) {
    TForm1& f = startInAction(getitems(6));
    // In action mode the numbered buttons end at 4, so 5 has a meaning only while the list is
    // open.
    digit('5');  // no list: nothing
    EXPECT_EQ(u8(f.bamen), "koudou");
    key('I');
    digit('5');
    EXPECT_EQ(f.equipitem, 105);
    EXPECT_EQ(u8(f.bamen), "itemuse");
}

TEST_F(Items, MissingUseBackdropStillEntersItemUse) {
    TForm1& f = startInAction(getitems(2));
    const tk::PicturePtr before = f.Backimg->picturePtr();
    // Removed only after the game has started, so the single error counted below comes from
    // entering item use.
    std::filesystem::remove("files/back.jpg");
    key('I');
    clickOn(label("Select1"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors().front().find("back.jpg"), std::string::npos) << errors().front();
    // The same picture object must still be there: a failed load leaves the old backdrop standing
    // instead of clearing it.
    EXPECT_EQ(f.Backimg->picturePtr(), before);
    EXPECT_EQ(u8(f.bamen), "itemuse");
    EXPECT_EQ(f.equipitem, 101);
    clickOn(label("Com4"));
    EXPECT_EQ(u8(f.bamen), "koudou");
}

}  // namespace
}  // namespace qmtest
