// SPDX-License-Identifier: MIT
// The base of every event of the song: where and when it is, what kind it is,
// and the operations each kind gives its own meaning.
#pragma once

#include "MidiExport.h"

#include <cstdint>
#include <string>

#include "EventMode.h"

class TMidiEventItems;
class TMidiFileStream;
class TMidiPlayV;

class QM_MIDI_API TMidiEventItemStanderd {
public:
    TMidiEventItemStanderd() = default;
    TMidiEventItemStanderd(const TMidiEventItemStanderd&) = delete;
    TMidiEventItemStanderd& operator=(const TMidiEventItemStanderd&) = delete;
    virtual ~TMidiEventItemStanderd() = default;

    // Copies index, tick, milliseconds, track, mode and pause.
    virtual void Assign(const TMidiEventItemStanderd& Source);
    // Reads the event's data after its status byte; True when it ends the track.
    virtual bool SetData(TMidiFileStream& stm, int aStatus, int aTrack);
    // Plays the event (sends it or notifies the component).
    virtual void OutData() {}
    // Updates the controller model without sounding.
    virtual void PutData() {}
    // Derives the event's own fields once read.
    virtual void DataConvert() {}
    virtual std::string DataToStr() const { return {}; }
    virtual std::string DumpToStr() const { return {}; }

    int Delta() const { return FDelta; }
    int Ms() const { return FMs; }
    int Track() const { return FTrack; }
    TMidiEventMode Mode() const { return FMode; }
    // The list that made the event (in its arena), or nullptr for an event
    // made on its own.
    TMidiEventItems* Owner() const;
    // The component that owns the event's list, or nullptr.
    TMidiPlayV* Player() const;

    // A song holds millions of events: the fields are laid out so that a
    // channel message takes 32 bytes in all.
    int FDelta = 0;
    int FMs = 0;
    int FIndex = 0;
    int FWait = 0;
    uint16_t FTrack = 0;  // a file has at most 65,535 tracks
    TMidiEventMode FMode = emNon;
    bool FSeekNotOut : 1 = false;
    // Made in its list's arena, which the list destroys it in without
    // freeing it: its size there in units of 8 bytes; 0 for an event made on
    // its own.
    uint8_t FPoolUnits : 7 = 0;

    bool Pooled() const { return FPoolUnits != 0; }
};

// Two upper-case hexadecimal digits of a byte.
QM_MIDI_API std::string MidiHexByte(int b);
