// SPDX-License-Identifier: MIT
#pragma once
// What an action would apply to now: the slot in reach in front of the player character,
// and the marker that shows it.
#include <string>

class TForm1;

namespace stage {

// The name of the slot ("ppl3", "obj1") that an action command would act on with the
// character where it stands, or empty when nothing is in reach. The last active slot in
// reach in the order ppl1..ppl6, obj1..obj10 wins.
std::string reachslot(const TForm1& f);

// Shows the reach marker over that slot while the player stands in action mode or with an
// item in hand, and hides it otherwise (walking, a script, the menu, the item list, or
// turned off in the menu's settings).
void updatereachmarker(TForm1& f);
void hidereachmarker(TForm1& f);

}  // namespace stage
