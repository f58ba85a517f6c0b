// Skipping: while Ctrl (or the pad's skip button) is held in message mode each line is shown at once and the next
// one follows on the next frame. It waits at a choice, and stops at the end of message
// mode and when Ctrl comes up.
#include "game/Unit1.h"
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
    if (nowcommand == u"sentaku" || printchu != 0 || panelshown()) return;
    clickmes();
}
