// SPDX-License-Identifier: MIT
// The output service behind the sequencer: a back-end lists the devices it
// offers and opens them as ports. Every back-end copies the bytes of a
// message before the send returns, so the caller may free them at once.
#pragma once

#include "../MidiExport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What a device tells about itself; a back-end that cannot describe a field leaves 0.
struct QM_MIDI_API TMidiDeviceCaps {
    std::string Name;  // UTF-8; the device list keeps at most 32 characters
    int MakerID = 0;
    int ProductID = 0;
    int VerLarge = 0;
    int VerSmall = 0;
    int Technology = 0;
    int Voices = 0;
    int Notes = 0;
    int ChannelMask = 0;
    int Support = 0;
};

// The controllers that keep notes sounding after their note-off: sustain
// (damper), sostenuto and hold 2.
inline constexpr int MidiHoldPedals[] = {64, 66, 69};

// Kinds of device, as Technology reports them.
enum : int { MOD_MIDIPORT = 1, MOD_SYNTH = 2, MOD_SWSYNTH = 7 };

// One opened output. The component calls it from its timer's thread and
// from the caller's: the send operations must be safe to call from several
// threads at once.
class QM_MIDI_API TMidiOutPort {
public:
    virtual ~TMidiOutPort() = default;
    // A channel message packed in one word: status in bits 0-7, data 1 in 8-15, data 2 in 16-23.
    virtual void ShortMsg(uint32_t Msg) = 0;
    // A system-exclusive message, status byte first.
    virtual void LongMsg(const uint8_t* Data, size_t Len) = 0;
    // Every sounding note on every channel is turned off, also the notes a
    // pedal holds: the pedals (MidiHoldPedals) are released first. Messages
    // still waiting for their time are dropped.
    virtual void Reset() = 0;

    // The same messages with the time they are due, in microseconds on the
    // clock of the sender's timer driver (TMMTimerDriver::ClockUs). A port that
    // can schedule sounds each at that time, however late the sender hands it
    // over; the others send it at once. Messages with the same time keep
    // their order.
    virtual void ShortMsgAt(uint32_t Msg, int64_t /*DueUs*/) { ShortMsg(Msg); }
    virtual void LongMsgAt(const uint8_t* Data, size_t Len, int64_t /*DueUs*/) { LongMsg(Data, Len); }
};

// A source of output devices; write one to send the component's messages
// anywhere. The component shares it (TMidiBackendList holds shared pointers)
// and calls Enumerate when it is made and Open from Open, both on the
// caller's thread; it owns the ports it opened and destroys them on Close.
class QM_MIDI_API TMidiOutBackend {
public:
    virtual ~TMidiOutBackend() = default;
    // The devices this back-end offers now, in its own order.
    virtual std::vector<TMidiDeviceCaps> Enumerate() = 0;
    // Opens device Index of the last enumeration; nullptr when it cannot be opened.
    virtual std::unique_ptr<TMidiOutPort> Open(int Index) = 0;
};

using TMidiBackendList = std::vector<std::shared_ptr<TMidiOutBackend>>;

// The system's back-ends: the built-in synthesizer first, then the ALSA sequencer.
QM_MIDI_API TMidiBackendList DefaultMidiBackends();
// The system's MIDI outputs alone (the ALSA sequencer's ports), for a program that puts
// its own synthesizer beside them.
QM_MIDI_API std::shared_ptr<TMidiOutBackend> MidiSystemBackend();
