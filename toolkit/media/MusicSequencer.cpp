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
    // The events at the end belong to the next time round: the jump is taken when the
    // first of them falls due, and lands on the first event at the start.
    // By tick, not by millisecond: an event a fraction of a millisecond before the end
    // still belongs to this time round.
    const int from = TickIndex(span.endTick), to = TickIndex(span.startTick);
    if (from < 0 || to < 0 || to >= from) return;
    TMidiLoop* loop = Loops().Add();
    loop->SetFromIndex(from);
    loop->SetToIndex(to);
    loop->SetReset(true);  // re-armed at every jump: for ever
    loop->SetEnabled(true);
    looping_ = true;
}

bool MusicSequencer::IsEnd(int Index) {
    // While looping the last event is a place to pass (the jump may sit on it), not the
    // end: the position never gets past the loop's end.
    if (looping_.load()) return Index < 0 || Index >= Events().Count();
    return TMidiPlayV::IsEnd(Index);
}

void MusicSequencer::DoTimer(int Elapsed) {
    const int before = PlayMs();
    TMidiPlayV::DoTimer(Elapsed);
    if (looping_.load() && PlayMs() < before) ++passes_;  // only a jump moves the position back
}

}  // namespace tk::media
