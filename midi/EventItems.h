// SPDX-License-Identifier: MIT
// Lists of events: views that refer to events owned elsewhere, with lookups
// by tick, and the owning list of the song that creates events as it reads.
#pragma once

#include "MidiExport.h"

#include <new>
#include <utility>
#include <vector>

#include "BigBlocks.h"
#include "EventArena.h"
#include "EventItem.h"

class TMidiEventItemTrack;
class TMidiPlayV;

// The references a list holds; a song's lists are large arrays.
using TMidiEventList = std::vector<TMidiEventItemStanderd*, TBigBlockAllocator<TMidiEventItemStanderd*>>;

// A list of event references; owns none of them.
class QM_MIDI_API TMidiEventExclusiveItems {
public:
    TMidiEventExclusiveItems() = default;
    TMidiEventExclusiveItems(const TMidiEventExclusiveItems&) = delete;
    TMidiEventExclusiveItems& operator=(const TMidiEventExclusiveItems&) = delete;
    virtual ~TMidiEventExclusiveItems() = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    // Indexed read; throws std::out_of_range outside the list.
    TMidiEventItemStanderd* Items(int i) const;
    TMidiEventItemStanderd* operator[](int i) const { return Items(i); }
    int Add(TMidiEventItemStanderd* Item);
    void Insert(int i, TMidiEventItemStanderd* Item);
    // Removes the reference at i (the event itself stays).
    virtual void Delete(int i);
    virtual void Clear() { FItems.clear(); }
    int IndexOf(const TMidiEventItemStanderd* Item) const;

    // Inserts Item before the first event at or after aDelta, else appends.
    void InsertDelta(int aDelta, TMidiEventItemStanderd* Item);
    // Orders the list by tick; events of the same tick keep their order.
    void SortByDelta();
    // Moves Item, which is in this tick-ordered list, before the other events
    // of its tick.
    void MoveToTickStart(TMidiEventItemStanderd* Item);
    // The event in force just before aDelta: the last one before it, or the
    // first event when none lies before it; nullptr for an empty list.
    TMidiEventItemStanderd* DeltaOf(int aDelta) const;
    // The last event before aDelta, provided some event lies at or after it;
    // otherwise nullptr.
    TMidiEventItemStanderd* DeltaOfZero(int aDelta) const;

    // Gives back spare capacity once the list is complete (more than an eighth).
    void Pack()
    {
        if (FItems.capacity() - FItems.size() > FItems.size() / 8)
            FItems.shrink_to_fit();
    }
    void Reserve(int n);
    int Capacity() const { return static_cast<int>(FItems.capacity()); }
    // Bytes held by the list's slots (capacity, not count).
    size_t SlotBytes() const { return FItems.capacity() * sizeof(TMidiEventItemStanderd*); }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }
    // The references themselves, in order.
    TMidiEventItemStanderd* const* Data() const { return FItems.data(); }
    // Exchanges the references with Items (the same events in another
    // order, or another list's).
    void Swap(TMidiEventList& Items) { FItems.swap(Items); }

protected:
    // Index of the first event whose tick is at least aDelta (Count() if none).
    int LowerBound(int aDelta) const;

    TMidiEventList FItems;
};

// The song's list of events; owns them.
class QM_MIDI_API TMidiEventItems : public TMidiEventExclusiveItems {
public:
    explicit TMidiEventItems(TMidiPlayV* aOwner = nullptr) : FOwner(aOwner), FArena(this) {}
    ~TMidiEventItems() override;

    // Reads one event at the stream's position (after its status byte, or at
    // its first data byte under running status) and appends it. True when the
    // event ends the track.
    bool AddStatus(TMidiFileStream& stm, int aTrack, int aIndex, int aStatus, int aDelta);
    // As AddStatus, but the event is only made (in the arena), not listed;
    // Ends tells whether it ends the track.
    TMidiEventItemStanderd* MakeStatus(TMidiFileStream& stm, int aTrack, int aIndex, int aStatus, int aDelta,
                                       bool& Ends);
    // Orders the events by tick; events of the same tick keep their order.
    void Sort();
    void Delete(int i) override;
    void Clear() override;

    // A new event of class T made in the list's arena (not yet in the list).
    template <class T>
    T* NewItem()
    {
        static_assert(sizeof(T) <= TMidiEventArena::LargestObject && sizeof(T) <= 127 * 8);
        T* item = new (FArena.Allocate(sizeof(T))) T();
        item->FPoolUnits = static_cast<uint8_t>((sizeof(T) + 7) / 8);
        return item;
    }
    // Bytes the list's arena holds.
    size_t ArenaBytes() const { return FArena.Reserved(); }
    // Where the arena will make the next event.
    TMidiEventArena::TMark ArenaMark() const { return FArena.Mark(); }
    // The events the arena made from one mark to a later one and that still
    // live, in the order they were made.
    TMidiEventArena::TCursor Made(TMidiEventArena::TMark From, TMidiEventArena::TMark To) const
    {
        return TMidiEventArena::TCursor(FArena, From, To);
    }

    TMidiPlayV* FOwner;

private:
    // Destroys an event; frees it unless it lives in the arena.
    void Dispose(TMidiEventItemStanderd* Item);

    TMidiEventArena FArena;
};

// The song's tracks; owns them.
class QM_MIDI_API TMidiEventItemTracks : public TMidiEventItems {
public:
    using TMidiEventItems::TMidiEventItems;
    TMidiEventItemTrack* Items(int i) const;
    TMidiEventItemTrack* operator[](int i) const { return Items(i); }
    // Lists every track's channel messages from the song's Events, in their
    // order (file order within a track).
    void ListItems(const TMidiEventExclusiveItems& Events) const;
};
