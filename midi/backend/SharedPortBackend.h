// SPDX-License-Identifier: MIT
// A back-end whose every device is one port owned elsewhere (a synthesizer
// being rendered by its owner): each Open hands out a view on it, so a song
// that sends to several ports still reaches the one synthesizer whole.
#pragma once

#include "../MidiExport.h"

#include <memory>
#include <string>
#include <vector>

#include "MidiOutBackend.h"
#include "OutputLevel.h"

class QM_MIDI_API TSharedPortBackend final : public TMidiOutBackend {
public:
    // Port must outlive every port opened here.
    TSharedPortBackend(TMidiOutPort& Port, TMidiDeviceCaps Caps) : FPort(Port), FCaps(std::move(Caps)) {}
    std::vector<TMidiDeviceCaps> Enumerate() override { return {FCaps}; }
    std::unique_ptr<TMidiOutPort> Open(int Index) override {
        return Index == 0 ? std::make_unique<TView>(FPort) : nullptr;
    }

private:
    struct TView final : TMidiOutPort, TMidiOutputLevel {
        explicit TView(TMidiOutPort& p) : Port(p) {}
        void ShortMsg(uint32_t Msg) override { Port.ShortMsg(Msg); }
        void LongMsg(const uint8_t* Data, size_t Len) override { Port.LongMsg(Data, Len); }
        void Reset() override { Port.Reset(); }
        void ShortMsgAt(uint32_t Msg, int64_t DueUs) override { Port.ShortMsgAt(Msg, DueUs); }
        void LongMsgAt(const uint8_t* Data, size_t Len, int64_t DueUs) override { Port.LongMsgAt(Data, Len, DueUs); }
        void SetOutputLevel(double Factor) override {
            if (auto* level = dynamic_cast<TMidiOutputLevel*>(&Port)) level->SetOutputLevel(Factor);
        }
        TMidiOutPort& Port;
    };
    TMidiOutPort& FPort;
    TMidiDeviceCaps FCaps;
};
