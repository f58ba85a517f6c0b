// SPDX-License-Identifier: MIT
// Item use: with an item in hand, button 1 ("1:使う", or the key 1) applies it to what
// stands in reach, and the object script's "page_item=" page answers.
#include "tests/game/MenuFixture.h"

namespace qmtest {
namespace {

class ItemUseAction : public MenuFixture {
protected:
    // ppl1 of place 1 (the man, centre 343 + 19 = 362) is in reach from actor_x 317 facing right.
    void SetUp() override {
        MenuFixture::SetUp();
        writeScript("ppl1_1", {"// the man", "", "/com1", "見た。", "end", "", "/com2", "話した。", "end", "",
                               "/com3", "手をのばした。", "end", "", "page_item=102", "balloon1受け取ってくれた。lostitem102.",
                               "end", "", "/com4", "たたいた。", "end"});
    }
};

TEST_F(ItemUseAction, ButtonOneUsesTheItemOnWhatIsInReach) {
    TForm1& f = startInAction(getitems(2), 317);
    key('I');
    clickOn(label("Select2"));
    ASSERT_EQ(u8(f.bamen), "itemuse");
    EXPECT_EQ(u8(label("Com1").caption()), "1:使う");
    ASSERT_NE(f.actor->picture(), nullptr) << "the player stays in view";
    EXPECT_EQ(f.actor->left(), 317);

    clickOn(label("Com1"));
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(f.equipitem, 0);
    EXPECT_EQ(u8(label("act_caption1").caption()), "　受け取ってくれた。　");
    EXPECT_EQ(f.item[1], 101);
    EXPECT_EQ(f.item[2], 0);
    EXPECT_EQ(u8(f.pastcommand), "");
    EXPECT_TRUE(errors().empty());
}

TEST_F(ItemUseAction, KeysOneAndFourWorkInItemUse) {
    TForm1& f = startInAction(getitems(2), 317);
    key('I');
    clickOn(label("Select1"));  // item 101: the script has no page for it
    ASSERT_EQ(u8(f.bamen), "itemuse");
    press('1', u'1');
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(u8(label("act_caption1").caption()), "　手をのばした。　");

    tick(10);
    key('I');
    clickOn(label("Select1"));
    ASSERT_EQ(u8(f.bamen), "itemuse");
    press('4', u'4');
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(f.equipitem, 0);
}

TEST_F(ItemUseAction, NothingInReachKeepsTheItemInHand) {
    TForm1& f = startInAction(getitems(1), 500);
    key('I');
    clickOn(label("Select1"));
    clickOn(label("Com1"));
    EXPECT_EQ(u8(f.bamen), "itemuse");
    EXPECT_EQ(f.equipitem, 101);
    key(tk::key::Escape);
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(f.equipitem, 0);
}

}  // namespace
}  // namespace qmtest
