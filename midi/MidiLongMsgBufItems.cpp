// SPDX-License-Identifier: MIT
#include "midi/MidiLongMsgBufItems.h"

#include <stdexcept>

// Owns each header through a pointer, so an address given out by Add stays valid while the list
// grows and can later identify the entry to delete.
TMidiHdr* TMidiLongMsgBufItems::Add() {
    FItems.push_back(std::make_unique<TMidiHdr>());
    return FItems.back().get();
}

void TMidiLongMsgBufItems::Delete(int i) {
    if (i < 0 || i >= Count()) throw std::out_of_range("TMidiLongMsgBufItems::Delete");
    FItems.erase(FItems.begin() + i);
}

void TMidiLongMsgBufItems::DeleteData(const TMidiHdr* h) {
    // Going backwards, a deletion shifts only entries already checked.
    for (int i = Count() - 1; i >= 0; --i)
        if (FItems[i].get() == h) Delete(i);
}

void TMidiLongMsgBufItems::Clear() {
    while (!FItems.empty()) FItems.pop_back();
}

int TMidiLongMsgBufItems::IndexOf(const TMidiHdr* h) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].get() == h) return i;
    return -1;
}
