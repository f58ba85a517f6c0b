// SPDX-License-Identifier: MIT
// The title screen, shown at start-up when a saved game exists: the drawn logo over the
// city at night, and a new game or the continuation of the saved one, through the command
// buttons 1 and 2 or the keys 1 and 2; and 3, the settings, while a settings screen is
// connected (TForm1::opensettings).
#include "game/Unit1.h"

namespace {

void placebutton(TForm1& form, int n, std::u16string caption, int left, int top) {
    const std::string no = std::to_string(n);
    tk::Label& label = form.labelNamed("Com" + no);
    tk::Image& frame = form.imageNamed("Comf" + no);
    label.setCaption(std::move(caption));
    for (tk::Control* c : {static_cast<tk::Control*>(&frame), static_cast<tk::Control*>(&label)}) {
        c->setLeft(left);
        c->setTop(top);
    }
}

void hidebutton(TForm1& form, int n) {
    const std::string no = std::to_string(n);
    for (tk::Control* c : {static_cast<tk::Control*>(&form.imageNamed("Comf" + no)),
                           static_cast<tk::Control*>(&form.labelNamed("Com" + no))}) {
        c->setVisible(false);
        c->setEnabled(false);
    }
}

}  // namespace

void TForm1::showtitle() {
    clearselect();
    ImagefromRS("Backimg", u"back", "jpg");
    ImagefromRS("Bg", u"bg100", "jpg");  // the city at night, the story's first picture
    bamen = u"title";
    unsavedprogress = false;
    // Outside action mode and the menu the bar shows the buttons 1, 2 and 4 on top of
    // everything; the title wants 1 and 2 (and 3, the settings), one above the other in
    // the middle.
    showcommand();
    hidebutton(*this, 4);
    constexpr int kWidth = 84;
    constexpr int kHeight = 22;
    const int left = (clientWidth() - kWidth) / 2;
    const int top = clientHeight() / 2 - kHeight - 2;
    placebutton(*this, 1, u"1:はじめから", left, top);
    placebutton(*this, 2, u"2:つづきから", left, top + kHeight + 4);
    if (opensettings) {
        placebutton(*this, 3, u"3:設定", left, top + 2 * (kHeight + 4));
        for (tk::Control* c : {static_cast<tk::Control*>(&imageNamed("Comf3")), static_cast<tk::Control*>(&labelNamed("Com3"))}) {
            c->setVisible(true);
            c->setEnabled(true);
        }
    }
    ImagefromRS("Chara", u"ch005", "bmp");  // the logo, above the buttons
    Chara->show();
    Meswin->setLeft(24);
    Meswin->setTop(380);
    Meswin->setCaption(u"「つづきから」を選ぶと、記録した場面から続けられます。");
}
