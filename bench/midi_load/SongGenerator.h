// A large Standard MIDI File for load benchmarks: 16 tracks, running status,
// notes, controllers, program changes, pitch bends, tempo and time signatures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TGeneratedSong {
    std::vector<uint8_t> Bytes;
    int Events = 0;         // every event in the file, end-of-track events included
    int ChannelEvents = 0;  // channel messages among them
};

// Exactly TotalEvents events spread evenly over Tracks tracks (division 480).
TGeneratedSong GenerateSong(int TotalEvents, int Tracks);
