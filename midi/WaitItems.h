// SPDX-License-Identifier: MIT
// Wait patterns: byte prefixes of system-exclusive messages that give the
// message a kind and a pause after sending (resets, display messages).
#pragma once

#include "MidiExport.h"

#include <memory>
#include <string>
#include <vector>

#include "EventMode.h"
#include "ListIntItems.h"

class TMidiEventItemLong;

class QM_MIDI_API TMidiWaitItem {
public:
    int Wait() const { return FWait; }
    void SetWait(int Value) { FWait = Value; }
    TListIntItems& Msgs() { return FMsgs; }
    const TListIntItems& Msgs() const { return FMsgs; }
    TMidiEventMode Mode() const { return FMode; }

    int FWait = 0;
    TListIntItems FMsgs;
    TMidiEventMode FMode = emNon;
};

class QM_MIDI_API TMidiWaitItems {
public:
    // Appends a pattern read from pairs of hexadecimal digits. A pair that is
    // not hexadecimal ends the reading: the pattern keeps the bytes before it,
    // with pause 0 and mode emNon.
    TMidiWaitItem* Add(const std::string& Msg, TMidiEventMode Mode, int Wait);
    void Delete(int i);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TMidiWaitItem* Items(int i) const;
    TMidiWaitItem* operator[](int i) const { return Items(i); }

    // Every pattern that is a prefix of the event's bytes sets its pause and
    // mode; a later match overrides an earlier one.
    void MatchWaits(TMidiEventItemLong& Item) const;

private:
    std::vector<std::unique_ptr<TMidiWaitItem>> FItems;
};
