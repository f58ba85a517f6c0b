// SPDX-License-Identifier: MIT
// The item list: the inventory shown page by page in the eight choice labels, with a
// page label and two arrows.
#include "game/Unit1.h"
#include "game/form/Decimal.h"
#include "game/form/TextFit.h"

namespace {

// The choice labels show "　1." before a name.
constexpr int kSelectPrefixRoom = 36;
constexpr tk::Color kCursorHover = 0x8BCFE5;  // red 229, green 207, blue 139
// The message window under the list, until the pointer rests on an item.
constexpr const char16_t* kListHint = u"どれを手に取ろうか。（指した持ち物の説明がここに出ます）";

int pagecount(TForm1& form) { return (form.haveitem() + 7) / 8; }

void showarrow(tk::Label& arrow) {
    arrow.setEnabled(true);
    arrow.setVisible(true);
    arrow.bringToFront();
}

}  // namespace

void TForm1::cmd_item() {
    clearselect();
    pastcommand.clear();
    if (haveitem() == 0) {
        Meswin->setCaption(u"何も持っていない。");
        return;
    }
    showitempage = 1;
    showitem();
    Select_label->setCaption(u"持ち物　1/" + qm::decimal(pagecount(*this)));
    nowcommand = u"item";
    pastcommand = u"item";
    showselect();
    Meswin->setCaption(kListHint);
}

void TForm1::showitem() {
    for (int i = 1; i <= 8; ++i) {
        const int s = showitempage + i - 1;
        if (s >= 1 && s <= 50 && item[s] > 0) {
            select[i] = item[s];
            selectcaption[i] = itemname(item[s]);
            qm::cutToWidth(labelNamed("Select" + std::to_string(i)), selectcaption[i],
                           labelNamed("Select" + std::to_string(i)).width() - kSelectPrefixRoom);
        }
    }
    if (showitempage > 1 && showitempage - 1 <= 50 && item[showitempage - 1] > 0) showarrow(*Itemcursor_up);
    if (showitempage >= 0 && showitempage + 8 <= 50 && item[showitempage + 8] > 0) showarrow(*Itemcursor_down);
}

namespace {

void turnpage(TForm1& form, int delta) {
    form.clearselect();
    form.showitempage += delta;
    form.showitem();
    form.Select_label->setCaption(u"持ち物　" + qm::decimal(form.showitempage / 8 + 1) + u"/" +
                                  qm::decimal(pagecount(form)));
    form.nowcommand = u"item";
    form.showselect();
    form.Meswin->setCaption(kListHint);
}

}  // namespace

void TForm1::itemdown() { turnpage(*this, 8); }
void TForm1::itemup() { turnpage(*this, -8); }

void TForm1::Itemcursor_downClick(tk::Control& /*Sender*/) { itemdown(); }
void TForm1::Itemcursor_upClick(tk::Control& /*Sender*/) { itemup(); }

void TForm1::CursorMouseMove(tk::Control& Sender, int /*X*/, int /*Y*/) {
    labelNamed(Sender.name()).setFontColor(kCursorHover);
}

void TForm1::CursorMouseLeave(tk::Control& Sender) { labelNamed(Sender.name()).setFontColor(tk::clWhite); }
