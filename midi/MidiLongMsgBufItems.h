// SPDX-License-Identifier: MIT
// System-exclusive messages in flight: one header per message, owning its data.
#pragma once

#include "MidiExport.h"

#include <cstdint>
#include <memory>
#include <vector>

struct QM_MIDI_API TMidiHdr {
    std::unique_ptr<uint8_t[]> Data;
    uint32_t BufferLength = 0;
};

class QM_MIDI_API TMidiLongMsgBufItems {
public:
    ~TMidiLongMsgBufItems() { Clear(); }
    TMidiHdr* Add();
    // Frees the header and its data.
    void Delete(int i);
    // Deletes every entry that is h, scanning from the end.
    void DeleteData(const TMidiHdr* h);
    void Clear();
    int IndexOf(const TMidiHdr* h) const;
    int Count() const { return static_cast<int>(FItems.size()); }
    TMidiHdr* operator[](int i) const { return FItems.at(i).get(); }

private:
    std::vector<std::unique_ptr<TMidiHdr>> FItems;
};
