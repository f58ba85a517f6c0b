// SPDX-License-Identifier: MIT
// The keyboard: typed characters advance messages, walk and choose; key-downs page the
// item list and reach the menu, the item list, the save and load prompts, fullscreen,
// auto-advance (A), hiding the message window (H) and skipping (Ctrl held).
#include "game/Unit1.h"
#include "toolkit/Application.h"
#include "toolkit/Keys.h"

namespace {

constexpr tk::Color kKeyHighlight = 0x4D4F51;  // red 81, green 79, blue 77

void highlight(TForm1& form, int n) {
    const std::string no = std::to_string(n);
    form.labelNamed("Com" + no).setFontColor(kKeyHighlight);
    form.ImagefromRS("Comf" + no, u"comf_s", "bmp");
    form.combutton_time = 10;
    form.comkeypush = true;
}

void command(TForm1& form, int n) {
    switch (n) {
        case 1: form.cmdbutton1(); break;
        case 2: form.cmdbutton2(); break;
        case 3: form.cmdbutton3(); break;
        default: form.cmdbutton4(); break;
    }
}

// The keys 1 to 4: a command in action mode, and the two working buttons of item use
// (1 uses the item, 4 puts it away); 1 to 3 on the title screen; a choice elsewhere.
// Held or repeated, a key chooses once.
void commandkey(TForm1& form, int n) {
    if (form.combutton_time >= 1 || form.comkeypush) return;
    if (form.bamen == u"title" && n <= 3) {
        command(form, n);
    } else if (form.bamen == u"koudou" || (form.bamen == u"itemuse" && (n == 1 || n == 4))) {
        highlight(form, n);
        command(form, n);
    } else {
        form.selectdecide(n);
    }
}

// The keys 1 to 6, however they arrive: as typed digits, or as key-downs while Ctrl is
// held (the desktop types no characters for Ctrl and a digit, and Ctrl is held to skip
// up to a choice).
void numberkey(TForm1& form, int n) {
    if (n <= 4)
        commandkey(form, n);
    else if (!(form.bamen == u"koudou" && form.mousedown))
        form.selectdecide(n);
}

bool ctrlheld(const TForm1& form) { return form.isKeyDown(tk::key::Control); }

void closeitemlist(TForm1& form) {
    form.clearselect();
    form.nowcommand.clear();
    form.pastcommand.clear();
    if (form.bamen == u"koudou") form.default_message_koudou();  // never a blank window
}

}  // namespace

// Esc, and the right mouse button outside story scenes: back out of what is open. Esc and
// I leave action mode alone while the mouse walks the character: the release that ends the
// walk only counts in action mode. Esc in a story scene opens its menu.
void TForm1::cancelkey() {
    if (nowcommand == u"item")
        closeitemlist(*this);
    else if (bamen == u"itemuse")
        itemcancel();
    else if (bamen == u"menu" && (nowcommand == u"save" || nowcommand == u"load"))
        openmenu();  // as "やめる"
    else if ((bamen == u"koudou" && !mousedown) || (bamen == u"menu" && nowcommand == u"menu"))
        cmdbuttonmenu();
    else if (bamen == u"mes")
        openstorymenu();
}

void TForm1::FormOtherButtonUp(tk::MouseButton Button) {
    if (panelshown())
        PanelMouseUp(*Panelcover, Button, 0, 0);  // the panel over the screen takes it
    else if (Button == tk::MouseButton::Right && bamen == u"mes")
        hidemessagewindow();  // to look at the picture; any click brings it back
    else if (Button == tk::MouseButton::Right)
        cancelkey();
}

void TForm1::FormKeyPress(char16_t Key) {
    // A panel takes the keys; so does the key that opened or closed one, until it comes up.
    if (panelshown() || panelkeyheld != 0) return;
    switch (Key) {
        case u'\r':
        case u' ':
            if (nowcommand != u"sentaku") clickmes();
            break;
        case u'%':
            if (bamen == u"koudou") actorwalk(u"left");
            break;
        case u'\'':
            if (bamen == u"koudou") actorwalk(u"right");
            break;
        case u'1':
        case u'2':
        case u'3':
        case u'4':
        case u'5':
        case u'6':
        case u'7':  // the seventh and eighth choice
        case u'8':
            // With Ctrl held the key-down has already counted (a desktop that still
            // types the digit must not pick twice).
            if (!ctrlheld(*this)) numberkey(*this, Key - u'0');
            break;
        default:
            break;
    }
}

void TForm1::FormKeyDown(int Key) {
    // Fullscreen works over everything, the panels included, and leaves them open.
    if (Key == tk::key::F11) {
        tk::Application::instance().toggleFullscreen();
        return;
    }
    if (meswinhidden && Key != panelkeyheld) {
        // Any key brings the message window back, and does nothing else.
        showmessagewindow();
        panelkeyheld = Key;
        return;
    }
    if (optionkey(Key) || helpkey(Key) || backlogkey(Key)) return;
    if (Key == tk::key::Control) skipstart();
    if (Key >= '1' && Key <= '8' && ctrlheld(*this) && !panelshown() && panelkeyheld == 0) numberkey(*this, Key - '0');
    switch (Key) {
        case tk::key::Up:
            if (Itemcursor_up->enabled()) itemup();
            break;
        case tk::key::Down:
            if (Itemcursor_down->enabled()) itemdown();
            break;
        case tk::key::Escape:
            cancelkey();
            break;
        case 'I':
            if (nowcommand == u"item")
                closeitemlist(*this);
            else if (bamen == u"koudou" && !mousedown)
                cmd_item();
            break;
        case 'S':
            if (bamen == u"menu") savemode();
            break;
        case 'L':
            if (bamen == u"menu") loadmode();
            break;
        case 'A':
            if (panelkeyheld != 0) break;
            toggleauto();
            break;
        case 'H':
            if (panelkeyheld != 0) break;
            hidemessagewindow();
            if (meswinhidden) panelkeyheld = Key;
            break;
        default:
            break;
    }
}

void TForm1::FormKeyUp(int /*Key*/) {
    comkeypush = false;
    panelkeyheld = 0;
    // The skip key came up: a skip stopped at an unseen line may go on when it is pressed again.
    if (skipblocked && !skipheld()) skipblocked = false;
    showmodemark();
}
