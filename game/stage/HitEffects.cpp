// SPDX-License-Identifier: MIT
// The white flash of a hit given and the red flash of a hit taken.
#include "game/Unit1.h"
#include "toolkit/Application.h"

namespace {

void flash(TForm1& form, tk::Color colour) {
    tk::Application& app = tk::Application::instance();
    form.Flash->setColor(colour);
    for (bool on : {true, false, true}) {
        form.Flash->setVisible(on);
        app.ProcessMessages();
        app.sleepMs(10);
    }
    form.Flash->hide();
}

}  // namespace

void TForm1::atkeffect() { flash(*this, tk::clWhite); }
void TForm1::dmgeffect() { flash(*this, tk::clRed); }
