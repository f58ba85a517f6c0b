// SPDX-License-Identifier: MIT
#include "midi/EventTrack.h"

#include "midi/EventShort.h"
#include "midi/MidiPlayV.h"

// Fills the per-track message lists on first request; one pass over the song's events serves every
// track, and FListed makes later requests return at once.
void TMidiEventItemTrack::ListSong() const
{
    if (FListed)
        return;
    TMidiPlayV* player = Player();
    if (player == nullptr) {
        FListed = true;  // a track of no song lists what it was given
        return;
    }
    player->Tracks().ListItems(player->Events());
}

void TMidiEventItemTracks::ListItems(const TMidiEventExclusiveItems& Events) const
{
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        TMidiEventItemTrack* track = Items(i);
        track->FList.Clear();
        track->FListed = true;
    }
    // Long events, and events whose track number is past the last track, are left out.
    for (TMidiEventItemStanderd* e : Events)
        if (e->FTrack < count && dynamic_cast<const TMidiEventItemShort*>(e) != nullptr)
            Items(e->FTrack)->FList.Add(e);
}
