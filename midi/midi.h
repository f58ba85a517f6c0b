// SPDX-License-Identifier: MIT
// The MIDI library in one include: the sequencer component, its events, loops
// and devices, the output back-ends (the built-in synthesizer, the recorder,
// and the interface for writing one's own), offline rendering and the timer
// drivers. Include <quillmarsh/midi/midi.h>, or only the headers you use.
#pragma once

#include "MidiExport.h"
#include "MidiVersion.h"

#include "Events.h"
#include "ManualTimerDriver.h"
#include "MidiDevices.h"
#include "MidiLoopMarkers.h"
#include "MidiLoops.h"
#include "MidiPlayV.h"
#include "MidiRender.h"
#include "PortConfigs.h"
#include "backend/FluidSynthBackend.h"
#include "backend/MidiOutBackend.h"
#include "backend/RecordBackend.h"
#include "backend/SharedPortBackend.h"
