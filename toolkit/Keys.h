// SPDX-License-Identifier: MIT
#pragma once

namespace tk::key {

// Key codes passed to the key-down and key-up handlers. Letters use their upper-case
// ASCII code ('A'..'Z'), digits their ASCII code ('0'..'9'); keypad digits report the
// same codes as the top row.
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int F1 = 112;
constexpr int F11 = 122;

}  // namespace tk::key
