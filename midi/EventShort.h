// SPDX-License-Identifier: MIT
// Channel messages: note on and off, key and channel pressure, control and
// program change, pitch bend.
#pragma once

#include "MidiExport.h"

#include <cstdint>

#include "EventItem.h"

class QM_MIDI_API TMidiEventItemShort : public TMidiEventItemStanderd {
public:
    void Assign(const TMidiEventItemStanderd& Source) override;
    // Assign from a channel message: its message, then the base fields.
    virtual void AssignShort(const TMidiEventItemShort& Source);
    bool SetData(TMidiFileStream& stm, int aStatus, int aTrack) override;
    void OutData() override;
    void DataConvert() override;
    std::string DataToStr() const override;
    std::string DumpToStr() const override;

    // Index 0 the status byte, 1 the first data byte, 2 the second (or 0).
    int Tbl(int Index) const { return Index >= 0 && Index < 3 ? static_cast<int>(FData >> (8 * Index) & 0xFF) : 0; }
    int Channel() const { return static_cast<int>(FData & 0x0F); }
    // The number of data bytes: 1 for a program change and channel pressure.
    int Count() const
    {
        const uint32_t kind = FData & 0xF0;
        return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
    }

    // The message: status in bits 0..7, first data byte in bits 8..15,
    // second in 16..23. Its bytes are all the event keeps.
    uint32_t FData = 0;
};

class QM_MIDI_API TMidiEventItemNoteOn : public TMidiEventItemShort {
public:
    void OutData() override;
    void DataConvert() override;
};

class QM_MIDI_API TMidiEventItemNoteOff : public TMidiEventItemShort {
public:
    void OutData() override;
    void DataConvert() override;
};

class QM_MIDI_API TMidiEventItemCtrlChange : public TMidiEventItemShort {
public:
    void PutData() override;

    int CtrlNo() const { return Tbl(1); }
    int CtrlData() const { return Tbl(2); }
};

class QM_MIDI_API TMidiEventItemProgramChange : public TMidiEventItemShort {
public:
    void PutData() override;

    int ProgramNo() const { return Tbl(1); }
};

class QM_MIDI_API TMidiEventItemPitchBend : public TMidiEventItemShort {
public:
    void PutData() override;

    int Msb() const { return Tbl(1); }  // first data byte
    int Lsb() const { return Tbl(2); }  // second data byte
};

static_assert(sizeof(TMidiEventItemShort) == 32 && sizeof(TMidiEventItemCtrlChange) == 32);
