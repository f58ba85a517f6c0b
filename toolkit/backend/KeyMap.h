// SPDX-License-Identifier: MIT
#pragma once
#include <SDL.h>

namespace tk {

// The key code of Keys.h for an SDL key; keys without a code of their own get
// 0x1000 + their scancode, so that every key can still be recorded as down.
int keyCodeOf(const SDL_Keysym& sym);
// The character a key types that SDL does not report as text input (Enter, Escape,
// Backspace, Tab), or 0.
char16_t controlCharOf(const SDL_Keysym& sym);

}  // namespace tk
