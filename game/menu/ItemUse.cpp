// SPDX-License-Identifier: MIT
// Item-use mode: the chosen item in hand, and the way back to action mode.
#include "game/Unit1.h"
#include "game/form/GameFiles.h"
#include "game/form/TextFit.h"
#include "toolkit/Application.h"
#include "toolkit/Error.h"
#include "toolkit/Picture.h"

void TForm1::selectitemdecide() {
    nowcommand.clear();
    clearselect();
    equipitem = useitem;
    std::u16string name = itemname(useitem);
    qm::cutToWidth(*Meswin, name, Meswin->width() / 2);
    // The description takes the rest of its row, fitted as a story line is.
    std::u16string row = u"　" + name + u"…" + itemtext(useitem);
    const std::size_t cut = qm::cutToWidth(*Meswin, row, Meswin->width());
    Meswin->setCaption(name + u"を使う。\r\n\r\n" + row);
    itemuseon();
    if (cut > 0)
        tk::Application::instance().showError("items, item " + std::to_string(useitem) +
                                              ": the description is longer than the message window can show; " +
                                              std::to_string(cut) + " characters are not shown");
}

void TForm1::itemuseon() {
    // Button 1 applies the item in hand to whatever stands in reach (cmdbutton1); the
    // bar shows only the two buttons that work, at the character's feet (showcommand).
    labelNamed("Com1").setCaption(u"1:使う");
    labelNamed("Com2").setCaption(u"");
    labelNamed("Com3").setCaption(u"");
    labelNamed("Com4").setCaption(u"4:やめる");
    // The backdrop of item use exists only as a file. Without it the mode still opens
    // over the current backdrop, so the player can put the item away again.
    try {
        Backimg->setPicture(tk::Picture::loadFile(qm::gamefiles::gamefile("files/back.jpg")));
    } catch (const std::exception& e) {
        tk::Application::instance().showError(e.what());
    }
    bamen = u"itemuse";
    showcommand();
    showplace();
    // The player stays in view: button 1 uses the item on what stands in reach.
    showactor();
    nowcommand.clear();
}

void TForm1::itemcancel() {
    equipitem = 0;
    pastcommand.clear();
    koudouon();
    default_message_koudou();
}
