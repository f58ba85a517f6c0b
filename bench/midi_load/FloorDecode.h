// SPDX-License-Identifier: MIT
// The floor under every loader: the file's bytes read once and every delta
// and status decoded once, nothing kept.
#pragma once

#include <string>

struct TFloorCount {
    long Events = 0;      // events of every track, end-of-track events included
    long TotalTicks = 0;  // the tick of the last event of the longest track
};

// Throws std::runtime_error when the file cannot be read or is no Standard MIDI File.
TFloorCount FloorDecode(const std::string& Path);
