// SPDX-License-Identifier: MIT
// A list of 32-bit signed integers: message bytes, output handles, display
// dots and wait patterns all travel in this one type.
#pragma once

#include "MidiExport.h"

#include <cstdint>
#include <vector>

// One value of a TListIntItems, read-only once made.
class QM_MIDI_API TListIntItem {
public:
    explicit TListIntItem(int32_t aValue = 0) : FValue(aValue) {}
    int32_t Value() const { return FValue; }

private:
    int32_t FValue;
};

class QM_MIDI_API TListIntItems {
public:
    TListIntItems() = default;
    TListIntItems(const TListIntItems& Source) = default;
    TListIntItems& operator=(const TListIntItems& Source) = default;
    TListIntItems(TListIntItems&& Source) noexcept = default;
    TListIntItems& operator=(TListIntItems&& Source) noexcept = default;
    ~TListIntItems() { Clear(); }

    // Appends Value; returns its index.
    int Add(int32_t Value);
    // Removes entry i; throws std::out_of_range for an index outside the list.
    void Delete(int i);
    void Clear();
    // Clears, then appends every value of Source in order.
    void Assign(const TListIntItems& Source);

    int Count() const { return static_cast<int>(FItems.size()); }
    bool Empty() const { return FItems.empty(); }
    // Indexed read; throws std::out_of_range outside the list.
    int32_t operator[](int i) const;
    TListIntItem Items(int i) const { return TListIntItem((*this)[i]); }

    // Reserves room for n values (a hint; never required).
    void Reserve(int n);

    const int32_t* begin() const { return FItems.data(); }
    const int32_t* end() const { return FItems.data() + FItems.size(); }

    bool operator==(const TListIntItems& Other) const { return FItems == Other.FItems; }

private:
    std::vector<int32_t> FItems;
};

