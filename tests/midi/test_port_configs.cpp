// SPDX-License-Identifier: MIT
#include "midi/PortConfigs.h"

#include <gtest/gtest.h>

// Checks the stored state of MIDI ports: a TMidiPortConfigs list holds ports, and a port holds
// channels with their controls, tone and pitch bend. A control turns its value and gain into
// OutValue according to its mode. The tests go from single values up to copying and clearing whole
// lists, where song values are reset while the gain and mode given through SetControlGain stay.
TEST(PortConfigs, NewChannelDefaults)
{
    TMidiPortConfig port;
    const TMidiPortConfigChannel& ch = port.Channels(9);
    // A MIDI control number ends at 127, but the table has 256 entries and they all start alike.
    for (int n = 0; n < 256; ++n) {
        EXPECT_EQ(ch.Controls(n).Value(), 127) << n;
        EXPECT_EQ(ch.Controls(n).Gain(), 0) << n;
        EXPECT_EQ(ch.Controls(n).Mode(), pmNormal) << n;
    }
    EXPECT_EQ(ch.Tone().No(), 0);
    EXPECT_EQ(ch.Tone().Bank().Value(), 0);
    EXPECT_EQ(ch.PitchBend().Value(), 0);
}

TEST(PortConfigs, FourteenBitHalves)
{
    TMidiPortConfigControlData bank;
    bank.SetMsb(5);
    bank.SetLsb(3);
    // Msb is the low seven bits and Lsb the high seven, whatever the names suggest: 3 * 128 + 5 =
    // 389.
    EXPECT_EQ(bank.Value(), 3 * 128 + 5);
    EXPECT_EQ(bank.Msb(), 5);
    EXPECT_EQ(bank.Lsb(), 3);
    bank.SetMsb(1);
    // Setting one half keeps the other: 3 * 128 + 1 = 385.
    EXPECT_EQ(bank.Value(), 385);

    TMidiPortConfigControlData bend;  // a bend message with data bytes $00, $40
    bend.SetMsb(0x00);
    bend.SetLsb(0x40);
    EXPECT_EQ(bend.Value(), 8192);
}

TEST(PortConfigs, GainSetterIgnoresValuesOutsideADataByte)
{
    TMidiPortConfigControl c;
    c.SetGain(90);
    c.SetGain(128);
    c.SetGain(-1);
    EXPECT_EQ(c.Gain(), 90);
    // This setter has no range check, which is why OutValue has to limit its result to 127.
    c.SetGainUnchecked(200);
    EXPECT_EQ(c.Gain(), 200);
}

struct OutValueCase {
    TMidiPortConfigControlMode Mode;
    int V, G, Expected;
};

TEST(PortConfigs, OutValueForEveryMode)
{
    // In the pmPanpod rows the gain acts as the centre and the value swings around it, no further
    // than the nearer end allows: gain 32 turns 0, 64 and 127 into 0, 32 and 63, and gain 96 turns
    // them into 65, 96 and 126. At gain 64 both extremes give 64.
    const OutValueCase cases[] = {
        {pmNormal, 100, 30, 100},
        {pmNormal, 0, 127, 0},
        {pmRatio, 100, 64, 50},
        {pmRatio, 127, 200, 127},  // limited to a data byte
        {pmRatio, 127, 0, 0},
        {pmDirect, 5, 99, 99},
        {pmDirect, 5, 255, 127},
        {pmPanpod, 0, 32, 0},
        {pmPanpod, 64, 32, 32},
        {pmPanpod, 127, 32, 63},
        {pmPanpod, 0, 96, 65},
        {pmPanpod, 64, 96, 96},
        {pmPanpod, 127, 96, 126},
        {pmPanpod, 0, 65, 3},
        {pmPanpod, 0, 64, 64},
        {pmPanpod, 127, 64, 64},
        {pmPanpod, 127, 255, 127},
        {static_cast<TMidiPortConfigControlMode>(7), 10, 20, 20},  // unknown modes act as direct
    };
    for (const OutValueCase& c : cases) {
        TMidiPortConfigControl control;
        control.SetValue(c.V);
        control.SetGainUnchecked(c.G);
        control.SetMode(c.Mode);
        EXPECT_EQ(control.OutValue(), c.Expected) << "mode " << c.Mode << " V " << c.V << " G " << c.G;
    }
}

TEST(PortConfigs, AssignIsADeepCopy)
{
    TMidiPortConfigs source;
    source.Add();
    TMidiPortConfig* p1 = source.Add();
    p1->Channels(3).Controls(7).SetValue(42);
    // SetGain would ignore 200, so a copy made through the checking setter would lose this gain.
    p1->Channels(3).Controls(7).SetGainUnchecked(200);
    p1->Channels(3).Controls(7).SetMode(pmRatio);
    p1->Channels(3).Tone().SetNo(19);
    p1->Channels(3).Tone().Bank().SetValue(389);
    p1->Channels(3).PitchBend().SetValue(8192);

    TMidiPortConfigs copy;
    copy.Add();
    copy.Add();
    // Three ports against the source's two: Assign has to drop the extra one.
    copy.Add();
    copy.Assign(&source);
    ASSERT_EQ(copy.Count(), 2);
    const TMidiPortConfigChannel& ch = copy[1]->Channels(3);
    EXPECT_EQ(ch.Controls(7).Value(), 42);
    EXPECT_EQ(ch.Controls(7).Gain(), 200);
    EXPECT_EQ(ch.Controls(7).Mode(), pmRatio);
    EXPECT_EQ(ch.Tone().No(), 19);
    EXPECT_EQ(ch.Tone().Bank().Value(), 389);
    EXPECT_EQ(ch.PitchBend().Value(), 8192);

    // If the two lists shared storage, these writes would show up in the source below.
    copy[1]->Channels(3).Controls(7).SetValue(1);
    copy[1]->Channels(3).Tone().SetNo(2);
    copy[1]->Channels(3).PitchBend().SetValue(3);
    copy[0]->Channels(0).Controls(0).SetMode(pmDirect);
    EXPECT_EQ(source[1]->Channels(3).Controls(7).Value(), 42);
    EXPECT_EQ(source[1]->Channels(3).Tone().No(), 19);
    EXPECT_EQ(source[1]->Channels(3).PitchBend().Value(), 8192);
    EXPECT_EQ(source[0]->Channels(0).Controls(0).Mode(), pmNormal);

    copy.Assign(nullptr);
    // Assigning null leaves the list as it was.
    EXPECT_EQ(copy.Count(), 2);
}

TEST(PortConfigs, APortAfterAClearStartsFreshButForTheMasterControls)
{
    // A cleared list keeps its first port's storage for the next port: what
    // the last song set must not show through, the master controls must.
    TMidiPortConfigs list;
    TMidiPortConfig* old = list.Add();
    // Control 255 is the last entry, so a reset that stops at 128 controls would leave this 1
    // behind.
    old->Channels(15).Controls(255).SetValue(1);
    old->Channels(15).Controls(7).SetValue(5);
    old->Channels(0).Tone().SetNo(19);
    old->Channels(0).PitchBend().SetValue(8192);
    old->Channels(0).Prns(2).SetValue(64);
    list.SetControlGain(7, 90, pmDirect);
    list.Clear();
    ASSERT_EQ(list.Count(), 0);

    const TMidiPortConfig* port = list.Add();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(port->Channels(15).Controls(255).Value(), 127);
    EXPECT_EQ(port->Channels(15).Controls(7).Value(), 127);
    // The value is back at 127, but pmDirect sends the gain, so 90 comes out.
    EXPECT_EQ(port->Channels(15).Controls(7).OutValue(), 90);
    EXPECT_EQ(port->Channels(0).Tone().No(), 0);
    EXPECT_EQ(port->Channels(0).PitchBend().Value(), 0);
    // A fresh Prns value is -1, not 0 as for the tone and the pitch bend.
    EXPECT_EQ(port->Channels(0).Prns(2).Value(), -1);
    EXPECT_EQ(list.Add()->Channels(3).Controls(7).Mode(), pmDirect);  // a second port, made anew
}
