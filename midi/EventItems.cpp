#include "midi/EventItems.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "midi/EventLong.h"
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
    if (i < 0 || i > Count())
        IndexError(i);
    FItems.insert(FItems.begin() + i, Item);
}

void TMidiEventExclusiveItems::Delete(int i)
{
    if (i < 0 || i >= Count())
        IndexError(i);
    FItems.erase(FItems.begin() + i);
}

int TMidiEventExclusiveItems::IndexOf(const TMidiEventItemStanderd* Item) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMidiEventExclusiveItems::Reserve(int n)
{
    if (n > 0)
        FItems.reserve(static_cast<size_t>(n));
}

int TMidiEventExclusiveItems::LowerBound(int aDelta) const
{
    const auto it = std::lower_bound(FItems.begin(), FItems.end(), aDelta,
                                     [](const TMidiEventItemStanderd* e, int d) { return e->FDelta < d; });
    return static_cast<int>(it - FItems.begin());
}

void TMidiEventExclusiveItems::InsertDelta(int aDelta, TMidiEventItemStanderd* Item)
{
    Insert(LowerBound(aDelta), Item);
}

void TMidiEventExclusiveItems::SortByDelta()
{
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const TMidiEventItemStanderd* a, const TMidiEventItemStanderd* b) { return a->FDelta < b->FDelta; });
}

void TMidiEventExclusiveItems::MoveToTickStart(TMidiEventItemStanderd* Item)
{
    const auto first = FItems.begin() + LowerBound(Item->FDelta);
    const auto it = std::find(first, FItems.end(), Item);
    if (it != FItems.end())
        std::rotate(first, it, it + 1);
}

TMidiEventItemStanderd* TMidiEventExclusiveItems::DeltaOf(int aDelta) const
{
    if (FItems.empty())
        return nullptr;
    const int i = LowerBound(aDelta);
    return i == 0 ? FItems.front() : FItems[static_cast<size_t>(i - 1)];
}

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
    if (Item->FPooled)
        Item->~TMidiEventItemStanderd();
    else
        delete Item;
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
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        Dispose(*it);
    FItems.clear();
    FItems.shrink_to_fit();
    FArena.Release();
}

bool TMidiEventItems::AddStatus(TMidiFileStream& stm, int aTrack, int aIndex, int aStatus, int aDelta)
{
    bool ends;
    if (aStatus >= 0x80 && aStatus <= 0xEF) {
        TMidiEventItemShort tmp;
        ends = tmp.SetData(stm, aStatus, aTrack);
        tmp.FOwner = this;
        tmp.FIndex = aIndex;
        tmp.FDelta = aDelta;
        tmp.FTrack = aTrack;
        if (tmp.FMode == emProgChange)
            tmp.FWait = 10;  // a sound module needs a moment after a program change
        TMidiEventItemShort* item = NewShort(*this, tmp.FMode);
        try {
            item->AssignShort(tmp);
            item->DataConvert();
            FItems.push_back(item);
        } catch (...) {
            Dispose(item);
            throw;
        }
        if (FOwner != nullptr && aTrack >= 0 && aTrack < FOwner->Tracks().Count())
            FOwner->Tracks().Items(aTrack)->Items().Add(item);
    } else {
        TMidiEventItemLong tmp;
        ends = tmp.SetData(stm, aStatus, aTrack);
        if (FOwner != nullptr)
            FOwner->Waits().MatchWaits(tmp);
        tmp.FOwner = this;
        tmp.FIndex = aIndex;
        tmp.FDelta = aDelta;
        tmp.FTrack = aTrack;
        TMidiEventItemLong* item = NewLong(*this, tmp.FMode);
        try {
            item->TakeFrom(tmp);
            item->DataConvert();
            FItems.push_back(item);
        } catch (...) {
            Dispose(item);
            throw;
        }
    }
    return ends;
}

void TMidiEventItems::Sort()
{
    const size_t n = FItems.size();
    if (n < 2) {
        for (size_t i = 0; i < n; ++i)
            FItems[i]->FIndex = static_cast<int>(i);
        return;
    }
    // Key: tick in the high half, reading position in the low half. Keys are
    // unique, and events of one tick keep their order. Ticks are offset by
    // 2^31 so that the key orders as an unsigned number.
    std::vector<uint64_t> keys(n);
    std::vector<size_t> runs{0};
    for (size_t i = 0; i < n; ++i) {
        TMidiEventItemStanderd* e = FItems[i];
        e->FIndex = static_cast<int>(i);
        const uint64_t tick = static_cast<uint64_t>(static_cast<int64_t>(e->FDelta) + (int64_t{1} << 31));
        keys[i] = tick << 32 | i;
        if (i > 0 && keys[i] < keys[i - 1])
            runs.push_back(i);
    }
    runs.push_back(n);
    // The list is mostly a few ascending runs (one per track, then the beat
    // grid): merge neighbouring runs, pass after pass, until one is left.
    if (runs.size() > 2) {
        std::vector<uint64_t> other(n);
        while (runs.size() > 2) {
            std::vector<size_t> merged{0};
            size_t r = 0;
            for (; r + 2 < runs.size(); r += 2) {
                std::merge(keys.begin() + static_cast<ptrdiff_t>(runs[r]), keys.begin() + static_cast<ptrdiff_t>(runs[r + 1]),
                           keys.begin() + static_cast<ptrdiff_t>(runs[r + 1]), keys.begin() + static_cast<ptrdiff_t>(runs[r + 2]),
                           other.begin() + static_cast<ptrdiff_t>(runs[r]));
                merged.push_back(runs[r + 2]);
            }
            if (r + 1 < runs.size()) {  // an odd run left over
                std::copy(keys.begin() + static_cast<ptrdiff_t>(runs[r]), keys.end(),
                          other.begin() + static_cast<ptrdiff_t>(runs[r]));
                merged.push_back(n);
            }
            keys.swap(other);
            runs.swap(merged);
        }
    }
    const std::vector<TMidiEventItemStanderd*> old(FItems);
    for (size_t i = 0; i < n; ++i)
        FItems[i] = old[keys[i] & 0xFFFFFFFFu];
}

// ---- TMidiEventItemTracks

TMidiEventItemTrack* TMidiEventItemTracks::Items(int i) const
{
    return static_cast<TMidiEventItemTrack*>(TMidiEventExclusiveItems::Items(i));
}
