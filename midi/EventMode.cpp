// SPDX-License-Identifier: MIT
#include "midi/EventMode.h"

// Turns an event mode into its spelled-out name by using its numeric value as an index into a
// table.
const char* MidiEventModeName(TMidiEventMode Mode)
{
    // The names follow the order of TMidiEventMode, so a mode inserted there needs its name at the
    // same position here.
    static const char* const names[] = {
        "emNon",      "emNoteOn",     "emNoteOff",    "emKeyPressure", "emCtrlChange", "emProgChange",
        "emChangePressure", "emPWheelChange", "emGMReset", "emGSReset", "emXGReset",  "emTempo",
        "emSequenceNo", "emText",     "emCopyright",  "emTrackName",   "emInstrument", "emLyric",
        "emMarker",   "emCuePoint",   "emTrackEnd",   "emOffset",      "emRhythm",     "emKey",
        "emExclusive", "emPortNo",    "emLcdDot",     "emLcdStr",
    };
    const unsigned i = Mode;
    // The 28 names cover values 0 to 27; a larger value gives "?".
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}
