// SPDX-License-Identifier: MIT
// Metronome settings: which output and channel click, and the two clicks.
#pragma once

#include "MidiExport.h"

#include <atomic>
#include <memory>

// Holds how the two metronome clicks sound and where they go. The port, channel and on switch are
// atomic, so one thread may set them while another reads; a click's own numbers are plain ints.
class QM_MIDI_API TMidiMetronomeSound {
public:
    TMidiMetronomeSound() = default;
    // Takes key, velocity, milliseconds, but initialises in the order the members are declared:
    // (34, 127, 100) gives FKey 34 and FVel 127.
    TMidiMetronomeSound(int aKey, int aVel, int aMs) : FVel(aVel), FMs(aMs), FKey(aKey) {}
    void Assign(const TMidiMetronomeSound& Source);

    int Vel() const { return FVel; }
    void SetVel(int Value) { FVel = Value; }
    int Ms() const { return FMs; }
    void SetMs(int Value) { FMs = Value; }
    int Key() const { return FKey; }
    void SetKey(int Value) { FKey = Value; }

private:
    int FVel = 0;
    int FMs = 0;
    int FKey = 0;
};

class QM_MIDI_API TMidiMetronome {
public:
    TMidiMetronome();

    int Port() const { return FPort; }
    void SetPort(int Value) { FPort = Value; }
    int Channel() const { return FChannel; }
    void SetChannel(int Value) { FChannel = Value; }
    TMidiMetronomeSound& SoundA() { return *FSoundA; }
    TMidiMetronomeSound& SoundB() { return *FSoundB; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }

private:
    std::atomic<int> FPort{0};
    // Channels count from 0, so 9 is General MIDI's percussion channel 10.
    std::atomic<int> FChannel{9};
    std::unique_ptr<TMidiMetronomeSound> FSoundA;  // first beat of a measure
    std::unique_ptr<TMidiMetronomeSound> FSoundB;  // the other beats
    std::atomic<bool> FEnabled{false};
};
