// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "toolkit/Keys.h"
#include "toolkit/backend/KeyMap.h"

namespace {

// Checks how SDL key symbols become the toolkit's key codes and control characters. sym() builds
// the bare SDL_Keysym that keyCodeOf and controlCharOf take; its scancode defaults to unknown, so
// the rows of the table have to be resolved by keycode alone.
SDL_Keysym sym(SDL_Keycode k, SDL_Scancode sc = SDL_SCANCODE_UNKNOWN) {
    SDL_Keysym s{};
    s.sym = k;
    s.scancode = sc;
    return s;
}

TEST(KeyMap, SdlKeysBecomeTheWindowKeyCodes) {
    struct Case {
        SDL_Keycode sdl;
        int code;
        char16_t typed;  // what the key types beyond SDL's text input
    };
    // Keypad digits share the codes of the top row, and letters use their capital. A typed value
    // of 0 means no control character; Enter, Escape and Backspace give 13, 27 and 8.
    const Case cases[] = {
        {SDLK_a, 'A', 0},           {SDLK_s, 'S', 0},           {SDLK_1, '1', 0},
        {SDLK_KP_1, '1', 0},        {SDLK_KP_0, '0', 0},        {SDLK_KP_9, '9', 0},
        {SDLK_LEFT, tk::key::Left, 0}, {SDLK_RIGHT, tk::key::Right, 0}, {SDLK_UP, tk::key::Up, 0},
        {SDLK_DOWN, tk::key::Down, 0}, {SDLK_F11, tk::key::F11, 0}, {SDLK_SPACE, tk::key::Space, 0},
        {SDLK_RETURN, tk::key::Enter, 13}, {SDLK_KP_ENTER, tk::key::Enter, 13},
        {SDLK_ESCAPE, tk::key::Escape, 27}, {SDLK_BACKSPACE, tk::key::Back, 8},
        {SDLK_LSHIFT, tk::key::Shift, 0},   {SDLK_RCTRL, tk::key::Control, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tk::keyCodeOf(sym(c.sdl)), c.code) << SDL_GetKeyName(c.sdl);
        EXPECT_EQ(tk::controlCharOf(sym(c.sdl)), c.typed) << SDL_GetKeyName(c.sdl);
    }
    // Keys without a code of their own still get distinct codes.
    EXPECT_NE(tk::keyCodeOf(sym(SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN)),
              tk::keyCodeOf(sym(SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK)));
}

}  // namespace
