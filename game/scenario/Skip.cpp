// SPDX-License-Identifier: MIT
// Skipping: while Ctrl (or the pad's skip button) is held in message mode each line is
// shown at once and the next one follows on the next frame. It waits at a choice, behind
// a panel and while an error box is up, and stops at the end of message mode and when the
// key comes up. It stops at the first line the player has never seen (that line types as
// usual) unless the settings skip unseen lines too; pressed again there, it goes on.
#include "game/Unit1.h"
#include "game/menu/Settings.h"
#include "toolkit/Application.h"

void TForm1::skipstart() {
    // A held key repeats its key-down: the running skip keeps its pace.
    if (bamen == u"mes" && !skiptimer->enabled()) skiptimer->setEnabled(true);
    showmodemark();
}

bool TForm1::skipping() const { return skiptimer->enabled() && skipheld() && !skipblocked; }

void TForm1::noteshownline(std::u16string_view script, int line) {
    const bool fresh = markseen(script, line);
    const bool skipunseen = settingchoice[qm::settings::SkipUnseen] != 0;
    if (fresh && skipping() && !skipunseen) {
        skipblocked = true;
        showmodemark();
    }
}

void TForm1::skiptimerTimer(tk::Timer& /*Sender*/) {
    showmodemark();  // the mark follows whatever opened or closed since the last frame
    if (!skipheld() || bamen != u"mes") {
        skiptimer->setEnabled(false);
        skipblocked = false;
        showmodemark();
        return;
    }
    // An error box waits to be read: the lines behind it do not run on under it.
    if (skipblocked || nowcommand == u"sentaku" || printchu != 0 || panelshown() ||
        tk::Application::instance().errorBox().shown())
        return;
    clickmes();
}
