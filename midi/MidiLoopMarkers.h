// SPDX-License-Identifier: MIT
// The loop a song marks for itself, in the conventions game music uses. A
// tune that is meant to repeat says where its loop starts and ends:
//   - "loopStart" and "loopEnd" marker events (meta type 6; letter case and
//     surrounding blanks are ignored);
//   - controller 116 (loop start) and controller 117 (loop end), any channel;
//   - controller 111 (loop start; the loop ends at the end of the song).
// When a song uses more than one convention, the markers win over 116/117 and
// those over 111. The first start in tick order is taken, and the first end
// after it; a missing start is the song's start, a missing end its end.
#pragma once

#include "MidiExport.h"

#include <string>

#include "EventShort.h"

class TMidiEventExclusiveItems;

struct QM_MIDI_API TMidiLoopMarkers {
    // The song marks a loop; every other field is meaningful only then.
    bool Found = false;
    // Playback goes back to StartTick when it reaches EndTick; the events at
    // EndTick belong to the next time round, those at StartTick are played
    // each time. StartTick < EndTick.
    int StartTick = 0;
    int EndTick = 0;
    // The beat positions (measure, beat, from 0) at or before the two ticks,
    // so that the loop can be set with
    //   LoopAdd(EndVibrant, EndRhythm, StartVibrant, StartRhythm, true).
    // A song whose loop ends at its end has a beat position there.
    int StartVibrant = 0;
    int StartRhythm = 0;
    int EndVibrant = 0;
    int EndRhythm = 0;
    // Which convention the song used: "marker", "cc116" or "cc111".
    std::string Source;
};

// Finds the loop marks among a song's events (in any order); LastTick is the
// tick of the song's last event. Fills the ticks and Source, not the beat
// positions.
QM_MIDI_API TMidiLoopMarkers FindLoopMarkers(const TMidiEventExclusiveItems& Events, int LastTick);
// Whether an event is of a kind that marks loops (FindLoopMarkers needs only
// these); asked of every event a song reads.
inline bool MayMarkLoop(const TMidiEventItemStanderd& Event)
{
    if (Event.Mode() == emMarker)
        return true;
    if (Event.Mode() != emCtrlChange)
        return false;
    const int ctrl = static_cast<const TMidiEventItemShort&>(Event).Tbl(1);
    return ctrl == 111 || ctrl == 116 || ctrl == 117;
}
