// SPDX-License-Identifier: MIT
// The state chase of a seek: the skipped stretch of the song is replayed into
// the controller model (and, in the plain mode, to the outputs), and what the
// outputs lack of the song's state at the new position is sent: program with
// its bank, registered parameters, controllers and pitch bend.
#include <chrono>
#include <thread>

#include "midi/EventItems.h"
#include "midi/EventShort.h"
#include "midi/EventTrack.h"
#include "midi/MidiPlayV.h"
#include "midi/PortConfigs.h"

namespace {

// Controllers 0 to 127 that are channel state of their own. Not chased: bank
// select (it goes with the program), the parameter machinery (numbers, data
// entry, increment: the parameters are chased whole) and the channel-mode
// messages.
bool IsChasedController(int c) {
    switch (c) {
        case 0: case 32:                                     // bank select
        case 6: case 38: case 96: case 97:                   // data entry, increment, decrement
        case 98: case 99: case 100: case 101:                // parameter numbers
            return false;
        default:
            return c < MidiChannelModeFirst;
    }
}

// What a module holds for a controller the song has not set.
int DefaultControllerValue(int c) {
    switch (c) {
        case 7: return 100;   // volume
        case 8: return 64;    // balance
        case 10: return 64;   // pan
        case 11: return 127;  // expression
        default: return 0;
    }
}

// A registered parameter's value after a module reset: bend range 2
// semitones, tunings at their centre.
int DefaultParameterValue(int n) { return n == 0 ? 2 : 64; }

constexpr int Unset = -1;
constexpr int NewChannelControllerValue = 127;  // the model's value before the song sets one

template <class F>
void ForEachChannel(TMidiPortConfigs& A, TMidiPortConfigs& B, F Fn) {
    for (int p = 0; p < A.Count() && p < B.Count(); ++p)
        for (int ch = 0; ch < TMidiPortConfig::ChannelCount; ++ch) Fn(A[p]->Channels(ch), B[p]->Channels(ch));
}

// Marks the song's values as not set, so that the replay from the song's
// start shows which of them the song has set by the new position.
void ForgetSongValues(TMidiPortConfigs& Model) {
    for (int p = 0; p < Model.Count(); ++p)
        for (int ch = 0; ch < TMidiPortConfig::ChannelCount; ++ch) {
            TMidiPortConfigChannel& c = Model[p]->Channels(ch);
            for (int n = 0; n < 128; ++n) c.Controls(n).SetValue(Unset);
            c.Tone().SetNo(Unset);
            c.Tone().Bank().SetValue(Unset);
            c.Tone().ProgramBank().SetValue(Unset);
            c.PitchBend().SetValue(Unset);
            for (int n = 0; n < TMidiPortConfigChannel::PrnCount; ++n) c.Prns(n).SetValue(Unset);
            c.SetPrnIndex(-1);
        }
}

// After a replay from the song's start, a value still unset was not set by the
// song before the new position. If the outputs hold one the song set later
// (Before differs from a new channel), it goes back to the module's default;
// otherwise it stays as Before has it, and nothing is sent for it.
void ResolveUnset(TMidiPortConfigs& Before, TMidiPortConfigs& Model) {
    ForEachChannel(Before, Model, [](TMidiPortConfigChannel& o, TMidiPortConfigChannel& n) {
        for (int c = 0; c < 128; ++c)
            if (n.Controls(c).Value() == Unset) {
                const int was = o.Controls(c).Value();
                n.Controls(c).SetValue(was == NewChannelControllerValue ? was : DefaultControllerValue(c));
            }
        if (n.Tone().No() == Unset) n.Tone().SetNo(0);
        if (n.Tone().Bank().Value() == Unset) n.Tone().Bank().SetValue(0);
        if (n.Tone().ProgramBank().Value() == Unset) n.Tone().ProgramBank().SetValue(0);
        if (n.PitchBend().Value() == Unset)
            n.PitchBend().SetValue(o.PitchBend().Value() == 0 ? 0 : MidiPitchBendCentre);
    });
}

// The outputs' state after a plain replay: what the replay sent, and Before
// for what it did not touch.
void TakeUnsetFrom(TMidiPortConfigs& Before, TMidiPortConfigs& Sent) {
    ForEachChannel(Before, Sent, [](TMidiPortConfigChannel& o, TMidiPortConfigChannel& n) {
        for (int c = 0; c < 128; ++c)
            if (n.Controls(c).Value() == Unset) n.Controls(c).SetValue(o.Controls(c).Value());
        if (n.Tone().No() == Unset) n.Tone().SetNo(o.Tone().No());
        if (n.Tone().Bank().Value() == Unset) n.Tone().Bank().Assign(o.Tone().Bank());
        if (n.Tone().ProgramBank().Value() == Unset) n.Tone().ProgramBank().Assign(o.Tone().ProgramBank());
        if (n.PitchBend().Value() == Unset) n.PitchBend().Assign(o.PitchBend());
        for (int p = 0; p < TMidiPortConfigChannel::PrnCount; ++p)
            if (n.Prns(p).Value() == Unset) n.Prns(p).Assign(o.Prns(p));
    });
}

// The seek's all-notes-off has put the hold pedals up on every output.
void PedalsUp(TMidiPortConfigs& Model, int Outputs) {
    for (int p = 0; p < Model.Count() && p < Outputs; ++p)
        for (int ch = 0; ch < TMidiPortConfig::ChannelCount; ++ch)
            for (int pedal : MidiHoldPedals) Model[p]->Channels(ch).Controls(pedal).SetValue(0);
}

bool IsResetAllControllers(const TMidiEventItemStanderd& e) {
    const auto* cc = dynamic_cast<const TMidiEventItemCtrlChange*>(&e);
    return cc != nullptr && cc->CtrlNo() == MidiResetAllControllers;
}

}  // namespace

void TMidiPlayV::ReplayAndChase(int First, int Until, bool ExMode) {
    TMidiPortConfigs before;
    before.Assign(FPortConfigs.get());
    PedalsUp(before, FOutMidiPorts->Count());
    // A replay from the start begins from the song's start, not from the
    // state the song has reached later, which would otherwise stay.
    const bool fromStart = First == 0;
    if (fromStart) ForgetSongValues(*FPortConfigs);
    for (int i = First; i < Until; ++i) {
        TMidiEventItemStanderd* e = (*FEvents)[i];
        FPlayMs = e->Ms();
        FPlayDelta = e->Delta();
        e->PutData();
        if (ExMode) continue;
        e->OutData();
        // The channel-mode message itself is not resent; what it resets is.
        if (IsResetAllControllers(*e)) SendResetAllControllers(e->Track(), static_cast<TMidiEventItemShort*>(e)->Tbl(0));
        const int pause = FWait.load();
        if (pause > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));  // resets get their time
            FWait = 0;
        }
    }
    if (ExMode) {
        if (fromStart) ResolveUnset(before, *FPortConfigs);
        SendConfigDiff(before, *FPortConfigs);
        return;
    }
    // The replay has sent the song's own messages; what remains is what it
    // did not touch: values the song sets only later, and held pedals.
    TMidiPortConfigs sent;
    sent.Assign(FPortConfigs.get());
    TakeUnsetFrom(before, sent);
    if (fromStart) ResolveUnset(before, *FPortConfigs);
    SendConfigDiff(sent, *FPortConfigs);
}

void TMidiPlayV::SendResetAllControllers(int Track, int Status) {
    if (Track < 0 || Track >= FTracks->Count() || TrackOutput(Track) == 0) return;
    const int port = (*FTracks)[Track]->FPort;
    const int ch = Status & 0x0F;
    for (const TMidiControllerValue& c : MidiResetControllerValues)
        if (IsChasedController(c.CtrlNo)) SendShortMsg(port, 11, ch, c.CtrlNo, c.Value);
    SendShortMsg(port, 14, ch, MidiPitchBendCentre & 0x7F, MidiPitchBendCentre >> 7);
}

void TMidiPlayV::SendConfigDiff(TMidiPortConfigs& Old, TMidiPortConfigs& New) {
    auto sendBank = [this](int p, int ch, const TMidiPortConfigControlData& Bank) {
        SendShortMsg(p, 11, ch, 0, Bank.Msb());
        SendShortMsg(p, 11, ch, 32, Bank.Lsb());
    };
    for (int p = 0; p < FOutMidiPorts->Count() && p < Old.Count() && p < New.Count(); ++p)
        for (int ch = 0; ch < TMidiPortConfig::ChannelCount; ++ch) {
            const auto& o = Old[p]->Channels(ch);
            const auto& n = New[p]->Channels(ch);
            // The program goes out with the bank it was chosen from; a bank
            // select still waiting for its program change follows it.
            const bool toneChanged =
                o.Tone().No() != n.Tone().No() || o.Tone().ProgramBank().Value() != n.Tone().ProgramBank().Value();
            if (toneChanged) {
                sendBank(p, ch, n.Tone().ProgramBank());
                SendShortMsg(p, 12, ch, n.Tone().No(), 0);
            }
            const auto& bankThere = toneChanged ? n.Tone().ProgramBank() : o.Tone().Bank();
            if (n.Tone().Bank().Value() != bankThere.Value()) sendBank(p, ch, n.Tone().Bank());
            // A registered parameter: its number, its data entry, then no parameter selected.
            for (int r = 0; r < TMidiPortConfigChannel::PrnCount; ++r) {
                const int was = o.Prns(r).Value(), is = n.Prns(r).Value();
                if (was == is) continue;
                const int msb = is == Unset ? DefaultParameterValue(r) : n.Prns(r).Msb();
                const int lsb = is == Unset ? 0 : n.Prns(r).Lsb();
                SendShortMsg(p, 11, ch, 101, 0);
                SendShortMsg(p, 11, ch, 100, r);
                SendShortMsg(p, 11, ch, 6, msb);
                SendShortMsg(p, 11, ch, 38, lsb);
                SendShortMsg(p, 11, ch, 101, 127);
                SendShortMsg(p, 11, ch, 100, 127);
            }
            for (int c = 0; c < 128; ++c)
                if (IsChasedController(c) && o.Controls(c).Value() != n.Controls(c).Value())
                    SendShortMsg(p, 11, ch, c, OutValue(n.Controls(c)));
            if (o.PitchBend().Value() != n.PitchBend().Value())
                SendShortMsg(p, 14, ch, n.PitchBend().Msb(), n.PitchBend().Lsb());
        }
}
