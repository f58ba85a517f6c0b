// SPDX-License-Identifier: MIT
#include "midi/MidiLoops.h"

#include <stdexcept>

// Adds and removes jumps the list owns; a pointer from Add stays good while the list grows.
TMidiLoop* TMidiLoops::Add() {
    FItems.push_back(std::make_unique<TMidiLoop>());
    return FItems.back().get();
}

void TMidiLoops::Delete(int i) {
    if (i < 0 || i >= Count()) throw std::out_of_range("TMidiLoops::Delete");
    FItems.erase(FItems.begin() + i);
}
