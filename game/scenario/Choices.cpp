// SPDX-License-Identifier: MIT
// The choice list: the eight labels Select1..Select8, filled by scripts, the item
// list, the menu and the save and load questions, and the dispatch of a pick.
#include <string>

#include "game/Unit1.h"
#include "game/menu/SaveFile.h"

namespace {

std::string selectName(int k) { return "Select" + std::to_string(k); }

void layout(TForm1& f) {
    const std::u16string& mode = f.nowcommand;
    if (mode == u"save" || mode == u"load") {
        // The two answers stand in a column next to the question in the message window,
        // never on it: above it when the scene has room there, else below it.
        constexpr int kGap = 6;
        constexpr int kPitch = 28;
        const tk::Label& question = *f.Meswin;
        const int above = question.top() - kGap - kPitch - 22;
        const int first = above >= f.Bg->top() ? above : question.top() + question.height() + kGap;
        for (int k = 1; k <= 2; ++k) {
            auto& l = f.labelNamed(selectName(k));
            l.setWidth(216);
            l.setLeft(136);
            l.setTop(first + kPitch * (k - 1));
        }
    } else if (mode == u"sentaku" || mode == u"menu") {
        for (int k = 1; k <= 5; ++k) {
            auto& l = f.labelNamed(selectName(k));
            l.setWidth(240);
            l.setLeft(152 + 10 * (k - 1));
            l.setTop(112 + 30 * (k - 1));
        }
    } else if (mode == u"item") {
        // Four rows of two in the top right corner of the scene, wholly inside it, with the
        // page label and the arrows to their left: clear of the command bar at the
        // character's feet and of the message window below the scene, which describes the
        // item pointed at.
        constexpr int kPitch = 26;
        constexpr int kRight = 8;  // pixels from the right edge
        const int first = f.Bg->top() + 6;
        const int columns[2] = {f.clientWidth() - kRight - 2 * 160 - 8, f.clientWidth() - kRight - 160};
        for (int k = 1; k <= 8; ++k) {
            auto& l = f.labelNamed(selectName(k));
            l.setWidth(160);
            l.setLeft(columns[(k - 1) % 2]);
            l.setTop(first + kPitch * ((k - 1) / 2));
        }
        f.Select_label->setBounds(columns[0] - 6 - 114, first, 114, 25);
        for (tk::Label* arrow : {f.Itemcursor_up, f.Itemcursor_down}) arrow->setLeft(columns[0] - 6 - 13);
        f.Itemcursor_up->setTop(first + kPitch + 2);
        f.Itemcursor_down->setTop(first + 3 * kPitch + 2);
    }
}

}  // namespace

void TForm1::showselect() {
    layout(*this);
    for (int k = 1; k <= 8; ++k) {
        if (select[k] <= 0) continue;
        auto& l = labelNamed(selectName(k));
        l.bringToFront();
        l.setCaption(u"　" + std::u16string(1, static_cast<char16_t>(u'0' + k)) + u"." + selectcaption[k]);
        l.setEnabled(true);
        l.show();
    }
    if (nowcommand != u"sentaku" && bamen != u"menu") {
        // Above the front layer of the place, which would otherwise hide the page label.
        Select_label->bringToFront();
        Select_label->show();
        Select_label->setEnabled(true);
    }
    if (nowcommand != u"menu" && nowcommand != u"save" && nowcommand != u"load") Chara->hide();
}

void TForm1::clearselect() {
    for (int k = 1; k <= 8; ++k) {
        select[k] = 0;
        selectcaption[k].clear();
        auto& l = labelNamed(selectName(k));
        l.setEnabled(false);
        l.hide();
    }
    Select_label->hide();
    Select_label->setEnabled(false);
    Itemcursor_up->setEnabled(false);
    Itemcursor_up->hide();
    Itemcursor_down->setEnabled(false);
    Itemcursor_down->hide();
    Meswin->setCaption(u"");
}

void TForm1::Selectmove() {
    for (int k = 1; k <= 8; ++k) {
        auto& l = labelNamed(selectName(k));
        if (l.left() > 142) l.setLeft(l.left() - 1);
    }
}

void TForm1::SelectMouseMove(tk::Control& Sender) {
    if (auto* l = dynamic_cast<tk::Label*>(&Sender)) l->setFontColor(tk::rgb(175, 166, 136));
    // In the item list the message window describes the item pointed at.
    const std::string& name = Sender.name();
    if (nowcommand == u"item" && name.size() == 7 && name[6] >= '1' && name[6] <= '8') {
        const int itemno = select[static_cast<std::size_t>(name[6] - '0')];
        if (itemno > 0 && itemno != 9999) Meswin->setCaption(itemname(itemno) + u"…" + itemtext(itemno));
    }
}

void TForm1::SelectMouseLeave(tk::Control& Sender) {
    if (auto* l = dynamic_cast<tk::Label*>(&Sender)) l->setFontColor(tk::clWhite);
}

void TForm1::SelectClick(tk::Control& Sender) {
    const std::string& name = Sender.name();
    if (name.size() < 7 || name[6] < '1' || name[6] > '8') return;
    selectdecide(name[6] - '0');
}

void TForm1::selectdecide(int i) {
    if (i < 1 || i > 8 || select[i] <= 0) return;
    if (nowcommand == u"sentaku") {
        // The read-back keeps the choices offered, the one picked marked.
        std::u16string offered;
        for (int k = 1; k <= 8; ++k) {
            if (select[k] <= 0) continue;
            if (!offered.empty()) offered += u"\r\n";
            offered += (k == i ? u"　▶ " : u"　　 ") + selectcaption[k];
        }
        backlogadd(std::move(offered));
        mesno = select[i] - 1;
        clearselect();
        clickmes();
    } else if (nowcommand == u"item") {
        if (select[i] == 9999) {
            pastcommand = u"item";
        } else {
            useitem = select[i];
            selectitemdecide();
        }
    } else if (nowcommand == u"menu") {
        if (i == 1)
            decidesave();
        else if (i == 2)
            closemenu();
        else if (i == 3)
            showsettings();
        else if (i == 4)
            toggleauto();  // the entry shows the new value
    } else if (nowcommand == u"save") {
        if (i == select[1]) {
            savegamefile();
            closemenu();
            Meswin->setCaption(u"記録を書きとめた。");
        } else if (i == select[2]) {
            openmenu();
        }
    } else if (nowcommand == u"load") {
        if (i == select[1]) {
            if (qm::savefile::exists()) {
                // A damaged save file is refused while the menu is still open, so the
                // player stays in the menu with the game as it was.
                try {
                    const std::string path = qm::savefile::path();
                    qm::savefile::load(path);
                } catch (const std::exception&) {
                    openmenu();
                    throw;
                }
                closemenu();
                loadgamefile();
            } else {
                openmenu();
                Meswin->setCaption(u"何も記録が無い…");
            }
        } else if (i == select[2]) {
            openmenu();
        }
    }
}
