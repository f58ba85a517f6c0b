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
}

void TMidiPlayV::StoreProgram(int Track, int Status, int Program)
{
    if (TMidiPortConfigChannel* channel = ChannelOf(*this, Track, Status))
        channel->Tone().SetNo(Program);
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
