// SPDX-License-Identifier: MIT
// What one scene must not leave on the next. A portrait that is up stands above
// everything the scene is made of (the slots, the player character, the balloon and the
// front layer), so that nobody standing in a place can cut through a face; what stands
// above the front layer (the message window, the choices, the panels, the click surface)
// stays above the portrait.
#include <algorithm>
#include <vector>

#include "game/Unit1.h"
#include "game/stage/Portrait.h"

namespace stage {

void liftportrait(TForm1& f) {
    const std::vector<tk::Control*> order = f.stackingOrder();  // a copy: the loop reorders
    const auto front = std::find(order.begin(), order.end(), f.Bg_front);
    const auto portrait = std::find(order.begin(), order.end(), f.Chara);
    if (front == order.end() || portrait == order.end() || portrait > front) return;
    f.Chara->bringToFront();
    for (auto it = front + 1; it != order.end(); ++it) (*it)->bringToFront();
}

void takedownballoon(TForm1& f) {
    f.balloon->hide();
    f.balloon_time = 0;
}

}  // namespace stage
