// SPDX-License-Identifier: MIT
// Walking by mouse: a button held anywhere over the scene in action mode, or with an
// item in hand.
#include "game/Unit1.h"

namespace {

bool canwalk(const TForm1& form) { return form.bamen == u"koudou" || form.bamen == u"itemuse"; }

}  // namespace

void TForm1::ClicklabelMouseDown(tk::Control& Sender, tk::MouseButton /*Button*/, int X, int Y) {
    if (!canwalk(*this)) return;
    clearcommand();
    mouse_x = Sender.left() + X;
    mouse_y = Sender.top() + Y;
    mousedown = true;
}

void TForm1::ClicklabelMouseMove(tk::Control& Sender, int X, int Y) {
    if (!mousedown || !canwalk(*this)) return;
    mouse_x = Sender.left() + X;
    mouse_y = Sender.top() + Y;
}

void TForm1::ClicklabelMouseUp(tk::Control& /*Sender*/, tk::MouseButton /*Button*/, int /*X*/, int /*Y*/) {
    if (!canwalk(*this)) return;
    movecancel();
    showcommand();
    mousedown = false;
}
