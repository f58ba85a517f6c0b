// SPDX-License-Identifier: MIT
#include "FloorDecode.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

struct TFileBytes {
    std::unique_ptr<uint8_t[]> Data;
    size_t Size = 0;
};

// Only a failed open throws. An empty or unseekable file comes back with Size 0 and no Data, and
// after a short read Size is what fread delivered.
TFileBytes ReadAll(const std::string& Path)
{
    std::FILE* f = std::fopen(Path.c_str(), "rb");
    if (f == nullptr)
        throw std::runtime_error("cannot open " + Path);
    TFileBytes bytes;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        if (size > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
            bytes.Size = static_cast<size_t>(size);
            bytes.Data = std::make_unique_for_overwrite<uint8_t[]>(bytes.Size);
            bytes.Size = std::fread(bytes.Data.get(), 1, bytes.Size, f);
        }
    }
    std::fclose(f);
    return bytes;
}

uint32_t Be32(const uint8_t* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// One track chunk's events [p, end); a damaged track ends at the damage.
void DecodeTrack(const uint8_t* p, const uint8_t* end, TFloorCount& count)
{
    long tick = 0;
    uint8_t running = 0;
    // Clamped to the bytes left, so a length from a damaged file cannot carry p past end.
    auto skip = [&p, end](uint32_t n) { p += std::min<size_t>(n, static_cast<size_t>(end - p)); };
    // Takes seven bits a byte, high group first, four bytes at most: 0x83 0x60 gives 3 * 128 + 96
    // = 480.
    auto vlq = [&p, end] {
        uint32_t v = 0;
        for (int i = 0; i < 4 && p < end; ++i) {
            const uint8_t b = *p++;
            v = v << 7 | (b & 0x7F);
            if ((b & 0x80) == 0)
                break;
        }
        return v;
    };
    while (p < end) {
        tick += vlq();
        if (p >= end)
            break;
        uint8_t status = *p;
        if (status & 0x80) {
            ++p;
            // Only channel statuses (below 0xF0) are kept for running status; a meta or sysex
            // event leaves the remembered one in place.
            if (status < 0xF0)
                running = status;
        } else if (running != 0) {
            status = running;
        } else {
            break;
        }
        ++count.Events;
        if (status == 0xFF) {
            const uint8_t type = p < end ? *p++ : 0;
            skip(vlq());
            if (type == 0x2F)
                break;
        } else if (status == 0xF0 || status == 0xF7) {
            skip(vlq());
        } else if (status > 0xF0) {
            break;
        } else {
            // The mask folds 0xC0 and 0xD0, program change and channel pressure, into one case:
            // these carry one data byte, the other channel messages two.
            skip((status & 0xE0) == 0xC0 ? 1 : 2);
        }
    }
    if (tick > count.TotalTicks)
        count.TotalTicks = tick;
}

}  // namespace

TFloorCount FloorDecode(const std::string& Path)
{
    const TFileBytes file = ReadAll(Path);
    const uint8_t* data = file.Data.get();
    // The size test comes first because data is null for an empty file.
    if (file.Size < 14 || Be32(data) != 0x4D546864)  // "MThd"
        throw std::runtime_error(Path + " is no Standard MIDI File");
    TFloorCount count;
    // The first chunk follows the header at the length it declares: the usual 6 gives 14.
    size_t pos = 8 + size_t{Be32(data + 4)};
    while (pos + 8 <= file.Size) {
        const uint32_t id = Be32(data + pos);
        const size_t length = Be32(data + pos + 4);
        pos += 8;
        // A chunk that claims more than the file holds ends with the file. Chunks other than
        // tracks are stepped over.
        const size_t end = length < file.Size - pos ? pos + length : file.Size;
        if (id == 0x4D54726B)  // "MTrk"
            DecodeTrack(data + pos, data + end, count);
        pos = end;
    }
    return count;
}
