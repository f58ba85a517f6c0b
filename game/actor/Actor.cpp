// SPDX-License-Identifier: MIT
// The player character: its picture by facing and walk phase, one walking step, one step
// toward the pointer, and standing still.
#include "game/Unit1.h"

namespace {

// Walk phase 1..40 -> frame 1, 2, 3, 2, and the standing picture at 0 and 40.
const char16_t* frameDigit(int walkCharge) {
    if (walkCharge == 0) return u"";
    switch (walkCharge / 10) {  // truncates toward zero like the real division it stands for
        case 0: return u"1";
        case 1: return u"2";
        case 2: return u"3";
        case 3: return u"2";
        default: return u"";
    }
}

}  // namespace

void TForm1::showactor() {
    std::u16string name = actor_graphic;
    name += actor_dir == u"left" ? u"_l" : u"_r";
    name += frameDigit(walk_charge);
    // The frame timer asks for the picture on every tick; the one already shown is kept,
    // and one that is missing is reported once, not on every tick.
    if (actorMissingFor != actor_graphic) {
        actorMissing.clear();
        actorMissingFor = actor_graphic;
    }
    if ((name != actorShownName || !actorShownPicture || actor->picturePtr() != actorShownPicture) &&
        !actorMissing.contains(name)) {
        try {
            ImagefromRS("actor", name, "bmp");
        } catch (...) {
            actorMissing.insert(name);
            throw;
        }
        actorShownName = name;
        actorShownPicture = actor->picturePtr();
    }
    actor->setLeft(actor_x);
    actor->setTop(Bg->top() + actor_y);
}

void TForm1::actorwalk(std::u16string_view dir) {
    actor_dir = std::u16string(dir);
    walk_charge = walk_charge + 1;
    // Wide arithmetic: a script may have put the player anywhere in the integer range,
    // and the step must land on the bound rather than wrap around.
    long long x = actor_x;
    if (actor_dir == u"right")
        x += walk_speed;
    else if (actor_dir == u"left")
        x -= walk_speed;
    if (walk_charge == 41) walk_charge = 1;
    if (x < map_left) {
        actor_x = map_left;
        movecancel();
    } else if (x > map_right) {
        actor_x = map_right;
        movecancel();
    } else {
        actor_x = static_cast<int>(x);
    }
}

void TForm1::actormove() {
    const double target = mouse_x - chara_range / 6.0;
    const double band = chara_range - 8.0;
    if (actor_x < target - band)
        actorwalk(u"right");
    else if (actor_x > target + band)
        actorwalk(u"left");
}

void TForm1::movecancel() {
    walk_charge = 0;
    showactor();
}
