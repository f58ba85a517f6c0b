// Loop points: at one beat position playback jumps to another.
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

private:
    int FFromIndex = 0;  // event index of the beat position where the jump is taken; -1: none
    int FToIndex = 0;    // event index of the beat position jumped to; -1: none
    bool FEnabled = false;
    bool FReset = false;  // taking this loop re-arms every loop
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
