// Channel messages: note on and off, key and channel pressure, control and
// program change, pitch bend.
#pragma once

#include <cstdint>

#include "midi/EventItem.h"

class TMidiEventItemShort : public TMidiEventItemStanderd {
public:
    void Assign(const TMidiEventItemStanderd& Source) override;
    // Assign from a channel message: its six fields, then the base fields.
    virtual void AssignShort(const TMidiEventItemShort& Source);
    bool SetData(TMidiFileStream& stm, int aStatus, int aTrack) override;
    void OutData() override;
    void DataConvert() override;
    std::string DataToStr() const override;
    std::string DumpToStr() const override;

    // Index 0 the status byte, 1 the first data byte, 2 the second (or 0).
    int Tbl(int Index) const { return Index >= 0 && Index < 3 ? FTbl[Index] : 0; }
    int Channel() const { return FChannel; }
    int Count() const { return FCount; }

    // Held as bytes: every entry is one byte of the message.
    uint8_t FTbl[3] = {0, 0, 0};
    uint8_t FChannel = 0;
    uint8_t FCount = 0;
    // Status in bits 0..7, first data byte in bits 8..15, second in 16..23.
    uint32_t FData = 0;
};

class TMidiEventItemNoteOn : public TMidiEventItemShort {
public:
    void OutData() override;
    void DataConvert() override;
};

class TMidiEventItemNoteOff : public TMidiEventItemShort {
public:
    void OutData() override;
    void DataConvert() override;
};

class TMidiEventItemCtrlChange : public TMidiEventItemShort {
public:
    bool SetData(TMidiFileStream& stm, int aStatus, int aTrack) override;
    void AssignShort(const TMidiEventItemShort& Source) override;
    void PutData() override;

    int FCtrlNo = 0;
    int FCtrlData = 0;
};

class TMidiEventItemProgramChange : public TMidiEventItemShort {
public:
    bool SetData(TMidiFileStream& stm, int aStatus, int aTrack) override;
    void AssignShort(const TMidiEventItemShort& Source) override;
    void PutData() override;

    int FProgramNo = 0;
};

class TMidiEventItemPitchBend : public TMidiEventItemShort {
public:
    bool SetData(TMidiFileStream& stm, int aStatus, int aTrack) override;
    void AssignShort(const TMidiEventItemShort& Source) override;
    void PutData() override;

    int FMsb = 0;  // first data byte
    int FLsb = 0;  // second data byte
};
