// SPDX-License-Identifier: MIT
// The action caption rack: the newest answer at the bottom, older ones moving up a row.
#include <algorithm>

#include "game/Unit1.h"
#include "game/form/TextFit.h"
#include "toolkit/font/Fonts.h"

namespace {

// Where a new caption starts.
constexpr int kCaptionLeft = 130;
// A caption longer than this is not even copied: no row of the rack shows as much.
constexpr std::size_t kMostCaptionUnits = 4096;

void takeText(tk::Label& to, const tk::Label& from) {
    to.setCaption(from.caption());
    to.setVisible(!to.caption().empty());
}

}  // namespace

void TForm1::act_caption_scroll() {
    tk::Label& c1 = labelNamed("act_caption1");
    tk::Label& c2 = labelNamed("act_caption2");
    tk::Label& c3 = labelNamed("act_caption3");
    tk::Label& c4 = labelNamed("act_caption4");
    takeText(c4, c3);
    takeText(c3, c2);
    takeText(c2, c1);
    c1.setCaption(u"");
    c1.hide();
}

void TForm1::clear_act_caption() {
    for (const char* name : {"act_caption1", "act_caption2", "act_caption3", "act_caption4"}) {
        tk::Label& c = labelNamed(name);
        c.setCaption(u"");
        c.hide();
    }
}

std::size_t TForm1::fitcaption(std::u16string& text) const {
    const tk::Label& c1 = labelNamed("act_caption1");
    // The room right of the caption's start, less the full-width space on either side.
    const int room = clientWidth() - kCaptionLeft - 2 * tk::font::lineWidth(c1.fontFace(), c1.fontHeight(), u"\u3000");
    return qm::cutToWidth(c1, text, room);
}

void TForm1::act_caption_entry(std::u16string_view text) {
    act_caption_scroll();
    tk::Label& c1 = labelNamed("act_caption1");
    std::u16string shown(text.substr(0, std::min<std::size_t>(text.size(), kMostCaptionUnits)));
    fitcaption(shown);
    c1.setCaption(u"\u3000" + shown + u"\u3000");
    c1.show();
    c1.setLeft(kCaptionLeft);
    caption_time = 500;
}
