// SPDX-License-Identifier: MIT
// Small Standard MIDI Files built from bytes, and a component to load them
// into that sends to a recording back-end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "midi/MidiPlayV.h"
#include "midi/backend/RecordBackend.h"

using Bytes = std::vector<uint8_t>;

// Writes the low n bytes of v, most significant first, so Be(480, 2) gives 01 E0. Higher bits are
// dropped, and n must not exceed 4 because a 32-bit value cannot be shifted by 32.
inline Bytes Be(uint32_t v, int n)
{
    Bytes b;
    for (int i = n - 1; i >= 0; --i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return b;
}

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The chunk length is 6 because three two-byte fields follow it; Tracks must match the number of
// chunks appended afterwards.
inline Bytes Header(int Format, int Tracks, int Division)
{
    return Cat({{'M', 'T', 'h', 'd'}, Be(6, 4), Be(Format, 2), Be(Tracks, 2), Be(Division, 2)});
}

// A track chunk around the given event bytes (delta times included).
inline Bytes Track(const Bytes& Events)
{
    // The length covers the events alone, not the eight bytes of tag and length. Nothing is
    // appended, so Events must finish with EndOfTrack.
    return Cat({{'M', 'T', 'r', 'k'}, Be(static_cast<uint32_t>(Events.size()), 4), Events});
}

// A file of format 1 (0 for one track) with the given tracks.
inline Bytes Song(int Division, std::initializer_list<Bytes> Tracks)
{
    Bytes out = Header(Tracks.size() == 1 ? 0 : 1, static_cast<int>(Tracks.size()), Division);
    for (const Bytes& t : Tracks) {
        const Bytes chunk = Track(t);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

// A variable-length quantity.
inline Bytes Vlq(uint32_t v)
{
    // The last byte keeps its top bit clear and each group put in front sets it: 480 gives 0x60,
    // then 3 in front as 0x83, so 83 60. Zero still yields one byte.
    Bytes digits{static_cast<uint8_t>(v & 0x7F)};
    while ((v >>= 7) != 0)
        digits.insert(digits.begin(), static_cast<uint8_t>(0x80 | (v & 0x7F)));
    return digits;
}

// Us is microseconds per quarter note and must fit three bytes; 500000 is 120 beats per minute.
inline Bytes Tempo(uint32_t Delta, uint32_t Us)
{
    return Cat({Vlq(Delta), {0xFF, 0x51, 0x03}, Be(Us, 3)});
}

// DenPow is the denominator's power of two, so 6/8 is passed as 6 and 3.
inline Bytes TimeSig(uint32_t Delta, int Num, int DenPow)
{
    return Cat({Vlq(Delta), {0xFF, 0x58, 0x04, static_cast<uint8_t>(Num), static_cast<uint8_t>(DenPow), 0x18, 0x08}});
}

inline Bytes Meta(uint32_t Delta, int Type, const std::string& Text)
{
    Bytes b = Cat({Vlq(Delta), {0xFF, static_cast<uint8_t>(Type)}, Vlq(static_cast<uint32_t>(Text.size()))});
    b.insert(b.end(), Text.begin(), Text.end());
    return b;
}

// Channel must be 0 to 15, as it is ORed into the status byte's low four bits. Velocity 0 makes
// this a note-off under the MIDI convention.
inline Bytes Note(uint32_t Delta, int Key, int Velocity = 100, int Channel = 0)
{
    return Cat({Vlq(Delta), {static_cast<uint8_t>(0x90 | Channel), static_cast<uint8_t>(Key), static_cast<uint8_t>(Velocity)}});
}

inline Bytes EndOfTrack(uint32_t Delta = 0)
{
    return Cat({Vlq(Delta), {0xFF, 0x2F, 0x00}});
}

// A file in the test's temporary folder, removed with the object.
class TempMidiFile {
public:
    explicit TempMidiFile(const Bytes& Data)
    {
        // The counter separates objects within one process, the process id separates test
        // processes running in parallel.
        static int counter = 0;
        FPath = (std::filesystem::temp_directory_path() /
                 ("qm_midi_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".mid"))
                    .string();
        std::ofstream out(FPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
    }
    ~TempMidiFile() { std::filesystem::remove(FPath); }
    // A copy would delete the file while the other object still names it.
    TempMidiFile(const TempMidiFile&) = delete;
    TempMidiFile& operator=(const TempMidiFile&) = delete;
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

// A component whose only outputs are recorders; no system device is touched.
struct RecordedPlayer {
    std::shared_ptr<TMidiRecordBackend> Recorder = std::make_shared<TMidiRecordBackend>(2);
    std::unique_ptr<TMidiPlayV> Player;

    RecordedPlayer()
    {
        TMidiPlayVSetup setup;
        setup.Backends = {Recorder};
        Player = std::make_unique<TMidiPlayV>(setup);
    }

    bool Load(const Bytes& Data)
    {
        // The file is deleted on return, so the player must have read what it needs by the time
        // LoadFromFile returns.
        TempMidiFile file(Data);
        return Player->LoadFromFile(file.Path());
    }

    TMidiPlayV* operator->() { return Player.get(); }
};
