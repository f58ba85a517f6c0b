// SPDX-License-Identifier: MIT
#pragma once
#include <SDL.h>

#include <array>
#include <map>

namespace tk {

class Application;

// Game controllers in the window: opens each one SDL knows as a game controller when it
// is plugged in (also those present at the start), and turns its buttons, its D-pad, its
// left stick and its right trigger into the form's pad events (toolkit/Pad.h). Pads act
// as one: a button is down while any pad holds it. A pad pulled out lets go of what it
// held first.
class PadInput {
public:
    PadInput();
    ~PadInput();
    PadInput(const PadInput&) = delete;
    PadInput& operator=(const PadInput&) = delete;

    // True when the event was a controller's (and has been handled).
    bool translate(Application& app, const SDL_Event& ev);
    // The window lost the focus: every held button comes up.
    void releaseAll(Application& app);

private:
    static constexpr int kButtons = 13;  // tk::pad::Button values 1..12
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::array<bool, kButtons> held{};  // what this pad holds, by tk::pad::Button
        int stickX = 0, stickY = 0;
    };
    void set(Application& app, Pad& pad, int button, bool down);
    void stick(Application& app, Pad& pad);
    void remove(Application& app, SDL_JoystickID id);

    bool ready_ = false;
    std::map<SDL_JoystickID, Pad> pads_;
    std::array<int, kButtons> holders_{};  // how many pads hold each button
};

}  // namespace tk
