// Walking by mouse: a button held anywhere over the scene in action mode.
#include "game/Unit1.h"

void TForm1::ClicklabelMouseDown(tk::Control& Sender, tk::MouseButton /*Button*/, int X, int Y) {
    if (bamen != u"koudou") return;
    clearcommand();
    mouse_x = Sender.left() + X;
    mouse_y = Sender.top() + Y;
    mousedown = true;
}

void TForm1::ClicklabelMouseMove(tk::Control& Sender, int X, int Y) {
    if (!mousedown || bamen != u"koudou") return;
    mouse_x = Sender.left() + X;
    mouse_y = Sender.top() + Y;
}

void TForm1::ClicklabelMouseUp(tk::Control& /*Sender*/, tk::MouseButton /*Button*/, int /*X*/, int /*Y*/) {
    if (bamen != u"koudou") return;
    movecancel();
    showcommand();
    mousedown = false;
}
