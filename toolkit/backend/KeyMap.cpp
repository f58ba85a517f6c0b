// SPDX-License-Identifier: MIT
#include "toolkit/backend/KeyMap.h"

#include "toolkit/Keys.h"

namespace tk {

// Turns SDL keysyms into the two things the window backend posts for a key press: a key code and,
// for a few control keys, a character. Letters, digits and function keys are computed as offsets
// within contiguous SDL ranges, so F5 gives 112 + 4 = 116; the rest go through a switch. Left and
// right modifiers share one code, as do the two Enter keys.
int keyCodeOf(const SDL_Keysym& sym) {
    const SDL_Keycode k = sym.sym;
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return '1' + (k - SDLK_KP_1);
    if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
    switch (k) {
        // SDL numbers keypad 0 after keypad 9, so the keypad range test above cannot cover it.
        case SDLK_KP_0: return '0';
        case SDLK_BACKSPACE: return key::Back;
        case SDLK_TAB: return key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return key::Enter;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return key::Control;
        case SDLK_LALT:
        case SDLK_RALT: return 18;
        case SDLK_ESCAPE: return key::Escape;
        case SDLK_SPACE: return key::Space;
        case SDLK_LEFT: return key::Left;
        case SDLK_UP: return key::Up;
        case SDLK_RIGHT: return key::Right;
        case SDLK_DOWN: return key::Down;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        case SDLK_END: return 35;
        case SDLK_HOME: return 36;
        case SDLK_INSERT: return 45;
        case SDLK_DELETE: return 46;
        default: return 0x1000 + static_cast<int>(sym.scancode);
    }
}

// A result of 0 tells the caller to post no Char event.
char16_t controlCharOf(const SDL_Keysym& sym) {
    switch (sym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return 13;
        case SDLK_ESCAPE: return 27;
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        default: return 0;
    }
}

}  // namespace tk
