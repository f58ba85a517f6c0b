// SPDX-License-Identifier: MIT
// Seamless loops for the background music, and the loop points a tune carries.
#include "toolkit/media/MusicSequencer.h"

#include "midi/EventItems.h"

namespace tk::media {

LoopSpan loopSpanOf(TMidiPlayV& song) {
    TMidiEventItems& events = song.Events();
    if (events.Count() == 0) return {};
    const LoopSpan whole{0, events[events.Count() - 1]->Delta(), 0, song.MsLast()};
    const TMidiLoopMarkers& marks = song.LoopMarkers();
    if (!marks.Found) return whole;
    const LoopSpan body{marks.StartTick, marks.EndTick, song.TickToTime(marks.StartTick),
                        song.TickToTime(marks.EndTick)};
    return body.empty() ? whole : body;
}

void MusicSequencer::setLoop(LoopSpan span) {
    looping_ = false;
    passes_ = 0;
    Loops().Clear();
    if (span.empty()) return;
    // The component's tick-exact loop: the events at the end belong to the next time
    // round, the jump lands on the first event at the start; re-armed at every jump.
    const TMidiLoop* loop = LoopAddTicks(span.endTick, span.startTick, true);
    if (loop->FromIndex() < 0 || loop->ToIndex() < 0 || loop->ToIndex() >= loop->FromIndex()) {
        Loops().Clear();
        return;
    }
    looping_ = true;
}

void MusicSequencer::DoTimer(int Elapsed) {
    const int before = PlayMs();
    TMidiPlayV::DoTimer(Elapsed);
    if (looping_.load() && PlayMs() < before) ++passes_;  // only a jump moves the position back
}

}  // namespace tk::media
