// SPDX-License-Identifier: MIT
#include "midi/ListIntItems.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Checks that TListIntItems closes the gap on delete, copies items on assign and throws for
// indices outside the list.
TEST(ListIntItems, AddDeleteAssign)
{
    TListIntItems list;
    EXPECT_EQ(list.Add(5), 0);
    EXPECT_EQ(list.Add(-7), 1);
    list.Add(9);
    list.Delete(1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], 5);
    EXPECT_EQ(list.Items(1).Value(), 9);

    TListIntItems copy;
    copy.Add(100);
    copy.Assign(list);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy[1], 9);
    copy.Add(1);
    EXPECT_EQ(list.Count(), 2);  // the copy is independent

    // Self-assignment must keep all three items; clearing the target before copying would lose
    // them.
    copy.Assign(copy);
    EXPECT_EQ(copy.Count(), 3);
    copy.Clear();
    EXPECT_EQ(copy.Count(), 0);
}

TEST(ListIntItems, IndexOutsideTheListIsAnError)
{
    TListIntItems list;
    list.Add(1);
    // With one item, index 1 is already past the end.
    EXPECT_THROW(list[1], std::out_of_range);
    EXPECT_THROW(list[-1], std::out_of_range);
    EXPECT_THROW(list.Delete(3), std::out_of_range);
}
