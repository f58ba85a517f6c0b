// Every event class of the song and the lists that hold them.
#pragma once

#include "midi/EventItem.h"
#include "midi/EventItems.h"
#include "midi/EventLong.h"
#include "midi/EventMode.h"
#include "midi/EventShort.h"
#include "midi/EventTrack.h"
#include "midi/WaitItems.h"
