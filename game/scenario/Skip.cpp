// SPDX-License-Identifier: MIT
// Skipping: while Ctrl (or the pad's skip button) is held in message mode each line is shown at once and the next
// one follows on the next frame. It waits at a choice, and stops at the end of message
// mode and when Ctrl comes up, and pauses while an error box is up.
#include "game/Unit1.h"
#include "toolkit/Application.h"
#include "toolkit/Keys.h"

void TForm1::skipstart() {
    // A held key repeats its key-down: the running skip keeps its pace.
    if (bamen == u"mes" && !skiptimer->enabled()) skiptimer->setEnabled(true);
}

bool TForm1::skipping() const { return skiptimer->enabled() && skipheld(); }

void TForm1::skiptimerTimer(tk::Timer& /*Sender*/) {
    if (!skipheld() || bamen != u"mes") {
        skiptimer->setEnabled(false);
        return;
    }
    // An error box waits to be read: the lines behind it do not run on under it.
    if (nowcommand == u"sentaku" || printchu != 0 || panelshown() ||
        tk::Application::instance().errorBox().shown())
        return;
    clickmes();
}
