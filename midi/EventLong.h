// SPDX-License-Identifier: MIT
// System-exclusive and meta events, with the kinds that carry meaning of
// their own: tempo, time signature, beat position, lyric, port, display text
// and dots, GM/GS reset, track name and marker.
#pragma once

#include "MidiExport.h"

#include <cstdint>
#include <string>

#include "EventItem.h"
#include "ListIntItems.h"

class QM_MIDI_API TMidiEventItemLong : public TMidiEventItemStanderd {
public:
    // Replaces the byte list with a copy of the source's, then the base fields.
    void Assign(const TMidiEventItemStanderd& Source) override;
    bool SetData(TMidiFileStream& stm, int aStatus, int aTrack) override;
    void OutData() override;
    std::string DataToStr() const override;
    std::string DumpToStr() const override;

    // Takes the byte list and the base fields of Source, leaving Source's list empty.
    void TakeFrom(TMidiEventItemLong& Source);

    // Byte n of the event (entry 0 is the status byte); 0 for a missing byte.
    int Byte(int n) const { return n >= 0 && n < FList.Count() ? FList[n] : 0; }
    // Big-endian integer of bytes Start+1 .. Start+Count.
    int DataBytes(int Start, int Count) const;
    // Bytes 1 .. count-1, each byte one character of the same code (UTF-8).
    std::string DataText() const;

    TListIntItems FList;
};

class QM_MIDI_API TMidiEventItemTempo : public TMidiEventItemLong {
public:
    std::string DataToStr() const override;
    void OutData() override;
    void DataConvert() override;

    int FTempo = 0;  // microseconds per quarter note
    // The event's exact time in microseconds times the division (set by the
    // loader's timing map): the start of its tempo segment.
    int64_t FTickUs = 0;
};

class QM_MIDI_API TMidiEventItemRhythm : public TMidiEventItemLong {
public:
    std::string DataToStr() const override;
    void OutData() override;
    void DataConvert() override;

    int Bunshi() const { return FBunshi; }
    int Bunbo() const { return FBunbo; }
    int Division() const { return FDivision; }

    int FBunshi = 0;
    int FBunbo = 0;
    int FDivision = 0;
};

// A beat position made by the loader: one per quarter note.
class QM_MIDI_API TMidiEventItemVibrant : public TMidiEventItemLong {
public:
    void OutData() override;
    std::string DataToStr() const override;

    int Rhythm() const { return FRhythm; }
    int Vibrant() const { return FVibrant; }

    int FRhythm = 0;   // beat in the measure, from 0
    int FVibrant = 0;  // measure, from 0
};

class QM_MIDI_API TMidiEventItemLyric : public TMidiEventItemLong {
public:
    void OutData() override;
    std::string DataToStr() const override;
    void DataConvert() override;

    std::string FLyric;
};

class QM_MIDI_API TMidiEventItemPort : public TMidiEventItemLong {
public:
    void OutData() override {}
    void DataConvert() override;

    int FPort = 0;
};

class QM_MIDI_API TMidiEventItemLcdStr : public TMidiEventItemLong {
public:
    void OutData() override;
    void DataConvert() override;

    std::string FStr;
};

class QM_MIDI_API TMidiEventItemLcdDot : public TMidiEventItemLong {
public:
    void OutData() override;
    void DataConvert() override;

    // 256 dots, 0 or 1: FDots[column * 16 + row].
    TListIntItems FDots;
};

class QM_MIDI_API TMidiEventItemGMReset : public TMidiEventItemLong {
public:
    void PutData() override;
};

class QM_MIDI_API TMidiEventItemGSReset : public TMidiEventItemLong {
public:
    void PutData() override;
};

class QM_MIDI_API TMidiEventItemTrackName : public TMidiEventItemLong {
public:
    void OutData() override {}
    std::string DataToStr() const override;
    void DataConvert() override;

    const std::string& Name() const { return FName; }

    std::string FName;
};

class QM_MIDI_API TMidiEventItemMarker : public TMidiEventItemLong {
public:
    void OutData() override {}
    std::string DataToStr() const override;
    void DataConvert() override;

    const std::string& Text() const { return FText; }

    std::string FText;
};
