// SPDX-License-Identifier: MIT
// The library's version at run time.
#include "MidiVersion.h"

const char* QmMidiVersion() { return QM_MIDI_VERSION_STRING; }
