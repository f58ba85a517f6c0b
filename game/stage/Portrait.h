// SPDX-License-Identifier: MIT
#pragma once
// Keeping the scene readable: the portrait above the people of a place, and no balloon
// left over from another place.
class TForm1;

namespace stage {

// Puts the portrait layer above the scene (slots, player character, balloon, front
// layer) and below whatever already stood above the front layer (the message window,
// choices, panels, the click surface), keeping their order. Called when a portrait shows.
void liftportrait(TForm1& f);

// Takes the balloon down at once: the place it stood in is being left.
void takedownballoon(TForm1& f);

}  // namespace stage
