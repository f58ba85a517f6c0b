// SPDX-License-Identifier: MIT
// Loop points: at one event (a beat position, or the first event of a tick)
// playback jumps to another.
#pragma once

#include "MidiExport.h"

#include <memory>
#include <vector>

class QM_MIDI_API TMidiLoop {
public:
    int FromIndex() const { return FFromIndex; }
    void SetFromIndex(int Value) { FFromIndex = Value; }
    int ToIndex() const { return FToIndex; }
    void SetToIndex(int Value) { FToIndex = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    bool Reset() const { return FReset; }
    void SetReset(bool Value) { FReset = Value; }
    // How many times the jump is taken before the loop is used up (1 or more;
    // a count, so a huge one costs nothing). Re-arming starts the count again.
    int Repeat() const { return FRepeat; }
    void SetRepeat(int Value) { FRepeat = Value < 1 ? 1 : Value; }
    // Jumps taken since the loop was last armed.
    int Taken() const { return FTaken; }
    void SetTaken(int Value) { FTaken = Value; }

private:
    int FFromIndex = 0;  // event index of the beat position where the jump is taken; -1: none
    int FToIndex = 0;    // event index of the beat position jumped to; -1: none
    bool FEnabled = false;
    bool FReset = false;  // taking this loop re-arms every loop
    int FRepeat = 1;
    int FTaken = 0;
};

class QM_MIDI_API TMidiLoops {
public:
    TMidiLoop* Add();
    void Delete(int i);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TMidiLoop* operator[](int i) const { return FItems.at(i).get(); }
    TMidiLoop* Items(int i) const { return (*this)[i]; }

private:
    std::vector<std::unique_ptr<TMidiLoop>> FItems;
};
