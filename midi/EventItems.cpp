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

std::unique_ptr<TMidiEventItemShort> NewShort(TMidiEventMode Mode)
{
    switch (Mode) {
    case emNoteOn: return std::make_unique<TMidiEventItemNoteOn>();
    case emNoteOff: return std::make_unique<TMidiEventItemNoteOff>();
    case emCtrlChange: return std::make_unique<TMidiEventItemCtrlChange>();
    case emProgChange: return std::make_unique<TMidiEventItemProgramChange>();
    case emPWheelChange: return std::make_unique<TMidiEventItemPitchBend>();
    default: return std::make_unique<TMidiEventItemShort>();
    }
}

std::unique_ptr<TMidiEventItemLong> NewLong(TMidiEventMode Mode)
{
    switch (Mode) {
    case emGMReset: return std::make_unique<TMidiEventItemGMReset>();
    case emGSReset: return std::make_unique<TMidiEventItemGSReset>();
    case emTempo: return std::make_unique<TMidiEventItemTempo>();
    case emTrackName: return std::make_unique<TMidiEventItemTrackName>();
    case emLyric: return std::make_unique<TMidiEventItemLyric>();
    case emMarker: return std::make_unique<TMidiEventItemMarker>();
    case emRhythm: return std::make_unique<TMidiEventItemRhythm>();
    case emPortNo: return std::make_unique<TMidiEventItemPort>();
    case emLcdDot: return std::make_unique<TMidiEventItemLcdDot>();
    case emLcdStr: return std::make_unique<TMidiEventItemLcdStr>();
    default: return std::make_unique<TMidiEventItemLong>();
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

void TMidiEventItems::Delete(int i)
{
    if (i < 0 || i >= Count())
        IndexError(i);
    delete FItems[static_cast<size_t>(i)];
    FItems.erase(FItems.begin() + i);
}

void TMidiEventItems::Clear()
{
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        delete *it;
    FItems.clear();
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
        std::unique_ptr<TMidiEventItemShort> item = NewShort(tmp.FMode);
        item->Assign(tmp);
        item->DataConvert();
        TMidiEventItemShort* raw = item.get();
        FItems.push_back(item.release());
        if (FOwner != nullptr && aTrack >= 0 && aTrack < FOwner->Tracks().Count())
            FOwner->Tracks().Items(aTrack)->Items().Add(raw);
    } else {
        TMidiEventItemLong tmp;
        ends = tmp.SetData(stm, aStatus, aTrack);
        if (FOwner != nullptr)
            FOwner->Waits().MatchWaits(tmp);
        tmp.FOwner = this;
        tmp.FIndex = aIndex;
        tmp.FDelta = aDelta;
        tmp.FTrack = aTrack;
        std::unique_ptr<TMidiEventItemLong> item = NewLong(tmp.FMode);
        item->TakeFrom(tmp);
        item->DataConvert();
        FItems.push_back(item.release());
    }
    return ends;
}

void TMidiEventItems::Sort()
{
    const size_t n = FItems.size();
    // Key: tick in the high half, reading position in the low half, so that
    // equal keys never occur and events of one tick keep their order.
    std::vector<std::pair<int64_t, TMidiEventItemStanderd*>> keyed(n);
    for (size_t i = 0; i < n; ++i) {
        TMidiEventItemStanderd* e = FItems[i];
        e->FIndex = static_cast<int>(i);
        keyed[i] = {static_cast<int64_t>(e->FDelta) * (int64_t{1} << 32) + static_cast<int64_t>(i), e};
    }
    // The list is mostly a few ascending runs (one per track, then the beat
    // grid): merge neighbouring runs until one is left.
    std::vector<size_t> runs{0};
    for (size_t i = 1; i < n; ++i)
        if (keyed[i].first < keyed[i - 1].first)
            runs.push_back(i);
    runs.push_back(n);
    const auto less = [](const auto& a, const auto& b) { return a.first < b.first; };
    while (runs.size() > 2) {
        std::vector<size_t> merged{0};
        for (size_t r = 0; r + 2 < runs.size(); r += 2) {
            std::inplace_merge(keyed.begin() + static_cast<ptrdiff_t>(runs[r]),
                               keyed.begin() + static_cast<ptrdiff_t>(runs[r + 1]),
                               keyed.begin() + static_cast<ptrdiff_t>(runs[r + 2]), less);
            merged.push_back(runs[r + 2]);
        }
        if (merged.back() != n)
            merged.push_back(n);
        runs.swap(merged);
    }
    for (size_t i = 0; i < n; ++i)
        FItems[i] = keyed[i].second;
}

// ---- TMidiEventItemTracks

TMidiEventItemTrack* TMidiEventItemTracks::Items(int i) const
{
    return static_cast<TMidiEventItemTrack*>(TMidiEventExclusiveItems::Items(i));
}
