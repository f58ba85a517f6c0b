// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "midi/Events.h"

namespace {

// Appends events at the given ticks; the list owns them.
void AddEventsAt(TMidiEventItems& list, std::initializer_list<int> Ticks)
{
    // The ticks need not ascend: events are appended as given, which the sort test relies on.
    for (int t : Ticks) {
        auto* e = new TMidiEventItemStanderd;
        e->FDelta = t;
        list.Add(e);
    }
}

}  // namespace

TEST(EventLists, DeltaOfIsTheEventInForceJustBefore)
{
    TMidiEventItems tempos;
    for (int t : {0, 960}) {
        auto* e = new TMidiEventItemTempo;
        e->FDelta = t;
        tempos.Add(e);
    }
    // Nothing lies before tick 0, so the first event is given instead of null. Further on,
    // "before" is strict: 960 still finds the tempo at 0, and 961 is the first tick to find the
    // one at 960.
    EXPECT_EQ(tempos.DeltaOf(0), tempos[0]);
    EXPECT_EQ(tempos.DeltaOf(960), tempos[0]);
    EXPECT_EQ(tempos.DeltaOf(961), tempos[1]);
    EXPECT_EQ(tempos.DeltaOf(5000), tempos[1]);
    EXPECT_EQ(TMidiEventExclusiveItems().DeltaOf(10), nullptr);
}

TEST(EventLists, DeltaOfZeroNeedsAnEventOnBothSides)
{
    TMidiEventItems lyrics;
    for (int t : {480, 960}) {
        auto* e = new TMidiEventItemLyric;
        e->FDelta = t;
        lyrics.Add(e);
    }
    // An event exactly at the tick counts as lying after it, not before. So 480 has nothing before
    // it, 960 lies between the two lyrics, and 961 has nothing after it.
    EXPECT_EQ(lyrics.DeltaOfZero(480), nullptr);
    EXPECT_EQ(lyrics.DeltaOfZero(481), lyrics[0]);
    EXPECT_EQ(lyrics.DeltaOfZero(960), lyrics[0]);
    EXPECT_EQ(lyrics.DeltaOfZero(961), nullptr);
    EXPECT_EQ(TMidiEventExclusiveItems().DeltaOfZero(10), nullptr);
}

TEST(EventLists, InsertDeltaGoesBeforeTheFirstAtOrAfter)
{
    TMidiEventItems owner;
    AddEventsAt(owner, {0, 100, 100, 200});
    TMidiEventExclusiveItems view;
    for (int i = 0; i < owner.Count(); ++i)
        view.Add(owner[i]);
    // These two stand on the stack and the others belong to owner, so the view must not delete
    // what it lists.
    TMidiEventItemStanderd a, b;
    a.FDelta = 100;
    b.FDelta = 300;
    view.InsertDelta(100, &a);
    view.InsertDelta(300, &b);
    // a goes in front of the first of the two events at 100, giving 0, a, 100, 100, 200. Nothing
    // stands at or after 300, so b is appended at index 5.
    EXPECT_EQ(view.IndexOf(&a), 1);
    EXPECT_EQ(view.IndexOf(&b), 5);
}

TEST(EventLists, SortKeepsTheReadingOrderWithinATick)
{
    // Two tracks read one after the other, then the beat grid.
    TMidiEventItems list;
    AddEventsAt(list, {0, 10, 10, 30, 5, 10, 20, 0, 10, 20, 30});
    std::vector<TMidiEventItemStanderd*> before(list.begin(), list.end());
    list.Sort();
    // Positions in the list as added: tick 0 was at 0 and 7, tick 5 at 4, tick 10 at 1, 2, 5 and
    // 8, tick 20 at 6 and 9, tick 30 at 3 and 10. An unstable sort could swap positions within a
    // tick.
    const std::vector<int> expected = {0, 7, 4, 1, 2, 5, 8, 6, 9, 3, 10};
    ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list[i], before[static_cast<size_t>(expected[static_cast<size_t>(i)])]) << i;
        // Sorting does not renumber: FIndex still tells where the event was added.
        EXPECT_EQ(list[i]->FIndex, expected[static_cast<size_t>(i)]) << i;
    }
}

TEST(EventLists, WaitPatterns)
{
    TMidiWaitItems waits;
    waits.Add("F041104212", emGSReset, 100);
    waits.Add("f04x1042", emLcdStr, 5);  // stops at the pair that is not hexadecimal
    waits.Add("f0411", emLcdDot, 1);      // the odd last digit is ignored
    ASSERT_EQ(waits.Count(), 3);
    EXPECT_EQ(waits[0]->Msgs().Count(), 5);
    EXPECT_EQ(waits[0]->Mode(), emGSReset);
    // The byte F0 read before the bad pair is kept, but the wait and the mode passed to Add are
    // dropped.
    EXPECT_EQ(waits[1]->Msgs().Count(), 1);
    EXPECT_EQ(waits[1]->Wait(), 0);
    EXPECT_EQ(waits[1]->Mode(), emNon);
    EXPECT_EQ(waits[2]->Msgs().Count(), 2);
    EXPECT_EQ(waits[2]->Msgs()[1], 0x41);

    // Every match in order: the later one wins; a longer pattern never matches a shorter message.
    TMidiEventItemLong item;
    for (int b : {0xF0, 0x41, 0x10, 0x42})
        item.FList.Add(b);
    // The item is F0 41 10 42. The first pattern has five bytes and cannot match; the second, F0
    // alone, matches and sets emNon; the third, F0 41, matches last and leaves its mode and its
    // wait of 1.
    waits.MatchWaits(item);
    EXPECT_EQ(item.FMode, emLcdDot);
    EXPECT_EQ(item.FWait, 1);
}
