// SPDX-License-Identifier: MIT
// qmidi list: the output devices with their numbers.
#include <cstdio>

#include "midi/MidiPlayV.h"
#include "tools/qmidi/Commands.h"

int QmidiList() {
    TMidiPlayV midi;
    TMidiDevices& devices = midi.Devices();
    for (int i = 0; i < devices.Count(); ++i) std::printf("%d: %s\n", i, devices[i]->Name().c_str());
    if (devices.Count() == 0) std::printf("no MIDI output devices\n");
    return 0;
}
