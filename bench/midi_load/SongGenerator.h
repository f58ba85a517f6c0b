// SPDX-License-Identifier: MIT
// A large Standard MIDI File for load benchmarks: many tracks, running status,
// notes, controllers, program changes, pitch bends, tempo and time signatures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TGeneratedTempo {
    uint32_t Tick = 0;
    uint32_t MicrosecondsPerQuarter = 0;
};

struct TGeneratedSong {
    std::vector<uint8_t> Bytes;
    int Division = 480;
    int Events = 0;         // every event in the file, end-of-track events included
    int ChannelEvents = 0;  // channel messages among them
    std::vector<TGeneratedTempo> Tempos;  // every tempo event, in tick order (all in the first track)
};

// Exactly TotalEvents events spread evenly over Tracks tracks (division 480).
// The first track also changes the tempo every TempoEvery steps (a step is a
// note or a controller).
TGeneratedSong GenerateSong(int TotalEvents, int Tracks, int TempoEvery = 4096);

// Exactly TotalEvents events: a conductor track first (time signature and
// TempoChanges tempo changes spread evenly over the song), then Tracks - 1
// tracks of notes and controllers. Each tempo is another odd number of
// microseconds, so that times rounded per tempo segment would drift.
TGeneratedSong GenerateConductedSong(int TotalEvents, int Tracks, int TempoChanges);
