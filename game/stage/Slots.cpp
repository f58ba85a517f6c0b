// SPDX-License-Identifier: MIT
// Object and people slots: an image control placed in place coordinates and made active.
#include "game/Unit1.h"
#include "game/form/Decimal.h"

namespace {

void placeSlot(TForm1& form, const std::string& slotName, std::u16string_view filename, int x, int y,
               bool hotSpotWhenEmpty) {
    tk::Image& slot = form.imageNamed(slotName);
    if (filename.empty()) {
        if (hotSpotWhenEmpty) {
            // An invisible 2 x 2 area that the action commands can still find.
            slot.setAutoSize(false);
            slot.setWidth(2);
            slot.setHeight(2);
        }
    } else {
        form.ImagefromRS(slotName, filename, "bmp");
        slot.setAutoSize(true);  // takes the picture's size again after being a hot spot
    }
    slot.setLeft(x + form.Bg->left());
    slot.setTop(y + form.Bg->top());
    slot.setEnabled(true);
}

}  // namespace

void TForm1::showobj(int no, std::u16string_view filename, int x, int y) {
    placeSlot(*this, "obj" + qm::decimalAscii(no), filename, x, y, true);
}

void TForm1::showppl(int no, std::u16string_view filename, int x, int y) {
    placeSlot(*this, "ppl" + qm::decimalAscii(no), filename, x, y, false);
}
