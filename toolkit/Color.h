// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace tk {

// Colours are written $00BBGGRR: red in the low byte, blue in the high byte.
using Color = std::uint32_t;

constexpr Color rgb(int r, int g, int b) {
    return static_cast<Color>((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}
constexpr int redOf(Color c) { return static_cast<int>(c & 255); }
constexpr int greenOf(Color c) { return static_cast<int>((c >> 8) & 255); }
constexpr int blueOf(Color c) { return static_cast<int>((c >> 16) & 255); }

constexpr Color clWhite = 0xFFFFFF;
constexpr Color clBlack = 0x000000;
constexpr Color clRed = 0x0000FF;
// Fixed stand-ins for the system colours the window uses.
constexpr Color clBtnFace = rgb(212, 208, 200);
constexpr Color clWindow = rgb(255, 255, 255);

}  // namespace tk
