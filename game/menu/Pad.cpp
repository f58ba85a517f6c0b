// SPDX-License-Identifier: MIT
// The game controller: the D-pad and the left stick walk and move a focus over what can
// be picked (choices, items, menu rows, a question's answers, command buttons); A picks
// or goes on, B backs out, X the items, Y the read-back, Start the menu, Back the help;
// the skip button held skips as Ctrl does; the left shoulder turns auto-advance on and
// off where it is connected (TForm1::padautotoggle). Every action is one the keys and the mouse
// already have; the focus is drawn as the pointer's highlight.
#include <string>
#include <vector>

#include "game/Unit1.h"
#include "toolkit/Keys.h"
#include "toolkit/Pad.h"

namespace {

const tk::Color kChoiceHighlight = tk::rgb(175, 166, 136);  // as under the pointer
constexpr tk::Color kCommandHighlight = 0x4D4F51;

enum class List { None, Choices, Commands };

std::string selectName(int k) { return "Select" + std::to_string(k); }
std::string comName(int n) { return "Com" + std::to_string(n); }

// What the focus walks over now: the choice labels in use, else the command buttons
// that work (action mode, item in hand, the title).
List listOf(const TForm1& f, std::vector<int>& entries) {
    entries.clear();
    for (int k = 1; k <= 8; ++k)
        if (f.select[k] > 0 && f.labelNamed(selectName(k)).visible()) entries.push_back(k);
    if (!entries.empty()) return List::Choices;
    if (f.bamen == u"koudou" || f.bamen == u"title") {
        for (int n = 1; n <= 4; ++n)
            if (f.labelNamed(comName(n)).visible() && f.labelNamed(comName(n)).enabled()) entries.push_back(n);
    } else if (f.bamen == u"itemuse") {
        entries = {1, 4};  // use, put away
    }
    return entries.empty() ? List::None : List::Commands;
}

void mark(TForm1& f, List list, int n, bool on) {
    if (list == List::Choices) {
        f.labelNamed(selectName(n)).setFontColor(on ? kChoiceHighlight : tk::clWhite);
    } else {
        f.labelNamed(comName(n)).setFontColor(on ? kCommandHighlight : tk::clWhite);
        f.ImagefromRS("Comf" + std::to_string(n), on ? u"comf_s" : u"comf", "bmp");
    }
}

// The focus one step on (+1) or back (-1) in the list, staying at its ends. In the item
// list a step past the page's end turns the page.
void step(TForm1& f, int delta) {
    std::vector<int> entries;
    const List list = listOf(f, entries);
    if (list == List::None) return;
    std::size_t at = 0;
    while (at < entries.size() && entries[at] != f.padfocus) ++at;
    if (at == entries.size()) at = 0;
    if (delta > 0 && at + 1 == entries.size()) {
        if (f.nowcommand == u"item" && f.Itemcursor_down->enabled()) {
            f.itemdown();
            f.padfocus = 1;
        }
    } else if (delta < 0 && at == 0) {
        if (f.nowcommand == u"item" && f.Itemcursor_up->enabled()) {
            f.itemup();
            f.padfocus = 8;
        }
    } else {
        mark(f, list, entries[at], false);
        f.padfocus = entries[delta > 0 ? at + 1 : at - 1];
    }
    f.padshowfocus();
}

// A: the focused entry is picked, as its click or its key would.
void confirm(TForm1& f) {
    std::vector<int> entries;
    const List list = listOf(f, entries);
    f.padshowfocus();  // settles padfocus on an entry of the list
    if (list == List::Choices) {
        f.selectdecide(f.padfocus);
    } else if (list == List::Commands) {
        f.FormKeyPress(static_cast<char16_t>(u'0' + f.padfocus));
    } else if (f.bamen == u"mes") {
        f.FormKeyPress(u'\r');
    }
}

}  // namespace

bool TForm1::padwalk(int Button) const { return isPadDown(Button) && nowcommand.empty(); }

bool TForm1::skipheld() const { return isKeyDown(tk::key::Control) || isPadDown(tk::pad::Skip); }

void TForm1::padshowfocus() {
    if (!padused) return;
    std::vector<int> entries;
    const List list = listOf(*this, entries);
    if (list == List::None) return;
    bool found = false;
    for (int n : entries) found = found || n == padfocus;
    if (!found) padfocus = padfocus > entries.back() ? entries.back() : entries.front();
    for (int n : entries) mark(*this, list, n, n == padfocus);
}

void TForm1::FormPadDown(int Button) {
    padused = true;
    // The hidden message window comes back on any button, which does nothing else.
    if (meswinhidden) {
        showmessagewindow();
        return;
    }
    // The option panel (the story scene's menu, the settings, the close question) takes
    // the pad as it takes the keys: the D-pad moves the focus and steps a setting, A picks,
    // B and Start go back.
    if (optionpanel != OptionPanel::None) {
        switch (Button) {
            case tk::pad::Up: optionkey(tk::key::Up); break;
            case tk::pad::Down: optionkey(tk::key::Down); break;
            case tk::pad::Left: optionkey(tk::key::Left); break;
            case tk::pad::Right: optionkey(tk::key::Right); break;
            case tk::pad::A: optionkey(tk::key::Enter); break;
            case tk::pad::B:
            case tk::pad::Start: optionkey(tk::key::Escape); break;
            default: break;
        }
        panelkeyheld = 0;  // no key is held: the next key counts
        return;
    }
    // The help closes on any button; the read-back takes the pad while it is up.
    if (Helpwin->visible()) {
        closehelp();
        return;
    }
    if (Backlogwin->visible()) {
        switch (Button) {
            case tk::pad::Up: backlogscroll(1); break;
            case tk::pad::Down: backlogscroll(-1); break;
            case tk::pad::A:
            case tk::pad::B:
            case tk::pad::Y: closebacklog(); break;
            default: break;
        }
        return;
    }
    if (printchu != 0 && Button != tk::pad::Skip && Button != tk::pad::A) return;  // a line is being typed
    const bool acting = bamen == u"koudou" && !mousedown;
    switch (Button) {
        case tk::pad::A: confirm(*this); break;
        case tk::pad::B:
            // Backs out of the item list, the item in hand, the menu and its questions; in
            // action mode it opens nothing (Start is the menu).
            if (nowcommand == u"item" || bamen == u"itemuse" || bamen == u"menu") cancelkey();
            break;
        case tk::pad::X:
            if (nowcommand == u"item")
                cancelkey();
            else if (acting)
                cmd_item();
            break;
        case tk::pad::Y: openbacklog(); break;
        case tk::pad::Start:
            // The menu, as Esc: opened in action mode, closed in the menu; in a story scene
            // whatever Esc does there.
            if (acting && nowcommand.empty())
                cmdbuttonmenu();
            else if (bamen == u"menu" || bamen == u"mes")
                cancelkey();
            break;
        case tk::pad::Back: openhelp(); break;
        case tk::pad::Skip: skipstart(); break;
        case tk::pad::Auto:
            if (padautotoggle) padautotoggle();  // auto-advance, where it is built in
            break;
        case tk::pad::Up: step(*this, -1); break;
        case tk::pad::Down: step(*this, 1); break;
        case tk::pad::Left:
        case tk::pad::Right:
            // In action mode they walk (the frame timer reads them held); elsewhere they move the focus.
            if (!(bamen == u"koudou" && nowcommand.empty())) step(*this, Button == tk::pad::Left ? -1 : 1);
            break;
        default: break;
    }
    padshowfocus();
}

void TForm1::FormPadUp(int /*Button*/) {
    FormKeyUp(0);  // a command picked by the pad may be picked again
}

// A pad pulled out has let go of its buttons (the walk stops); the focus goes until a
// pad is used again. The keys and the mouse never depended on it.
void TForm1::FormPadPlugged(bool In) {
    if (In || !padused) return;
    // Every entry, also those hidden now (the command bar while walking).
    for (int k = 1; k <= 8; ++k) mark(*this, List::Choices, k, false);
    for (int n = 1; n <= 4; ++n) mark(*this, List::Commands, n, false);
    padused = false;
    padfocus = 0;
}
