// SPDX-License-Identifier: MIT
// The speech balloon over the target of the last action.
#include <string>

#include "game/Unit1.h"
#include "game/form/Decimal.h"

namespace {

// The slot control named by `name` ("obj1".."obj10", "ppl1".."ppl6"), or nullptr.
tk::Image* slotNamed(const TForm1& form, std::u16string_view name) {
    for (const auto& [prefix, count] : {std::pair<std::u16string_view, int>{u"obj", 10}, {u"ppl", 6}}) {
        for (int no = 1; no <= count; ++no) {
            if (name == std::u16string(prefix) + qm::decimal(no))
                return &form.imageNamed(std::string(prefix.begin(), prefix.end()) + qm::decimalAscii(no));
        }
    }
    return nullptr;
}

}  // namespace

void TForm1::balloon_place(char16_t n) {
    tk::Image* slot = slotNamed(*this, activeobj);
    if (!slot) {
        // A balloon command before any action has found a target: nothing to stand over.
        balloon->hide();
        return;
    }
    balloon->setLeft(slot->left() + slot->width() / 2 - 15);
    balloon->setTop(slot->top() - 18);
    if (n != u'0') {
        ImagefromRS("balloon", u"balloon" + std::u16string(1, n), "bmp");
        balloon->show();
        balloon_time = 250;
    } else {
        balloon->hide();
    }
}
