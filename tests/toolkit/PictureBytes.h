// SPDX-License-Identifier: MIT
#pragma once
// Small pictures made inside the tests: 24-bit .bmp files and JPEG files in memory.
#include <SDL.h>
#include <turbojpeg.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace tktest {

// pixel(x, y) returns 0x00RRGGBB.
inline std::vector<std::uint8_t> makeBmp(int w, int h, const std::function<std::uint32_t(int, int)>& pixel) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_BGR24);
    for (int y = 0; y < h; ++y) {
        // Rows are pitch bytes apart, which can be more than w * 3.
        auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = pixel(x, y);
            // BGR24 stores blue first, so the lowest byte of the pixel leads.
            row[x * 3] = p & 255;
            row[x * 3 + 1] = (p >> 8) & 255;
            row[x * 3 + 2] = (p >> 16) & 255;
        }
    }
    // An upper bound: pixels, row padding of at most 3 bytes, and room for headers. A row of 5
    // pixels takes 15 bytes, padded to 16.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h * 3 + h * 4 + 1024));
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    // The 0 keeps rw open, because its position gives the file's length next.
    SDL_SaveBMP_RW(s, rw, 0);
    out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

inline std::vector<std::uint8_t> makeJpeg(int w, int h, std::uint32_t rgb) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w * h * 3));
    for (std::size_t i = 0; i < px.size(); i += 3) {
        px[i] = (rgb >> 16) & 255;
        px[i + 1] = (rgb >> 8) & 255;
        px[i + 2] = rgb & 255;
    }
    tjhandle tj = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // Pitch 0 means tightly packed rows; the null buffer lets TurboJPEG allocate, hence tjFree
    // after the copy. JPEG is lossy, so decoded colours may differ slightly from rgb.
    tjCompress2(tj, px.data(), w, 0, h, TJPF_RGB, &jpeg, &size, TJSAMP_444, 95, 0);
    std::vector<std::uint8_t> out(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(tj);
    return out;
}

}  // namespace tktest
