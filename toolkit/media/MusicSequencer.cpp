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

void MusicSequencer::setLoop(LoopSpan span) {
    looping_ = false;
    loopStart_ = span.startMs;
    loopEnd_ = span.endMs;
    passes_ = 0;
    looping_ = !span.empty();
}

bool MusicSequencer::IsEnd(int Index) {
    // While looping the last event is a place to pass, not the end: the wrap comes
    // first (the position never passes the loop's end, which is at most the last event).
    if (looping_.load()) return Index < 0 || Index >= Events().Count();
    return TMidiPlayV::IsEnd(Index);
}

void MusicSequencer::DoTimer(int Elapsed) {
    if (!looping_.load()) {
        TMidiPlayV::DoTimer(Elapsed);
        return;
    }
    const int start = loopStart_.load(), end = loopEnd_.load();
    int left = Elapsed;
    for (int wraps = 0; PlayMs() + left >= end; ++wraps) {
        // Up to the end (events at the end itself belong to the next pass), then back.
        const int upTo = std::max(0, end - PlayMs());
        TMidiPlayV::DoTimer(upTo);
        left -= upTo;
        AllNotesOff();
        SetPlayMs(start);
        ++passes_;
        if (wraps + 1 >= kMaxWrapsPerStep) left = std::min(left, end - start - 1);
    }
    TMidiPlayV::DoTimer(left);
}

}  // namespace tk::media
