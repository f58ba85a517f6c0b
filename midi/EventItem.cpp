// SPDX-License-Identifier: MIT
#include "midi/EventItem.h"

#include "midi/EventItems.h"

// FSeekNotOut and FPoolUnits are left out. FPoolUnits tells where this object's own memory lies,
// so copying it from a pooled event would make a heap event look pooled.
void TMidiEventItemStanderd::Assign(const TMidiEventItemStanderd& Source)
{
    FIndex = Source.FIndex;
    FDelta = Source.FDelta;
    FMs = Source.FMs;
    FTrack = Source.FTrack;
    FMode = Source.FMode;
    FWait = Source.FWait;
}

bool TMidiEventItemStanderd::SetData(TMidiFileStream&, int, int aTrack)
{
    FTrack = static_cast<uint16_t>(aTrack);
    return false;
}

TMidiEventItems* TMidiEventItemStanderd::Owner() const
{
    // An event made on its own has no chunk header below it, so TagOf would read unrelated memory.
    if (!Pooled())
        return nullptr;
    return static_cast<TMidiEventItems*>(const_cast<void*>(TMidiEventArena::TagOf(this)));
}

TMidiPlayV* TMidiEventItemStanderd::Player() const
{
    const TMidiEventItems* owner = Owner();
    return owner != nullptr ? owner->FOwner : nullptr;
}

std::string MidiHexByte(int b)
{
    static const char digits[] = "0123456789ABCDEF";
    // Only the low eight bits count: -1 gives "FF".
    const unsigned v = static_cast<unsigned>(b) & 0xFF;
    return {digits[v >> 4], digits[v & 0x0F]};
}
