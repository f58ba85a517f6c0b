// SPDX-License-Identifier: MIT
// Hiding the message window to look at the picture: H, or the right button in a story
// scene. The text, the page cursor and the choices go; a transparent cover takes the next
// click, and the next click, key or pad button brings them back without doing anything else.
#include "game/Unit1.h"

void TForm1::hidemessagewindow() {
    if (bamen != u"mes" || printchu != 0 || panelshown()) return;
    meswinparts.clear();
    std::vector<tk::Control*> parts{Meswin, Pagecursor, Select_label};
    for (int k = 1; k <= 8; ++k) parts.push_back(&labelNamed("Select" + std::to_string(k)));
    for (tk::Control* c : parts) {
        if (!c->visible()) continue;
        meswinparts.push_back(c);
        c->hide();
    }
    meswinhidden = true;
    Panelcover->setTransparent(true);
    Panelcover->show();
    Panelcover->bringToFront();
    showmodemark();
}

void TForm1::showmessagewindow() {
    if (!meswinhidden) return;
    meswinhidden = false;
    for (tk::Control* c : meswinparts) c->show();
    meswinparts.clear();
    Panelcover->hide();
    showmodemark();
}
