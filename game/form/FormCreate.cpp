// SPDX-License-Identifier: MIT
// Start-up and the end of the game.
#include "game/Unit1.h"
#include "game/menu/SaveFile.h"
#include "toolkit/Application.h"

void TForm1::FormCreate() {
    // The toolkit's window is fixed in size and offers no maximize, and it always
    // draws double-buffered: nothing to remove or switch on here.
    printchu = 0;
    balloon_time = 0;
    for (int k = 1; k <= 4; ++k) labelNamed("act_caption" + std::to_string(k)).setCaption(u"");
    menumode = false;
    loadsettings();
    loadseenlines();
    if (qm::savefile::exists())
        showtitle();
    else
        gamestart();
}

void TForm1::gamestart() {
    ImagefromRS("Backimg", u"back", "jpg");
    story = 1;
    for (int k = 1; k <= 50; ++k) flag[k] = 0;
    for (int k = 1; k <= 50; ++k) item[k] = 0;
    mesdemo = u"demo1";
    act_caption_mode = false;
    messagestart();
    unsavedprogress = false;  // the opening line alone is nothing to lose
}

void TForm1::gameclose() {
    saveseenlines();
    close();
}
