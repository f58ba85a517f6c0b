// SPDX-License-Identifier: MIT
// Every event class of the song and the lists that hold them.
#pragma once

#include "MidiExport.h"

#include "EventItem.h"
#include "EventItems.h"
#include "EventLong.h"
#include "EventMode.h"
#include "EventShort.h"
#include "EventTrack.h"
#include "WaitItems.h"
