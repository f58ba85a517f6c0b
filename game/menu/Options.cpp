// SPDX-License-Identifier: MIT
// The option panel over the screen: the story scene's menu (Esc in a story scene), the
// settings screen (from the menu, the story scene's menu and the title screen) and the
// question asked before closing with unsaved progress. A row is picked by a click, by its
// number key, or by moving the focus with Up and Down (the pad's too) and pressing Enter
// (the pad's A); Left and Right step a setting back and forth; Esc, the right button and
// the pad's B go back.
#include <algorithm>
#include <string>
#include <vector>

#include "game/Unit1.h"
#include "game/menu/Settings.h"
#include "toolkit/Keys.h"

namespace {

namespace settings = qm::settings;

constexpr int kRows = 10;  // rows with a number key: 1 to 9, then 0
// The box: its heading, then the rows, as tall as they need and in the middle of the window.
constexpr int kBoxTop = 40;
constexpr int kHeadingHeight = 56;
constexpr int kRowStep = 24;
constexpr int kBoxMargin = 12;
constexpr tk::Color kFocusColor = tk::rgb(60, 56, 48);
constexpr tk::Color kRowColor = tk::clBlack;

std::string rowName(int row) { return "Optionrow" + std::to_string(row + 1); }
std::string valueName(int row) { return "Optionvalue" + std::to_string(row + 1); }

// The number key of a row, from 0: 1 to 9, then 0.
char16_t rowKey(int row) { return row < 9 ? static_cast<char16_t>(u'1' + row) : u'0'; }

std::u16string onoff(bool on) { return on ? u"入" : u"切"; }

struct Screen {
    std::u16string heading;  // a title and one line of note
    std::vector<std::u16string> rows;
    std::vector<std::u16string> values;  // a setting's value beside each row that has one
};

Screen screenOf(const TForm1& f) {
    Screen s;
    switch (f.optionpanel) {
        case TForm1::OptionPanel::StoryMenu:
            s.heading = u"メニュー\r\n記録は探索の場面（コマンドを選ぶ場面）のメニューでできます。";
            s.rows = {u"オート　" + onoff(f.autoon()), u"読み返す", u"設定", u"もどる"};
            break;
        case TForm1::OptionPanel::Settings: {
            s.heading = u"設定\r\n←→：変える　↑↓：選ぶ　Esc・右クリック：もどる";
            const auto table = settings::table();
            for (std::size_t k = 0; k < table.size(); ++k) {
                const auto& value = table[k].values[static_cast<std::size_t>(f.settingchoice[k])];
                s.rows.emplace_back(table[k].caption);
                s.values.push_back(u"◀ " + std::u16string(value.shown) + u" ▶");
            }
            s.rows.emplace_back(u"もどる");
            break;
        }
        case TForm1::OptionPanel::Close:
            s.heading = u"記録していない進みがあります。\r\nゲームを終了しますか？";
            s.rows = {u"はい（終了する）", u"いいえ（続ける）"};
            break;
        case TForm1::OptionPanel::None: break;
    }
    return s;
}

int rowCount(const TForm1& f) { return static_cast<int>(screenOf(f).rows.size()); }

}  // namespace

void TForm1::showoptions() {
    const Screen s = screenOf(*this);
    const int count = static_cast<int>(s.rows.size());
    if (optionfocus >= count) optionfocus = count - 1;
    if (optionfocus < 0) optionfocus = 0;
    Panelcover->setTransparent(true);
    const int boxHeight = kHeadingHeight + count * kRowStep + kBoxMargin;
    const int top = std::max(kBoxTop, (clientHeight() - boxHeight) / 2);
    Optionbox->setBounds(Optionbox->left(), top, Optionbox->width(), boxHeight);
    Optionnote->setTop(top + 10);
    for (tk::Label* panel : {Panelcover, Optionbox, Optionnote}) {
        panel->show();
        panel->bringToFront();
    }
    Optionnote->setCaption(s.heading);
    for (int row = 0; row < kRows; ++row) {
        tk::Label& l = labelNamed(rowName(row));
        tk::Label& v = labelNamed(valueName(row));
        const auto at = static_cast<std::size_t>(row);
        if (row >= count || at >= s.values.size()) v.hide();
        if (row >= count) {
            l.hide();
            l.setEnabled(false);
            continue;
        }
        l.setTop(top + kHeadingHeight + row * kRowStep);
        l.setCaption(u"　" + std::u16string(1, rowKey(row)) + u"." + s.rows[at]);
        l.setColor(row == optionfocus ? kFocusColor : kRowColor);
        l.setEnabled(true);
        l.show();
        l.bringToFront();
        if (at < s.values.size()) {
            v.setTop(l.top());
            v.setCaption(s.values[at]);
            v.show();
            v.bringToFront();
        }
    }
    showmodemark();
}

void TForm1::openstorymenu() {
    if (bamen != u"mes" || printchu != 0 || panelshown()) return;
    optionpanel = OptionPanel::StoryMenu;
    optionfocus = 0;
    showoptions();
}

void TForm1::showsettings() {
    // Over the story scene's menu, the menu or the title screen, and back there when it closes.
    if (optionpanel == OptionPanel::Close || optionpanel == OptionPanel::Settings) return;
    if (optionpanel == OptionPanel::None && panelshown()) return;
    settingsfrom = optionpanel;
    optionpanel = OptionPanel::Settings;
    optionfocus = 0;
    showoptions();
}

void TForm1::closeoptions() {
    optionpanel = OptionPanel::None;
    for (int row = 0; row < kRows; ++row) {
        tk::Label& l = labelNamed(rowName(row));
        l.hide();
        l.setEnabled(false);
        labelNamed(valueName(row)).hide();
    }
    Optionnote->hide();
    Optionbox->hide();
    Panelcover->hide();
    showmodemark();
}

// Esc, the right button or the pad's B: the settings go back to where they came from, the
// story scene's menu closes, the close question means "no".
void TForm1::optionback() {
    switch (optionpanel) {
        case OptionPanel::Settings: {
            const OptionPanel back = settingsfrom;
            closeoptions();
            if (back == OptionPanel::StoryMenu) {
                optionpanel = OptionPanel::StoryMenu;
                optionfocus = 2;  // on "settings", where the player left it
                showoptions();
            } else if (bamen == u"menu" && nowcommand == u"menu") {
                openmenu();  // its auto entry shows the value chosen on the screen
            }
            break;
        }
        case OptionPanel::Close: closeanswer(false); break;
        case OptionPanel::StoryMenu: closeoptions(); break;
        case OptionPanel::None: break;
    }
}

void TForm1::optionactivate(int row, int by) {
    if (row < 0 || row >= rowCount(*this)) return;
    optionfocus = row;
    switch (optionpanel) {
        case OptionPanel::StoryMenu:
            if (row == 0) {
                toggleauto();
            } else if (row == 1) {
                closeoptions();
                openbacklog();
                return;
            } else if (row == 2) {
                showsettings();
                return;
            } else {
                closeoptions();
                return;
            }
            break;
        case OptionPanel::Settings:
            if (row == rowCount(*this) - 1) {
                optionback();
                return;
            }
            settingstep(row, by);
            break;
        case OptionPanel::Close: closeanswer(row == 0); return;
        case OptionPanel::None: return;
    }
    if (optionpanel != OptionPanel::None) showoptions();
}

bool TForm1::optionkey(int Key) {
    if (optionpanel == OptionPanel::None) return false;
    panelkeyheld = Key;  // its typed character is not the game's
    const int count = rowCount(*this);
    switch (Key) {
        case tk::key::Up: optionfocus = (optionfocus + count - 1) % count; break;
        case tk::key::Down: optionfocus = (optionfocus + 1) % count; break;
        case tk::key::Left:
        case tk::key::Right:
            // Only the settings have values to step through.
            if (optionpanel == OptionPanel::Settings && optionfocus < count - 1)
                optionactivate(optionfocus, Key == tk::key::Left ? -1 : 1);
            break;
        case tk::key::Enter:
        case tk::key::Space: optionactivate(optionfocus, 1); break;
        case tk::key::Escape: optionback(); break;
        default:
            if (Key >= '1' && Key <= '9') optionactivate(Key - '1', 1);
            if (Key == '0') optionactivate(9, 1);
            break;
    }
    if (optionpanel != OptionPanel::None) showoptions();
    return true;
}

void TForm1::OptionRowClick(tk::Control& Sender) {
    for (int row = 0; row < kRows; ++row)
        if (&Sender == &labelNamed(rowName(row))) return optionactivate(row, 1);
}

void TForm1::OptionRowMouseMove(tk::Control& Sender) {
    for (int row = 0; row < kRows; ++row) {
        if (&Sender != &labelNamed(rowName(row)) || row == optionfocus) continue;
        optionfocus = row;
        showoptions();
    }
}
