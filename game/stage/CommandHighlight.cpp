// SPDX-License-Identifier: MIT
// The pointer over a command button highlights it; leaving makes it normal again.
#include "game/Unit1.h"

namespace {

std::string frameOf(const tk::Control& label) {
    // "Com3" -> "Comf3"
    const std::string& n = label.name();
    return n.size() >= 4 ? std::string("Comf") + n[3] : std::string("Comf");
}

}  // namespace

void TForm1::ComMouseMove(tk::Control& Sender) {
    labelNamed(Sender.name()).setFontColor(0x4D4F51);
    ImagefromRS(frameOf(Sender), u"comf_s", "bmp");
}

void TForm1::ComMouseLeave(tk::Control& Sender) {
    labelNamed(Sender.name()).setFontColor(tk::clWhite);
    ImagefromRS(frameOf(Sender), u"comf", "bmp");
}
