// SPDX-License-Identifier: MIT
// The component's operations on the per-port controller model.
#include "midi/EventTrack.h"
#include "midi/MidiPlayV.h"
#include "midi/PortConfigs.h"

namespace {

// The channel that a track's message with this status addresses, or nullptr
// when the track or its port does not exist.
TMidiPortConfigChannel* ChannelOf(TMidiPlayV& Player, int Track, int Status)
{
    TMidiEventItemTracks& tracks = Player.Tracks();
    if (Track < 0 || Track >= tracks.Count())
        return nullptr;
    const int port = tracks.Items(Track)->FPort;
    TMidiPortConfigs& configs = Player.PortConfigs();
    if (port < 0 || port >= configs.Count())
        return nullptr;
    return &configs.Items(port)->Channels(Status & 0x0F);
}

// Follows the registered-parameter selection and keeps what data entry
// writes to the parameters a seek brings back.
void StoreParameter(TMidiPortConfigChannel& Channel, int CtrlNo, int Value)
{
    switch (CtrlNo) {
    case 101:  // registered parameter number, coarse and fine
    case 100: {
        const int msb = Channel.Controls(101).Value();
        const int lsb = Channel.Controls(100).Value();
        Channel.SetPrnIndex(msb == 0 && lsb >= 0 && lsb < TMidiPortConfigChannel::PrnCount ? lsb : -1);
        break;
    }
    case 99:  // a non-registered parameter takes the data entry
    case 98:
        Channel.SetPrnIndex(-1);
        break;
    case 6:   // data entry
    case 38: {
        const int n = Channel.PrnIndex();
        if (n < 0)
            break;
        TMidiPortConfigControlData& prn = Channel.Prns(n);
        if (prn.Value() < 0)
            prn.SetValue(0);
        if (CtrlNo == 6)
            prn.SetMsb(Value);
        else
            prn.SetLsb(Value);
        break;
    }
    default:
        break;
    }
}

}  // namespace

void TMidiPlayV::StoreCtrlChange(int Track, int Status, int CtrlNo, int Value)
{
    TMidiPortConfigChannel* channel = ChannelOf(*this, Track, Status);
    if (channel == nullptr)
        return;
    if (CtrlNo == 0)
        channel->Tone().Bank().SetMsb(Value);
    else if (CtrlNo == 32)
        channel->Tone().Bank().SetLsb(Value);
    else
        channel->Controls(CtrlNo).SetValue(Value);
    StoreParameter(*channel, CtrlNo, Value);
    if (CtrlNo == MidiResetAllControllers) {
        for (const TMidiControllerValue& c : MidiResetControllerValues)
            channel->Controls(c.CtrlNo).SetValue(c.Value);
        channel->PitchBend().SetValue(MidiPitchBendCentre);
        channel->SetPrnIndex(-1);
    }
}
void TMidiPlayV::StoreProgram(int Track, int Status, int Program)
{
    if (TMidiPortConfigChannel* channel = ChannelOf(*this, Track, Status)) {
        channel->Tone().SetNo(Program);
        channel->Tone().ProgramBank().Assign(channel->Tone().Bank());
    }
}

void TMidiPlayV::StorePitchBend(int Track, int Status, int Data1, int Data2)
{
    if (TMidiPortConfigChannel* channel = ChannelOf(*this, Track, Status)) {
        channel->PitchBend().SetMsb(Data1);
        channel->PitchBend().SetLsb(Data2);
    }
}

void TMidiPlayV::ResetPortConfig(int Track)
{
    for (int n = 0; n < TMidiPortConfig::ChannelCount; ++n) {
        TMidiPortConfigChannel* channel = ChannelOf(*this, Track, n);
        if (channel == nullptr)
            return;
        channel->Tone().SetNo(0);
        channel->Tone().Bank().SetValue(0);
        channel->Tone().ProgramBank().SetValue(0);
        // The module's own reset puts the registered parameters back too.
        for (int p = 0; p < TMidiPortConfigChannel::PrnCount; ++p)
            channel->Prns(p).SetValue(-1);
        channel->SetPrnIndex(-1);
        for (int c = 0; c < TMidiPortConfigChannel::ControlCount; ++c)
            channel->Controls(c).SetValue(0);
        channel->Controls(7).SetValue(100);   // volume
        channel->Controls(10).SetValue(64);   // pan
        channel->Controls(11).SetValue(127);  // expression
    }
}

int TMidiPlayV::OutValue(const TMidiPortConfigControl& Control) const
{
    return Control.OutValue();
}
