// SPDX-License-Identifier: MIT
// The system's MIDI output devices, as the back-ends list them.
#pragma once

#include "MidiExport.h"

#include <memory>
#include <string>
#include <vector>

#include "backend/MidiOutBackend.h"

class QM_MIDI_API TMidiDevice {
public:
    TMidiDevice() = default;
    TMidiDevice(const TMidiDeviceCaps& Caps, std::shared_ptr<TMidiOutBackend> Backend, int BackendIndex);

    const std::string& Name() const { return FName; }
    int MakerID() const { return FMakerID; }
    int ProductID() const { return FProductID; }
    int VerLarge() const { return FVerLarge; }
    int VerSmall() const { return FVerSmall; }
    int Technology() const { return FTechnology; }
    int Voices() const { return FVoices; }
    int Notes() const { return FNotes; }
    int ChannelMask() const { return FChannelMask; }
    int Support() const { return FSupport; }

    // Where the device comes from; an entry made by Add has no back-end.
    TMidiOutBackend* Backend() const { return FBackend.get(); }
    int BackendIndex() const { return FBackendIndex; }

private:
    std::string FName;
    int FMakerID = 0;
    int FProductID = 0;
    int FVerLarge = 0;
    int FVerSmall = 0;
    int FTechnology = 0;
    int FVoices = 0;
    int FNotes = 0;
    int FChannelMask = 0;
    int FSupport = 0;
    std::shared_ptr<TMidiOutBackend> FBackend;
    int FBackendIndex = -1;
};

class QM_MIDI_API TMidiDevices {
public:
    // Lists every device of every back-end, in back-end order.
    explicit TMidiDevices(const TMidiBackendList& Backends = {});

    TMidiDevice* Add();
    void Delete(int i);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TMidiDevice* operator[](int i) const { return FItems.at(i).get(); }
    TMidiDevice* Items(int i) const { return (*this)[i]; }

private:
    std::vector<std::unique_ptr<TMidiDevice>> FItems;
};
