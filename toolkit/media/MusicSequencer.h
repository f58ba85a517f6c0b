// SPDX-License-Identifier: MIT
#pragma once
#include <atomic>

#include "midi/MidiPlayV.h"

namespace tk::media {

// Where a tune loops: from its end the play position goes on at its start. The ticks
// find the events (those at the end belong to the next time round); the milliseconds
// are the same places in time. A tune with loop marks loops its body (the intro before
// the start plays once); one without loops whole. Empty when the span is shorter than
// a millisecond.
struct LoopSpan {
    int startTick = 0;
    int endTick = 0;
    int startMs = 0;
    int endMs = 0;
    bool empty() const { return endMs - startMs < 1; }
};

// The loop a loaded tune marks for itself, as the MIDI reader found it (LoopMarkers:
// "loopStart" / "loopEnd" markers, controllers 116 / 117, controller 111); the whole
// tune when it marks none.
LoopSpan loopSpanOf(TMidiPlayV& song);

// The background music's sequencer: the project's MIDI component with one repeating
// tick-exact loop (LoopAddTicks) from the loop's end to its start. The component takes the jump inside its
// playback step, with the time past the end carried and every event stamped with its
// due time, so the body starts again without a gap or drift; the notes sounding at the
// end get a note-off (their release rings on). A loop may end at the tune's very end.
class MusicSequencer : public TMidiPlayV {
public:
    using TMidiPlayV::TMidiPlayV;

    // Loops the span for ever (until set again); an empty span plays the tune once.
    // Call while stopped.
    void setLoop(LoopSpan span);
    // Jumps taken since the last call (read on the caller's thread).
    int takePasses() { return passes_.exchange(0); }

    void DoTimer(int Elapsed) override;

private:
    std::atomic<bool> looping_{false};
    std::atomic<int> passes_{0};
};

}  // namespace tk::media
