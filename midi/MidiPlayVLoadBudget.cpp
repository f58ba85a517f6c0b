// SPDX-License-Identifier: MIT
// What a load holds, counted against the memory its file's size allows.
#include <cstdint>
#include <string>

#include "midi/Events.h"
#include "midi/LoadBudget.h"
#include "midi/MidiPlayV.h"

namespace {

// Bytes malloc takes for a block of n bytes (its header, rounded to 16).
constexpr size_t HeapBlock(size_t n)
{
    return (n + 8 + 15) & ~size_t{15};
}

constexpr size_t InArena(size_t n)
{
    return (n + 7) & ~size_t{7};
}

// Bytes a long event holds outside its own object: its byte list, the text
// made of it and the dots of a display, as the allocator hands them out.
size_t HeldOutside(const TMidiEventItemLong& Item)
{
    const size_t bytes = static_cast<size_t>(Item.FList.Count());
    size_t held = HeapBlock(bytes * sizeof(int32_t));
    switch (Item.FMode) {
    case emTrackName:
    case emLyric:
    case emMarker:
    case emLcdStr: held += HeapBlock(2 * bytes); break;  // at most two UTF-8 bytes a byte
    case emLcdDot: held += HeapBlock(256 * sizeof(int32_t)); break;
    default: break;
    }
    return held;
}

}  // namespace

void TMidiPlayV::TakeLongEvent(const TMidiEventItemLong& Item)
{
    FBudget.Take(HeldOutside(Item));
    if (!FBudget.Allows(FEvents->ArenaBytes() + FEvents->SlotBytes(), 0))
        throw EMidiLoadBudget("the song needs more memory than a file of its size may take (more than " +
                              std::to_string(FBudget.Limit() >> 20) + " MB)");
}

size_t TMidiPlayV::SongBytes() const
{
    size_t bytes = FEvents->ArenaBytes() + FEvents->SlotBytes() + FVibrants->SlotBytes() + FTempos->SlotBytes() +
                   FRhythms->SlotBytes() + FLyrics->SlotBytes() + FMarkers->SlotBytes() + FTracks->SlotBytes();
    for (TMidiEventItemStanderd* track : *FTracks)
        bytes += HeapBlock(sizeof(TMidiEventItemTrack)) + static_cast<TMidiEventItemTrack*>(track)->FList.SlotBytes();
    return bytes;
}

size_t TMidiPlayV::GridBytes(int64_t Beats) const
{
    // Each beat position: its object and its slot in the grid; then the
    // song's list of every event and beat position, made by the merge.
    const size_t beats = static_cast<size_t>(Beats);
    const size_t events = static_cast<size_t>(FReadCount);
    const size_t slot = sizeof(TMidiEventItemStanderd*);
    return beats * (InArena(sizeof(TMidiEventItemVibrant)) + slot) + (events + beats) * slot;
}
