// The action caption rack: the newest answer at the bottom, older ones moving up a row.
#include "game/Unit1.h"

namespace {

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

void TForm1::act_caption_entry(std::u16string_view text) {
    act_caption_scroll();
    tk::Label& c1 = labelNamed("act_caption1");
    c1.setCaption(u"\u3000" + std::u16string(text) + u"\u3000");
    c1.show();
    c1.setLeft(130);
    caption_time = 500;
}
