// SPDX-License-Identifier: MIT
// What the four command buttons (and the keys 1 to 4) do in each screen mode.
#include "game/Unit1.h"
#include "game/menu/SaveFile.h"

void TForm1::Com1Click(tk::Control& Sender) {
    if (Sender.enabled()) cmdbutton1();
}
void TForm1::Com2Click(tk::Control& Sender) {
    if (Sender.enabled()) cmdbutton2();
}
void TForm1::Com3Click(tk::Control& Sender) {
    if (Sender.enabled()) cmdbutton3();
}
void TForm1::Com4Click(tk::Control& Sender) {
    if (Sender.enabled()) cmdbutton4();
}

void TForm1::cmdbutton1() {
    if (bamen == u"koudou")
        com_basic(1);
    else if (bamen == u"menu")
        savemode();
    else if (bamen == u"itemuse") {
        // Use the item in hand on what is in reach: reaching out with it. This leaves the
        // item list for good, as putting the item away does, so the list does not come
        // back at the end of a later scene.
        pastcommand.clear();
        com_basic(3);
    }
    else if (bamen == u"title") {
        Chara->hide();  // the title's logo
        gamestart();
    }
}

void TForm1::cmdbutton2() {
    if (bamen == u"koudou") {
        com_basic(2);
    } else if (bamen == u"menu") {
        loadmode();
    } else if (bamen == u"title") {
        if (!qm::savefile::exists()) return;
        Chara->hide();  // the title's logo
        loadgamefile();
    }
}

void TForm1::cmdbutton3() {
    if (bamen == u"koudou")
        com_basic(3);
    else if (bamen == u"menu")
        decidesave();
    else if (bamen == u"title" && opensettings)
        opensettings();
}

void TForm1::cmdbutton4() {
    if (bamen == u"koudou")
        com_basic(4);
    else if (bamen == u"menu")
        closemenu();
    else if (bamen == u"itemuse")
        itemcancel();
}
