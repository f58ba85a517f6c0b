// SPDX-License-Identifier: MIT
#include "midi/PortConfigs.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

#include "midi/BigBlocks.h"

// Keeps controller, program, bank and pitch-bend state for a list of output ports and works out
// the value a controller sends. Add builds a port and then copies the master gains and modes onto
// it, so a port made later starts with what SetControlGain set before. The Assign methods copy
// from list to port to channel to single value. MidiOutValue combines value, gain and mode at the
// time of reading, so changing a gain leaves the song's stored value alone.
int MidiOutValue(int V, int G, TMidiPortConfigControlMode Mode)
{
    // Widened so that gains written without the 0..127 check cannot overflow.
    const int64_t v = V;
    const int64_t g = G;
    int64_t r;
    switch (Mode) {
    case pmNormal:
        r = v;
        break;
    case pmRatio:
        // With v 100 and g 64 this gives 6400 / 127 = 50; a gain of 127 leaves the song's value
        // unchanged.
        r = v * g / 127;
        break;
    case pmPanpod:
        // The gain acts as the new centre: in both branches a song value of 64 gives g itself.
        // With g 96, v 127 gives 96 + 31 * 63 / 64 = 126 and v 0 gives 96 - 31 = 65.
        if (g < 64)
            r = g * v / 64;
        else if (g > 64)
            r = g + (127 - g) * (v - 64) / 64;
        else
            r = 64;
        break;
    case pmDirect:
    default:
        r = g;
        break;
    }
    // Gains may lie outside 0..127, so pmDirect with a gain of 200 ends here as 127.
    return static_cast<int>(std::clamp<int64_t>(r, 0, 127));
}

void TMidiPortConfigControl::SetGain(int aGain)
{
    if (aGain >= 0 && aGain <= 127)
        SetGainUnchecked(aGain);
}

void TMidiPortConfigControl::Assign(const TMidiPortConfigControl& Source)
{
    SetValue(Source.Value());
    SetGainUnchecked(Source.Gain());
    SetMode(Source.Mode());
}

void TMidiPortConfigTone::Assign(const TMidiPortConfigTone& Source)
{
    SetNo(Source.No());
    FBank.Assign(Source.FBank);
    FProgramBank.Assign(Source.FProgramBank);
}

void TMidiPortConfigChannel::Assign(const TMidiPortConfigChannel& Source)
{
    for (int n = 0; n < ControlCount; ++n)
        Controls(n).Assign(Source.Controls(n));
    FTone.Assign(Source.FTone);
    FPitchBend.Assign(Source.FPitchBend);
    for (int n = 0; n < PrnCount; ++n)
        Prns(n).Assign(Source.Prns(n));
    SetPrnIndex(Source.PrnIndex());
}

void TMidiPortConfig::Assign(const TMidiPortConfig& Source)
{
    for (int n = 0; n < ChannelCount; ++n)
        Channels(n).Assign(Source.Channels(n));
}

TMidiPortConfig* TMidiPortConfigs::Add()
{
    // The storage a cleared list kept is made afresh in place; otherwise a
    // port's state, a dozen pages, comes with its pages present in one call.
    void* raw = FSpare != nullptr ? static_cast<void*>(FSpare.release())
                                  : MidiBigBlocks::AllocateFromHeap(sizeof(TMidiPortConfig));
    TMidiPortConfig* config = nullptr;
    try {
        config = new (raw) TMidiPortConfig();
    } catch (...) {
        ::operator delete(raw);
        throw;
    }
    // Owned before the push, so a push_back that throws while growing still frees the port.
    std::unique_ptr<TMidiPortConfig> owned(config);
    FItems.push_back(std::move(owned));
    ApplyMaster(*config);
    return config;
}

void TMidiPortConfigs::Clear()
{
    if (FSpare == nullptr && !FItems.empty()) {
        // Port 0's storage stays for the next one: a song always has it.
        TMidiPortConfig* first = FItems.front().release();
        // Destroyed by hand because FSpare's deleter frees storage without running a destructor.
        // The slot released above is null, which clear() handles.
        first->~TMidiPortConfig();
        FSpare.reset(first);
    }
    FItems.clear();
}

void TMidiPortConfigs::Delete(int i)
{
    if (i < 0 || i >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
    // Later entries move down one place, so their port numbers change.
    FItems.erase(FItems.begin() + i);
}

TMidiPortConfig* TMidiPortConfigs::Items(int i) const
{
    if (i < 0 || i >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
    return FItems[static_cast<size_t>(i)].get();
}

void TMidiPortConfigs::GrowTo(int aPort)
{
    while (Count() <= aPort)
        Add();
}

void TMidiPortConfigs::Assign(const TMidiPortConfigs* Source)
{
    if (Source == nullptr || Source == this)
        return;
    Clear();
    // Must precede the loop, since Add applies FMaster to each new port.
    FMaster = Source->FMaster;
    for (const auto& entry : Source->FItems)
        Add()->Assign(*entry);
}

void TMidiPortConfigs::SetControlGain(int CtrlNo, int Gain, TMidiPortConfigControlMode Mode)
{
    // The same mask as in Controls(), so the master entry and the channels' controls share one
    // index.
    TMasterControl& master = FMaster[static_cast<size_t>(CtrlNo & 0xFF)];
    master.Gain = Gain;
    master.Mode = Mode;
    for (const auto& config : FItems)
        for (int ch = 0; ch < TMidiPortConfig::ChannelCount; ++ch) {
            auto& c = config->Channels(ch).Controls(CtrlNo);
            c.SetGainUnchecked(Gain);
            c.SetMode(Mode);
        }
}

void TMidiPortConfigs::ClearControlModes()
{
    // Gains stay stored; pmNormal ignores them when the value is formed.
    for (TMasterControl& master : FMaster)
        master.Mode = pmNormal;
    for (const auto& config : FItems)
        for (int ch = 0; ch < TMidiPortConfig::ChannelCount; ++ch)
            for (int n = 0; n < TMidiPortConfigChannel::ControlCount; ++n)
                config->Channels(ch).Controls(n).SetMode(pmNormal);
}

void TMidiPortConfigs::ApplyMaster(TMidiPortConfig& Config) const
{
    for (int n = 0; n < TMidiPortConfigChannel::ControlCount; ++n) {
        const TMasterControl& master = FMaster[static_cast<size_t>(n)];
        // Skipping is right only for a newly built port, whose controls already hold gain 0 and
        // pmNormal.
        if (master.Gain == 0 && master.Mode == pmNormal)
            continue;  // as a port starts
        for (int ch = 0; ch < TMidiPortConfig::ChannelCount; ++ch) {
            auto& c = Config.Channels(ch).Controls(n);
            c.SetGainUnchecked(master.Gain);
            c.SetMode(master.Mode);
        }
    }
}
