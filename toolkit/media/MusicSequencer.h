#pragma once
#include <atomic>

#include "midi/MidiPlayV.h"

namespace tk::media {

// Where a tune loops: from endMs the play position goes on at startMs. A tune with
// loop markers loops its body (the intro before startMs plays once); one without
// loops whole. Empty when the span is shorter than a millisecond.
struct LoopSpan {
    int startMs = 0;
    int endMs = 0;
    bool empty() const { return endMs - startMs < 1; }
};

// The loop a loaded tune asks for: controller 111 (loop back to it from the end) or
// "loopStart" / "loopEnd" marker events; the whole tune otherwise.
LoopSpan loopSpanOf(TMidiPlayV& song);

// The background music's sequencer: the project's MIDI component with a loop that
// wraps inside the playback step, so the body starts again in the same step that
// reaches its end with the time past the end carried over (no gap, no drift), and
// the notes sounding at the end get a note-off (their release rings on).
class MusicSequencer : public TMidiPlayV {
public:
    using TMidiPlayV::TMidiPlayV;

    // Loops the span for ever (until cleared or stopped); an empty span plays once.
    void setLoop(LoopSpan span);
    // Wraps taken since the last call (read on the caller's thread).
    int takePasses() { return passes_.exchange(0); }

    void DoTimer(int Elapsed) override;
    bool IsEnd(int Index) override;

private:
    // A step longer than this many loop bodies is cut short (a stalled timer must not
    // make one step spin through thousands of passes).
    static constexpr int kMaxWrapsPerStep = 4;
    std::atomic<bool> looping_{false};
    std::atomic<int> loopStart_{0};
    std::atomic<int> loopEnd_{0};
    std::atomic<int> passes_{0};
};

}  // namespace tk::media
