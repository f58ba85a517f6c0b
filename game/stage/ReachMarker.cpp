// SPDX-License-Identifier: MIT
// The reach marker: a small "▼" standing over what an action would apply to now, so the
// player can tell where to stand. It follows the same rule as the action commands.
#include "game/Unit1.h"
#include "game/stage/Reach.h"

namespace stage {
namespace {

constexpr int kGap = 2;  // pixels between the marker and the top of its slot

tk::Label& marker(const TForm1& f) { return f.labelNamed("Reachmarker"); }

// Standing still in action mode or with an item in hand, with no list up, and the player
// has not turned the marker off.
bool standing(const TForm1& f) {
    if (!f.reachmarkeron()) return false;
    const bool mode = f.bamen == u"koudou" || f.bamen == u"itemuse";
    return mode && !f.menumode && f.nowcommand.empty() && !f.mousedown && !f.keycontrol && f.walk_charge == 0;
}

}  // namespace

void updatereachmarker(TForm1& f) {
    const std::string slot = standing(f) ? reachslot(f) : std::string();
    if (slot.empty()) {
        hidereachmarker(f);
        return;
    }
    const tk::Image& target = f.imageNamed(slot);
    tk::Label& m = marker(f);
    m.setLeft(target.left() + target.width() / 2 - m.width() / 2);
    m.setTop(target.top() - m.height() - kGap);
    // An answer's balloon over the same target: the marker stands on top of it.
    const tk::Image& b = *f.balloon;
    const bool apart = m.left() + m.width() <= b.left() || b.left() + b.width() <= m.left() ||
                       m.top() + m.height() <= b.top() || b.top() + b.height() <= m.top();
    if (b.visible() && b.picture() && !apart) m.setTop(b.top() - m.height() - kGap);
    m.show();
}

void hidereachmarker(TForm1& f) { marker(f).hide(); }

}  // namespace stage
