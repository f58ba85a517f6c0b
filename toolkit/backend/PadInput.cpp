// SPDX-License-Identifier: MIT
// Game controllers turned into the form's pad events.
#include "toolkit/backend/PadInput.h"

#include "toolkit/Application.h"
#include "toolkit/Pad.h"

namespace tk {
namespace {

// Past this the stick counts as pushed; back under the lower value as let go, so that a
// stick resting near the edge does not chatter.
constexpr int kStickOn = 16000;
// The gap between the two thresholds keeps the old state: readings of 12000, 16000, 12000 and 7999
// give up, down, down, up.
constexpr int kStickOff = 8000;
// A trigger axis runs from 0 to 32767, so it goes on at about half travel and off at about a
// quarter.
constexpr int kTriggerOn = 16384;
constexpr int kTriggerOff = 8192;

// Returns 0 for a button the form has no use for; translate() skips it, since real button values
// start at 1.
int buttonOf(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return pad::A;
        case SDL_CONTROLLER_BUTTON_B: return pad::B;
        case SDL_CONTROLLER_BUTTON_X: return pad::X;
        case SDL_CONTROLLER_BUTTON_Y: return pad::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return pad::Back;
        case SDL_CONTROLLER_BUTTON_START: return pad::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return pad::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return pad::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return pad::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return pad::Right;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return pad::Skip;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return pad::Auto;
        default: return 0;
    }
}

// The new state of a direction: on past kStickOn, off under kStickOff, else as it was.
bool pushed(int value, bool was) { return was ? value >= kStickOff : value >= kStickOn; }

// The key field carries the button for PadDown and PadUp, and 1 or 0 for PadPlugged.
void post(Application& app, InputEvent::Type type, int key) {
    InputEvent e{type};
    e.key = key;
    app.post(e);
}

}  // namespace

PadInput::PadInput() {
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;  // no pads without it; the game goes on
}

PadInput::~PadInput() {
    // Controllers must be closed while their subsystem is still up. No PadUp events are posted
    // here.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool PadInput::translate(Application& app, const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which);  // a device index here
            if (!c) return true;
            // Later events name the pad by its instance id, not by the device index, so the id is
            // the map key.
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (pads_.count(id)) {
                // SDL counts opens of the same controller, so this close only drops the extra
                // reference and the stored pointer stays valid.
                SDL_GameControllerClose(c);  // already open (reported at start and again)
                return true;
            }
            pads_[id].controller = c;
            post(app, InputEvent::Type::PadPlugged, 1);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            remove(app, ev.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = pads_.find(ev.cbutton.which);
            if (it == pads_.end()) return true;
            if (const int b = buttonOf(ev.cbutton.button)) set(app, it->second, b, ev.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads_.find(ev.caxis.which);
            if (it == pads_.end()) return true;
            // This local does not get in the way of pad::Skip below: a name before :: is looked up
            // among namespaces and types, not variables.
            Pad& pad = it->second;
            switch (ev.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: pad.stickX = ev.caxis.value; stick(app, pad); break;
                case SDL_CONTROLLER_AXIS_LEFTY: pad.stickY = ev.caxis.value; stick(app, pad); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
                    const bool was = pad.held[pad::Skip];
                    const bool on = was ? ev.caxis.value >= kTriggerOff : ev.caxis.value >= kTriggerOn;
                    if (on != was) set(app, pad, pad::Skip, on);
                    break;
                }
                default: break;
            }
            return true;
        }
        default: return false;
    }
}

// The stick's four directions (y grows downwards), each a button of its own.
void PadInput::stick(Application& app, Pad& pad) {
    // Each axis feeds two opposite directions: stickX = -20000 gives Left 20000 (on) and Right
    // -20000 (off). A diagonal can hold two at once. The stick fields are int, so negating -32768
    // does not overflow.
    const struct {
        int button;
        int value;
    } dirs[] = {{pad::Left, -pad.stickX}, {pad::Right, pad.stickX}, {pad::Up, -pad.stickY}, {pad::Down, pad.stickY}};
    for (const auto& d : dirs) {
        const bool was = pad.held[d.button];
        const bool now = pushed(d.value, was);
        if (now != was) set(app, pad, d.button, now);
    }
}

// Every change of a held flag goes through here, which keeps holders_ equal to the number of pads
// holding the button. If two pads press A, the count goes 1, 2 and only the first posts PadDown;
// as they let go it goes 1, 0 and only the last posts PadUp.
void PadInput::set(Application& app, Pad& pad, int button, bool down) {
    // A repeated state must stop here, or the same pad would be counted twice.
    if (pad.held[button] == down) return;
    pad.held[button] = down;
    int& n = holders_[button];
    n += down ? 1 : -1;
    if (down && n == 1) post(app, InputEvent::Type::PadDown, button);
    if (!down && n == 0) post(app, InputEvent::Type::PadUp, button);
}

void PadInput::remove(Application& app, SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    // The releases need the Pad entry, so they come before the erase; the form sees them before
    // PadPlugged 0. Index 0 is no button.
    for (int b = 1; b < kButtons; ++b) set(app, it->second, b, false);
    SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
    post(app, InputEvent::Type::PadPlugged, 0);
}

void PadInput::releaseAll(Application& app) {
    for (auto& [id, pad] : pads_) {
        for (int b = 1; b < kButtons; ++b) set(app, pad, b, false);
        // stick() looks at both axes on any motion, so an old value left here would press its
        // direction again when the other axis moved.
        pad.stickX = pad.stickY = 0;
    }
}

}  // namespace tk
