// SPDX-License-Identifier: MIT
// One track chunk of the song: its name, its channel messages in file order,
// its output port and its karaoke channel.
#pragma once

#include "MidiExport.h"

#include <atomic>

#include "EventItem.h"
#include "EventItems.h"

class TMidiEventItemTrackName;

class QM_MIDI_API TMidiEventItemTrack : public TMidiEventItemStanderd {
public:
    TMidiEventItemTrackName* Name() const { return FName; }
    // The track's channel messages in file order. A song's tracks are listed
    // together from its events when one of them is first asked for: loading
    // does not list them, playback never needs them. Asked for on the
    // caller's thread.
    TMidiEventExclusiveItems& Items()
    {
        ListSong();
        return FList;
    }
    const TMidiEventExclusiveItems& Items() const
    {
        ListSong();
        return FList;
    }
    // A muted track plays no note-on.
    bool Mute() const { return FMute.load(std::memory_order_relaxed); }
    void SetMute(bool Value) { FMute.store(Value, std::memory_order_relaxed); }

    TMidiEventItemTrackName* FName = nullptr;  // owned by the event list
    mutable TMidiEventExclusiveItems FList;    // refers to events, owns none
    mutable bool FListed = false;
    int FPort = 0;
    int FChannel = 0;
    bool FKaraokeInfo = false;
    std::atomic<bool> FMute{false};

private:
    void ListSong() const;
};
