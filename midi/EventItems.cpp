// SPDX-License-Identifier: MIT
#include "midi/EventItems.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "midi/EventLong.h"
#include "midi/EventMerge.h"
#include "midi/EventShort.h"
#include "midi/EventTrack.h"
#include "midi/FileStream.h"
#include "midi/MidiPlayV.h"
#include "midi/WaitItems.h"

namespace {

[[noreturn]] void IndexError(int i)
{
    throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
}

// The mode of a channel message by its status, and for a note-on by its
// velocity: a note-on of velocity 0 is a note-off.
TMidiEventMode ShortMode(int aStatus, int aVelocity)
{
    // The low four bits hold the channel and are masked off: 0x93 with velocity 0 becomes 0x90 and
    // gives emNoteOff. MakeStatus passes only 0x80 to 0xEF, so the default case stands for 0xE0.
    switch (aStatus & 0xF0) {
    case 0x80: return emNoteOff;
    case 0x90: return aVelocity == 0 ? emNoteOff : emNoteOn;
    case 0xA0: return emKeyPressure;
    case 0xB0: return emCtrlChange;
    case 0xC0: return emProgChange;
    case 0xD0: return emChangePressure;
    default: return emPWheelChange;
    }
}

TMidiEventItemShort* NewShort(TMidiEventItems& List, TMidiEventMode Mode)
{
    switch (Mode) {
    case emNoteOn: return List.NewItem<TMidiEventItemNoteOn>();
    case emNoteOff: return List.NewItem<TMidiEventItemNoteOff>();
    case emCtrlChange: return List.NewItem<TMidiEventItemCtrlChange>();
    case emProgChange: return List.NewItem<TMidiEventItemProgramChange>();
    case emPWheelChange: return List.NewItem<TMidiEventItemPitchBend>();
    default: return List.NewItem<TMidiEventItemShort>();
    }
}

TMidiEventItemLong* NewLong(TMidiEventItems& List, TMidiEventMode Mode)
{
    switch (Mode) {
    case emGMReset: return List.NewItem<TMidiEventItemGMReset>();
    case emGSReset: return List.NewItem<TMidiEventItemGSReset>();
    case emTempo: return List.NewItem<TMidiEventItemTempo>();
    case emTrackName: return List.NewItem<TMidiEventItemTrackName>();
    case emLyric: return List.NewItem<TMidiEventItemLyric>();
    case emMarker: return List.NewItem<TMidiEventItemMarker>();
    case emRhythm: return List.NewItem<TMidiEventItemRhythm>();
    case emPortNo: return List.NewItem<TMidiEventItemPort>();
    case emLcdDot: return List.NewItem<TMidiEventItemLcdDot>();
    case emLcdStr: return List.NewItem<TMidiEventItemLcdStr>();
    default: return List.NewItem<TMidiEventItemLong>();
    }
}

}  // namespace

// ---- TMidiEventExclusiveItems

TMidiEventItemStanderd* TMidiEventExclusiveItems::Items(int i) const
{
    if (i < 0 || i >= Count())
        IndexError(i);
    return FItems[static_cast<size_t>(i)];
}

int TMidiEventExclusiveItems::Add(TMidiEventItemStanderd* Item)
{
    FItems.push_back(Item);
    return Count() - 1;
}

void TMidiEventExclusiveItems::Insert(int i, TMidiEventItemStanderd* Item)
{
    // An index equal to Count() is allowed and appends.
    if (i < 0 || i > Count())
        IndexError(i);
    FItems.insert(FItems.begin() + i, Item);
}

void TMidiEventExclusiveItems::Delete(int i)
{
    if (i < 0 || i >= Count())
        IndexError(i);
    // Only the pointer is dropped here; the event lives on, unlike in TMidiEventItems::Delete.
    FItems.erase(FItems.begin() + i);
}

int TMidiEventExclusiveItems::IndexOf(const TMidiEventItemStanderd* Item) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMidiEventExclusiveItems::Reserve(int n)
{
    // A negative count cast to size_t would turn into a huge request.
    if (n > 0)
        FItems.reserve(static_cast<size_t>(n));
}

// Index of the first event at aDelta or later, or Count() when there is none. The binary search
// needs the list in ascending tick order. With ticks 0, 10, 10, 20, a tick of 10 gives 1, 11 gives
// 3 and 21 gives 4.
int TMidiEventExclusiveItems::LowerBound(int aDelta) const
{
    const auto it = std::lower_bound(FItems.begin(), FItems.end(), aDelta,
                                     [](const TMidiEventItemStanderd* e, int d) { return e->FDelta < d; });
    return static_cast<int>(it - FItems.begin());
}

// The new event goes ahead of those already at the same tick.
void TMidiEventExclusiveItems::InsertDelta(int aDelta, TMidiEventItemStanderd* Item)
{
    Insert(LowerBound(aDelta), Item);
}

void TMidiEventExclusiveItems::SortByDelta()
{
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const TMidiEventItemStanderd* a, const TMidiEventItemStanderd* b) { return a->FDelta < b->FDelta; });
}

// The rotation puts Item first among the events of its tick, and those it passes keep their order.
// An Item that is not found from there on leaves the list as it was.
void TMidiEventExclusiveItems::MoveToTickStart(TMidiEventItemStanderd* Item)
{
    const auto first = FItems.begin() + LowerBound(Item->FDelta);
    const auto it = std::find(first, FItems.end(), Item);
    if (it != FItems.end())
        std::rotate(first, it, it + 1);
}

// Gives the last event strictly before aDelta, or the first event when none is earlier. With ticks
// 0, 10, 10, 20, a tick of 10 gives the event at 0, and 15 gives the second one at 10.
TMidiEventItemStanderd* TMidiEventExclusiveItems::DeltaOf(int aDelta) const
{
    if (FItems.empty())
        return nullptr;
    const int i = LowerBound(aDelta);
    return i == 0 ? FItems.front() : FItems[static_cast<size_t>(i - 1)];
}

// Unlike DeltaOf, this gives nullptr when no event is earlier, and also when aDelta lies past the
// last event: with a last tick of 20, asking for 25 finds nothing.
TMidiEventItemStanderd* TMidiEventExclusiveItems::DeltaOfZero(int aDelta) const
{
    const int i = LowerBound(aDelta);
    if (i == 0 || i == Count())
        return nullptr;
    return FItems[static_cast<size_t>(i - 1)];
}

// ---- TMidiEventItems

TMidiEventItems::~TMidiEventItems()
{
    TMidiEventItems::Clear();
}

void TMidiEventItems::Dispose(TMidiEventItemStanderd* Item)
{
    if (Item == nullptr)
        return;
    if (Item->Pooled()) {
        // The size is read before the destructor ends the event's life; 4 units make 32 bytes.
        // Bury then writes its mark over the start of the dead object, so the order cannot change.
        const size_t size = size_t{Item->FPoolUnits} * 8;
        Item->~TMidiEventItemStanderd();
        FArena.Bury(Item, size);
    } else {
        delete Item;
    }
}

void TMidiEventItems::Delete(int i)
{
    if (i < 0 || i >= Count())
        IndexError(i);
    Dispose(FItems[static_cast<size_t>(i)]);
    FItems.erase(FItems.begin() + i);
}

void TMidiEventItems::Clear()
{
    // Every event the arena made goes, listed or not (a load that failed
    // leaves some unlisted); those made on their own go with the list.
    for (TMidiEventItemStanderd* item : FItems)
        if (!item->Pooled())
            delete item;
    // This walk comes after the loop above, which still asks listed events whether they are
    // pooled. Pop needs the size of the event just destroyed to find the next one, so it is saved
    // first.
    for (auto made = Made(FArena.Start(), FArena.Mark()); !made.Empty();) {
        auto* item = reinterpret_cast<TMidiEventItemStanderd*>(made.Front());
        const size_t size = size_t{item->FPoolUnits} * 8;
        item->~TMidiEventItemStanderd();
        made.Pop(size);
    }
    FItems.clear();
    FItems.shrink_to_fit();
    // Last, because it gives back or reuses the memory the destroyed events lay in.
    FArena.Release();
}

bool TMidiEventItems::AddStatus(TMidiFileStream& stm, int aTrack, int aIndex, int aStatus, int aDelta)
{
    bool ends = false;
    TMidiEventItemStanderd* item = MakeStatus(stm, aTrack, aIndex, aStatus, aDelta, ends);
    try {
        // Until this succeeds nothing else holds the event, so a failed push_back has to dispose
        // of it.
        FItems.push_back(item);
    } catch (...) {
        Dispose(item);
        throw;
    }
    return ends;
}

// Makes and fills one event without listing it; the caller must list it or dispose of it. Ends
// receives SetData's answer, whether the event ends the track.
TMidiEventItemStanderd* TMidiEventItems::MakeStatus(TMidiFileStream& stm, int aTrack, int aIndex, int aStatus,
                                                    int aDelta, bool& Ends)
{
    if (aStatus >= 0x80 && aStatus <= 0xEF) {
        // The class follows from the status and, for a note-on, from its
        // velocity: the event is made at once and reads its own data.
        TMidiEventItemShort* item = NewShort(*this, ShortMode(aStatus, stm.PeekByte(1)));
        try {
            Ends = item->SetData(stm, aStatus, aTrack);
            item->FIndex = aIndex;
            item->FDelta = aDelta;
            if (item->FMode == emProgChange)
                item->FWait = 10;  // a sound module needs a moment after a program change
            item->DataConvert();
        } catch (...) {
            Dispose(item);
            throw;
        }
        return item;
    }
    // Here the class is known only once the data is read, so a temporary reads it first and its
    // mode then picks the class to make.
    TMidiEventItemLong tmp;
    Ends = tmp.SetData(stm, aStatus, aTrack);
    if (FOwner != nullptr)
        FOwner->Waits().MatchWaits(tmp);
    tmp.FIndex = aIndex;
    tmp.FDelta = aDelta;
    tmp.FTrack = static_cast<uint16_t>(aTrack);
    TMidiEventItemLong* item = NewLong(*this, tmp.FMode);
    try {
        item->TakeFrom(tmp);
        // Called on the final object, so that the chosen class's own version runs.
        item->DataConvert();
    } catch (...) {
        Dispose(item);
        throw;
    }
    return item;
}

void TMidiEventItems::Sort()
{
    // The list is a few ascending runs (one per track as read): merging them,
    // earlier runs first at a tick, is the stable sort by tick.
    std::vector<TMidiEventRun> runs;
    const size_t n = FItems.size();
    TMidiEventItemStanderd* const* items = FItems.data();
    for (size_t i = 0; i < n; ++i) {
        // FIndex records the place before sorting, not the one the event ends up in.
        items[i]->FIndex = static_cast<int>(i);
        // Only a falling tick starts a new run; equal ticks stay together. Ticks 0, 5, 9, 0, 5
        // give the runs 0, 5, 9 and 0, 5, which merge into 0, 0, 5, 5, 9.
        if (i == 0 || items[i]->FDelta < items[i - 1]->FDelta) {
            if (!runs.empty())
                runs.back().Last = items + i;
            // Each run is first taken to reach the end of the list and is cut short when the next
            // one begins, so the last needs no closing step.
            runs.push_back({items + i, items + n});
        }
    }
    TMidiEventList sorted;
    sorted.reserve(n);
    MergeEventRuns(runs, [&sorted](TMidiEventItemStanderd* e) { sorted.push_back(e); });
    // The runs point into the array of FItems, so it stays untouched until the merge is done.
    FItems.swap(sorted);
}

// ---- TMidiEventItemTracks

TMidiEventItemTrack* TMidiEventItemTracks::Items(int i) const
{
    // The cast is unchecked: the list must hold only track items.
    return static_cast<TMidiEventItemTrack*>(TMidiEventExclusiveItems::Items(i));
}
