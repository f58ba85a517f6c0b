#include "midi/EventItem.h"

#include "midi/EventItems.h"

void TMidiEventItemStanderd::Assign(const TMidiEventItemStanderd& Source)
{
    FOwner = Source.FOwner;
    FIndex = Source.FIndex;
    FDelta = Source.FDelta;
    FMs = Source.FMs;
    FTrack = Source.FTrack;
    FMode = Source.FMode;
    FWait = Source.FWait;
}

bool TMidiEventItemStanderd::SetData(TMidiFileStream&, int, int aTrack)
{
    FTrack = aTrack;
    return false;
}

TMidiPlayV* TMidiEventItemStanderd::Player() const
{
    return FOwner != nullptr ? FOwner->FOwner : nullptr;
}

std::string MidiHexByte(int b)
{
    static const char digits[] = "0123456789ABCDEF";
    const unsigned v = static_cast<unsigned>(b) & 0xFF;
    return {digits[v >> 4], digits[v & 0x0F]};
}
