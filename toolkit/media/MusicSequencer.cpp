// Seamless loops for the background music, and the loop points a tune carries.
#include "toolkit/media/MusicSequencer.h"

#include <algorithm>

#include "midi/EventItems.h"
#include "midi/EventLong.h"
#include "midi/EventShort.h"

namespace tk::media {

LoopSpan loopSpanOf(TMidiPlayV& song) {
    const int last = song.MsLast();
    LoopSpan whole{0, last};
    int start = -1, end = -1;
    for (TMidiEventItemStanderd* item : song.Markers()) {
        const auto* marker = static_cast<const TMidiEventItemMarker*>(item);
        if (marker->Text() == "loopStart" && start < 0) start = marker->Ms();
        if (marker->Text() == "loopEnd" && end < 0) end = marker->Ms();
    }
    if (start < 0) {
        // Controller 111 marks where the tune goes on after its end.
        for (TMidiEventItemStanderd* item : song.Events()) {
            const auto* cc = dynamic_cast<const TMidiEventItemShort*>(item);
            if (cc && (cc->Tbl(0) & 0xF0) == 0xB0 && cc->Tbl(1) == 111) {
                start = cc->Ms();
                break;
            }
        }
    }
    if (start < 0 && end < 0) return whole;
    LoopSpan body{std::max(0, start), end < 0 ? last : std::min(end, last)};
    return body.empty() ? whole : body;
}

int MusicSequencer::firstEventAt(int ms) {
    TMidiEventItems& events = Events();
    int lo = 0, hi = events.Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (events[mid]->Ms() < ms)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < events.Count() ? lo : -1;
}

void MusicSequencer::setLoop(LoopSpan span) {
    looping_ = false;
    passes_ = 0;
    Loops().Clear();
    if (span.empty()) return;
    // The events at the end belong to the next time round: the jump is taken when the
    // first of them falls due, and lands on the first event at the start.
    const int from = firstEventAt(span.endMs), to = firstEventAt(span.startMs);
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
