// SPDX-License-Identifier: MIT
// The end markers: "demo" name ".", "endcl" (start of the line), "endmes", "gameover",
// and the "end" that closes a page.
#include "game/Unit1.h"
#include "game/scenario/Step.h"
#include "game/scenario/TextOps.h"

namespace scenario {

void endMarkers(TForm1& f, Step& s) {
    std::size_t p;
    if ((p = s.line.find(u"demo")) != npos) {
        // Without a "." the name is empty, and loading it fails when the chain starts.
        const std::size_t d = s.line.find(u'.', p + 4);
        if (d == npos) {
            f.mesdemo.clear();
        } else {
            f.mesdemo = s.line.substr(p, d - p);
            s.line.erase(p, d + 1 - p);
        }
        f.Meswin->setCaption(u"");
        f.mesno = 0;
        s.end = Step::End::Chain;
    }
    if (startsWith(s.line, u"endcl")) {
        s.end = Step::End::End;
        f.Meswin->setCaption(u"");
        s.line.clear();
        f.mesmodeoff();
        if (f.pastcommand == u"item") f.cmd_item();
    }
    if ((p = s.line.find(u"endmes")) != npos) {
        s.end = Step::End::End;
        cut(s.line, p, 6);
        f.mesmodeoff();
    }
    if (s.line.find(u"gameover") != npos) {
        f.gameclose();  // nothing more is shown: the window is closing
        return;
    }
    // An "end" that closes the line is the end of a page: the interpreter should not reach
    // it, but the line that stands in for an item without a page carries one. Never shown.
    if (s.line.size() >= 3 && s.line.compare(s.line.size() - 3, 3, u"end") == 0) s.line.resize(s.line.size() - 3);
}

}  // namespace scenario
