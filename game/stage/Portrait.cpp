// The portrait layer while a portrait is up: above everything the scene is made of (the
// slots, the player character, the balloon and the front layer), so that nobody standing
// in a place can cut through a face; what stands above the front layer (the message
// window, the choices, the panels, the click surface) stays above the portrait.
#include <algorithm>
#include <vector>

#include "game/Unit1.h"

void TForm1::liftportrait() {
    const std::vector<tk::Control*> order = stackingOrder();  // a copy: the loop reorders
    const auto front = std::find(order.begin(), order.end(), Bg_front);
    const auto portrait = std::find(order.begin(), order.end(), Chara);
    if (front == order.end() || portrait == order.end() || portrait > front) return;
    Chara->bringToFront();
    for (auto it = front + 1; it != order.end(); ++it) (*it)->bringToFront();
}
