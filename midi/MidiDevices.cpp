// SPDX-License-Identifier: MIT
#include "midi/MidiDevices.h"

#include <stdexcept>

namespace {

// A device name keeps at most this many characters, cut between two UTF-8
// characters, never inside one.
constexpr size_t MaxNameCharacters = 32;

std::string CutName(const std::string& Name) {
    size_t characters = 0;
    for (size_t i = 0; i < Name.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character.
        const bool starts = (static_cast<unsigned char>(Name[i]) & 0xC0) != 0x80;
        // The 33rd start byte ends the name, so its index is the length in bytes of the first 32
        // characters.
        if (starts && ++characters > MaxNameCharacters) return Name.substr(0, i);
    }
    return Name;
}

}  // namespace

// Shares ownership of the back-end, so it lives at least as long as the device.
TMidiDevice::TMidiDevice(const TMidiDeviceCaps& Caps, std::shared_ptr<TMidiOutBackend> Backend, int BackendIndex)
    : FName(CutName(Caps.Name)),
      FMakerID(Caps.MakerID),
      FProductID(Caps.ProductID),
      FVerLarge(Caps.VerLarge),
      FVerSmall(Caps.VerSmall),
      FTechnology(Caps.Technology),
      FVoices(Caps.Voices),
      FNotes(Caps.Notes),
      FChannelMask(Caps.ChannelMask),
      FSupport(Caps.Support),
      FBackend(std::move(Backend)),
      FBackendIndex(BackendIndex) {}

TMidiDevices::TMidiDevices(const TMidiBackendList& Backends) {
    for (const auto& backend : Backends) {
        if (!backend) continue;
        std::vector<TMidiDeviceCaps> caps;
        try {
            caps = backend->Enumerate();
        } catch (...) {
            continue;  // a back-end that cannot list its devices offers none
        }
        // The index restarts for each back-end: lists of two and one devices give 0, 1, 0.
        for (size_t i = 0; i < caps.size(); ++i)
            FItems.push_back(std::make_unique<TMidiDevice>(caps[i], backend, static_cast<int>(i)));
    }
}

TMidiDevice* TMidiDevices::Add() {
    FItems.push_back(std::make_unique<TMidiDevice>());
    // The list holds pointers, so this one stays valid as the list grows, until its entry is
    // deleted or the list cleared.
    return FItems.back().get();
}

void TMidiDevices::Delete(int i) {
    if (i < 0 || i >= Count()) throw std::out_of_range("TMidiDevices::Delete");
    // Frees the device and moves later entries down by one.
    FItems.erase(FItems.begin() + i);
}
