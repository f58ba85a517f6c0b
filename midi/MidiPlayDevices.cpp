// SPDX-License-Identifier: MIT
#include "midi/MidiPlayDevices.h"

#include <stdexcept>

// Adds and removes playback devices; deleting entry 0 of three moves the other two down to ports 0
// and 1.
TMidiPlayDevice* TMidiPlayDevices::Add(int aDeviceNo, bool aReset) {
    FItems.push_back(std::make_unique<TMidiPlayDevice>(aDeviceNo, aReset));
    return FItems.back().get();
}

void TMidiPlayDevices::Delete(int i) {
    if (i < 0 || i >= Count()) throw std::out_of_range("TMidiPlayDevices::Delete");
    FItems.erase(FItems.begin() + i);
}
