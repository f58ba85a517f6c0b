// SPDX-License-Identifier: MIT
// Closing the window: with progress that no save holds, the game asks first (yes / no on
// the option panel); from the title screen, after a save, or with nothing played since
// the game started or was continued, the window closes at once. The lines seen are
// written either way.
#include "game/Unit1.h"

bool TForm1::FormCloseQuery() {
    if (optionpanel == OptionPanel::Close) return false;  // the question is already asked
    if (!unsavedprogress || bamen == u"title") {
        saveseenlines();
        return true;
    }
    // Whatever panel is open gives way to the question; "no" leaves the game as it was below.
    if (Helpwin->visible()) closehelp();
    if (Backlogwin->visible()) closebacklog();
    if (meswinhidden) showmessagewindow();
    if (optionpanel != OptionPanel::None) closeoptions();
    optionpanel = OptionPanel::Close;
    optionfocus = 1;  // "no": a stray Enter keeps the game
    showoptions();
    return false;
}

void TForm1::closeanswer(bool yes) {
    closeoptions();
    if (!yes) return;
    saveseenlines();
    close();
}
