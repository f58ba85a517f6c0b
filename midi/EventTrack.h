// One track chunk of the song: its name, its channel messages in file order,
// its output port and its karaoke channel.
#pragma once

#include <atomic>

#include "midi/EventItem.h"
#include "midi/EventItems.h"

class TMidiEventItemTrackName;

class TMidiEventItemTrack : public TMidiEventItemStanderd {
public:
    TMidiEventItemTrackName* Name() const { return FName; }
    TMidiEventExclusiveItems& Items() { return FList; }
    const TMidiEventExclusiveItems& Items() const { return FList; }
    // A muted track plays no note-on.
    bool Mute() const { return FMute.load(std::memory_order_relaxed); }
    void SetMute(bool Value) { FMute.store(Value, std::memory_order_relaxed); }

    TMidiEventItemTrackName* FName = nullptr;  // owned by the event list
    TMidiEventExclusiveItems FList;            // refers to events, owns none
    int FPort = 0;
    int FChannel = 0;
    bool FKaraokeInfo = false;
    std::atomic<bool> FMute{false};
};
