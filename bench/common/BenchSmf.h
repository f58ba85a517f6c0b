// SPDX-License-Identifier: MIT
// Writing the generated songs of the benchmarks: one track of event bytes as a
// Standard MIDI File of format 0.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Appends a variable-length quantity.
inline void BenchVlq(std::vector<uint8_t>& d, uint32_t v) {
    uint8_t tmp[5];
    int n = 0;
    tmp[n++] = v & 0x7F;
    while (v >>= 7) tmp[n++] = 0x80 | (v & 0x7F);
    while (n) d.push_back(tmp[--n]);
}

// Writes the track (delta times included, end of track included) to Path.
inline void BenchWriteSmf(const std::string& Path, int Division, const std::vector<uint8_t>& Track) {
    std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, uint8_t(Division >> 8), uint8_t(Division & 0xFF),
                              'M', 'T', 'r', 'k'};
    const uint32_t n = static_cast<uint32_t>(Track.size());
    f.insert(f.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    f.insert(f.end(), Track.begin(), Track.end());
    std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
}
