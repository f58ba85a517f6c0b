// SPDX-License-Identifier: MIT
// The devices a caller chose for playback; the place of an entry is its port number.
#pragma once

#include "MidiExport.h"

#include <memory>
#include <vector>

class QM_MIDI_API TMidiPlayDevice {
public:
    TMidiPlayDevice(int aDeviceNo, bool aReset) : FDeviceNo(aDeviceNo), FReset(aReset) {}
    // Index into the system's output devices, or -1 for the default output.
    int DeviceNo() const { return FDeviceNo; }
    bool Reset() const { return FReset; }

private:
    int FDeviceNo;
    bool FReset;
};

class QM_MIDI_API TMidiPlayDevices {
public:
    TMidiPlayDevice* Add(int aDeviceNo, bool aReset);
    void Delete(int i);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TMidiPlayDevice* operator[](int i) const { return FItems.at(i).get(); }
    TMidiPlayDevice* Items(int i) const { return (*this)[i]; }

private:
    std::vector<std::unique_ptr<TMidiPlayDevice>> FItems;
};
