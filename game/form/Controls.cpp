// SPDX-License-Identifier: MIT
// The window and its controls, built in their stacking order (bottom to top) with
// their start properties, and the wiring of every event to its handler.
#include <string>

#include "game/Unit1.h"
#include "midi/MidiPlayV.h"
#include "toolkit/Application.h"
#include "toolkit/Error.h"

namespace {

constexpr int kOptionValueLeft = 290;  // the settings' values: one column right of the longest caption

tk::Label& makeLabel(tk::Form& f, const std::string& name, int l, int t, int w, int h) {
    auto& c = f.add<tk::Label>(name);
    c.setFont(tk::FontFace::PGothic, 13);
    c.setBounds(l, t, w, h);
    return c;
}

tk::Image& makeImage(tk::Form& f, const std::string& name, int l, int t, int w, int h) {
    auto& c = f.add<tk::Image>(name);
    c.setBounds(l, t, w, h);
    return c;
}

// An image that is drawn without its key colour and takes the size of its picture.
tk::Image& makeSprite(tk::Form& f, const std::string& name, int l, int t, int w, int h) {
    auto& c = makeImage(f, name, l, t, w, h);
    c.setTransparent(true);
    c.setAutoSize(true);
    return c;
}

}  // namespace

TForm1::TForm1() : tk::Form(660, 440, u"Quillmarsh") {
    setColor(tk::clBtnFace);
    createControls();
    // Creation runs at the dispatch boundary: a missing picture or script is shown in
    // the error box and the window is still built.
    auto& app = tk::Application::instance();
    app.dispatch([this] {
        for (int k = 1; k <= 4; ++k) ImagefromRS("Comf" + std::to_string(k), u"comf", "bmp");
    });
    app.dispatch([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::createControls() {
    tk::Form& f = *this;

    // 1
    Backimg = &makeImage(f, "Backimg", 0, 0, 660, 440);

    // 2: the window-wide click surface
    Clicklabel = &makeLabel(f, "Clicklabel", 0, 0, 660, 440);
    Clicklabel->setTransparent(true);
    Clicklabel->onClick = [this](tk::Control& s) { ClicklabelClick(s); };
    Clicklabel->onMouseDown = [this](tk::Control& s, tk::MouseButton b, int x, int y) { ClicklabelMouseDown(s, b, x, y); };
    Clicklabel->onMouseMove = [this](tk::Control& s, int x, int y) { ClicklabelMouseMove(s, x, y); };
    Clicklabel->onMouseUp = [this](tk::Control& s, tk::MouseButton b, int x, int y) { ClicklabelMouseUp(s, b, x, y); };

    // 3
    Bg = &makeImage(f, "Bg", 0, 64, 660, 312);

    // 4
    Pagecursor = &makeLabel(f, "Pagecursor", 320, 420, 12, 12);
    Pagecursor->setFont(tk::FontFace::PGothic, 12);
    Pagecursor->setFontColor(tk::clWhite);
    Pagecursor->setTransparent(true);
    Pagecursor->setAutoSize(true);
    Pagecursor->setCaption(u"▼");
    Pagecursor->hide();

    // 5: the hit flash
    Flash = &makeLabel(f, "Flash", 16, 44, 171, 155);
    Flash->setColor(tk::clWhite);
    Flash->hide();

    // 6, 14: the choice labels
    auto makeSelect = [&](int k, int l, int t) {
        auto& s = makeLabel(f, "Select" + std::to_string(k), l, t, 140, 22);
        s.setColor(tk::clBlack);
        s.setFontColor(tk::clWindow);
        s.setCenterVertically(true);
        s.setEnabled(false);
        s.hide();
        s.onClick = [this](tk::Control& c) { SelectClick(c); };
        s.onMouseMove = [this](tk::Control& c, int, int) { SelectMouseMove(c); };
        s.onMouseLeave = [this](tk::Control& c) { SelectMouseLeave(c); };
    };
    for (int k = 1; k <= 6; ++k) makeSelect(k, 440, 40 + 28 * (k - 1));

    // 7: page label of the item list
    Select_label = &makeLabel(f, "Select_label", 352, 330, 114, 25);
    Select_label->setFontColor(tk::clWhite);
    Select_label->setAlignment(tk::Alignment::Right);
    Select_label->setCenterVertically(true);
    Select_label->setTransparent(true);
    Select_label->setEnabled(false);
    Select_label->hide();

    // 8, 9: the item list arrows
    auto makeCursor = [&](const std::string& name, int t, const char16_t* text) {
        auto& c = makeLabel(f, name, 377, t, 13, 13);
        c.setFontColor(tk::clWhite);
        c.setTransparent(true);
        c.setAutoSize(true);
        c.setCaption(text);
        c.hide();
        c.onMouseMove = [this](tk::Control& s, int x, int y) { CursorMouseMove(s, x, y); };
        c.onMouseLeave = [this](tk::Control& s) { CursorMouseLeave(s); };
        return &c;
    };
    Itemcursor_up = makeCursor("Itemcursor_up", 336, u"▲");
    Itemcursor_up->onClick = [this](tk::Control& s) { Itemcursor_upClick(s); };
    Itemcursor_down = makeCursor("Itemcursor_down", 376, u"▼");
    Itemcursor_down->onClick = [this](tk::Control& s) { Itemcursor_downClick(s); };

    // 10: portrait layer
    Chara = &makeImage(f, "Chara", 0, 64, 660, 312);
    Chara->setTransparent(true);

    // 11
    Eg = &makeImage(f, "Eg", 52, 120, 105, 105);
    Eg->setEnabled(false);
    Eg->hide();

    // 12, 13: object and people slots
    for (int k = 1; k <= 6; ++k) makeSprite(f, "obj" + std::to_string(k), 252, 30 + 25 * (k - 1), 21, 19);
    for (int k = 1; k <= 6; ++k) makeSprite(f, "ppl" + std::to_string(k), 290, 30 + 25 * (k - 1), 21, 19);

    // 14
    makeSelect(7, 440, 208);
    makeSelect(8, 440, 236);

    // 15
    makeSprite(f, "obj7", 252, 180, 21, 19);
    makeSprite(f, "obj8", 252, 205, 21, 21);

    // 16: command button frames
    const int comfLeft[4] = {8, 112, 221, 342};
    const int comfTop[4] = {290, 289, 288, 289};
    for (int k = 1; k <= 4; ++k) {
        auto& c = makeImage(f, "Comf" + std::to_string(k), comfLeft[k - 1], comfTop[k - 1], 84, 22);
        if (k >= 3) {
            c.setEnabled(false);
            c.hide();
        }
    }

    // 17: command button captions
    const int comTop[4] = {290, 289, 289, 289};
    const char16_t* comCaption[4] = {u"1:見る", u"2:話しかける", u"3:手をのばす", u"4:たたく"};
    for (int k = 1; k <= 4; ++k) {
        auto& c = makeLabel(f, "Com" + std::to_string(k), comfLeft[k - 1], comTop[k - 1], 84, 22);
        c.setTransparent(true);
        c.setFontColor(tk::clWhite);
        c.setAlignment(tk::Alignment::Center);
        c.setCenterVertically(true);
        c.setCaption(comCaption[k - 1]);
        if (k >= 3) {
            c.setEnabled(false);
            c.hide();
        }
        c.onMouseMove = [this](tk::Control& s, int, int) { ComMouseMove(s); };
        c.onMouseLeave = [this](tk::Control& s) { ComMouseLeave(s); };
    }
    labelNamed("Com1").onClick = [this](tk::Control& s) { Com1Click(s); };
    labelNamed("Com2").onClick = [this](tk::Control& s) { Com2Click(s); };
    labelNamed("Com3").onClick = [this](tk::Control& s) { Com3Click(s); };
    labelNamed("Com4").onClick = [this](tk::Control& s) { Com4Click(s); };

    // 18
    makeSprite(f, "obj9", 252, 232, 21, 21);
    makeSprite(f, "obj10", 252, 259, 21, 21);

    // 19
    menucaption = &makeLabel(f, "menucaption", 35, 248, 158, 52);
    menucaption->setFontColor(tk::clWhite);
    menucaption->setTransparent(true);
    menucaption->setEnabled(false);
    menucaption->hide();

    // 20: the player character
    actor = &makeSprite(f, "actor", 330, 30, 21, 19);

    // 21: the caption rack
    struct CaptionRow { int left, top, width, font; tk::Color color; };
    const CaptionRow rows[4] = {
        {112, 130, 92, 13, tk::clWhite},
        {96, 110, 78, 11, tk::rgb(185, 175, 205)},
        {79, 90, 78, 11, tk::rgb(161, 141, 182)},
        {62, 70, 78, 11, tk::rgb(136, 108, 158)},
    };
    for (int k = 1; k <= 4; ++k) {
        const CaptionRow& r = rows[k - 1];
        auto& c = makeLabel(f, "act_caption" + std::to_string(k), r.left, r.top, r.width, 20);
        c.setColor(tk::clBlack);
        c.setFont(tk::FontFace::Tahoma, r.font);
        c.setFontColor(r.color);
        c.setCenterVertically(true);
        c.setMinHeight(20);
        c.setAutoSize(true);
        c.hide();
    }

    // 22
    test_label = &makeLabel(f, "test_label", 223, 11, 19, 13);
    test_label->setFont(tk::FontFace::Tahoma, 11);
    test_label->setFontColor(tk::clWindow);
    test_label->setAutoSize(true);
    test_label->setCaption(u"test");
    test_label->hide();

    // 23
    balloon = &makeSprite(f, "balloon", 330, 55, 21, 19);

    // The reach marker over what an action would apply to (game/stage/ReachMarker.cpp).
    auto& reach = makeLabel(f, "Reachmarker", 0, 0, 14, 14);
    reach.setFont(tk::FontFace::PGothic, 12);
    reach.setColor(tk::clBlack);
    reach.setFontColor(tk::clWhite);
    reach.setAlignment(tk::Alignment::Center);
    reach.setCenterVertically(true);
    reach.setCaption(u"▼");
    reach.hide();

    // 24: front layer of a place
    Bg_front = &makeImage(f, "Bg_front", 0, 68, 660, 312);
    Bg_front->setTransparent(true);

    // 25: the message window
    Meswin = &makeLabel(f, "Meswin", 24, 80, 595, 69);
    Meswin->setTransparent(true);
    Meswin->setFontColor(tk::clWhite);
    Meswin->onClick = [this](tk::Control& s) { MeswinClick(s); };

    // 26: the line store of the loaded script
    Memo1 = &f.add<tk::TextBox>("Memo1");
    Memo1->setBounds(24, 30, 193, 41);
    Memo1->setEnabled(false);
    Memo1->hide();

    // 27: background music
    MediaPlayer1 = &f.add<tk::MediaPlayer>("MediaPlayer1");
    MediaPlayer1->setBounds(396, 395, 253, 30);
    MediaPlayer1->hide();
    MediaPlayer1->onNotify = [this](tk::MediaPlayer& s) { MediaPlayer1Notify(s); };

    // Panels over the screen: the backlog and the help, above a cover that takes every
    // click while one of them is shown.
    Panelcover = &makeLabel(f, "Panelcover", 0, 0, 660, 440);
    Panelcover->setColor(tk::clBlack);
    Backlogwin = &makeLabel(f, "Backlogwin", 24, 24, 612, 392);
    Backlogwin->setTransparent(true);
    Backlogwin->setFontColor(tk::clWhite);
    Helpbox = &makeLabel(f, "Helpbox", 30, 14, 600, 412);
    Helpbox->setColor(tk::clBlack);
    Helpwin = &makeLabel(f, "Helpwin", 46, 24, 568, 392);
    Helpwin->setTransparent(true);
    Helpwin->setFontColor(tk::clWhite);
    for (tk::Label* panel : {Panelcover, Backlogwin, Helpbox, Helpwin}) {
        panel->hide();
        panel->onMouseUp = [this](tk::Control& s, tk::MouseButton b, int x, int y) { PanelMouseUp(s, b, x, y); };
    }

    // The option panel (game/menu/Options.cpp): a box, its heading and its rows, over the
    // same cover as the other panels.
    Optionbox = &makeLabel(f, "Optionbox", 110, 40, 440, 360);  // wider than the title's logo it covers
    Optionbox->setColor(tk::clBlack);
    Optionbox->hide();
    Optionnote = &makeLabel(f, "Optionnote", 146, 50, 368, 40);
    Optionnote->setTransparent(true);
    Optionnote->setFontColor(tk::clWhite);
    Optionnote->hide();
    for (int k = 1; k <= 12; ++k) {
        auto& row = makeLabel(f, "Optionrow" + std::to_string(k), 146, 96 + 24 * (k - 1), 368, 22);
        row.setColor(tk::clBlack);
        row.setFontColor(tk::clWhite);
        row.setCenterVertically(true);
        row.setEnabled(false);
        row.hide();
        row.onClick = [this](tk::Control& s) { OptionRowClick(s); };
        row.onMouseMove = [this](tk::Control& s, int, int) { OptionRowMouseMove(s); };
        // A setting's value, in one column over the right part of its row; the pointer on
        // it is on the row.
        auto& value = makeLabel(f, "Optionvalue" + std::to_string(k), kOptionValueLeft, row.top(), 514 - kOptionValueLeft, 22);
        value.setTransparent(true);
        value.setFontColor(tk::clWhite);
        value.setCenterVertically(true);
        value.hide();
        value.onClick = [this, &row](tk::Control&) { OptionRowClick(row); };
        value.onMouseMove = [this, &row](tk::Control&, int, int) { OptionRowMouseMove(row); };
    }

    // "AUTO" or "SKIP" in the top right corner while either runs.
    Modemark = &makeLabel(f, "Modemark", 596, 6, 56, 18);
    Modemark->setFont(tk::FontFace::Tahoma, 11);
    Modemark->setColor(tk::clBlack);
    Modemark->setFontColor(tk::rgb(255, 210, 120));
    Modemark->setAlignment(tk::Alignment::Center);
    Modemark->setCenterVertically(true);
    Modemark->hide();

    // 28, 29: timers
    movetimer = &f.addTimer("movetimer");
    movetimer->setInterval(1);
    movetimer->setEnabled(false);
    movetimer->onTimer = [this](tk::Timer& t) { movetimerTimer(t); };
    Miditimer = &f.addTimer("Miditimer");
    Miditimer->setInterval(80);
    Miditimer->setEnabled(false);
    Miditimer->onTimer = [this](tk::Timer& t) { MiditimerTimer(t); };
    // Skipping: one line a frame while Ctrl is held.
    skiptimer = &f.addTimer("skiptimer");
    skiptimer->setInterval(1);
    skiptimer->setEnabled(false);
    skiptimer->onTimer = [this](tk::Timer& t) { skiptimerTimer(t); };
    // Auto-advance: looks every frame whether the wait after the shown line is over (only
    // while it is on: the settings turn it on and off).
    autotimer = &f.addTimer("autotimer");
    autotimer->setInterval(1);
    autotimer->setEnabled(false);
    autotimer->onTimer = [this](tk::Timer& t) { autotimerTimer(t); };

    // Key preview: the window sees every key first.
    onKeyPress = [this](char16_t c) { FormKeyPress(c); };
    onKeyDown = [this](int k) { FormKeyDown(k); };
    onKeyUp = [this](int k) { FormKeyUp(k); };
    onOtherButtonUp = [this](tk::MouseButton b) { FormOtherButtonUp(b); };
    onMouseWheel = [this](int steps) { FormMouseWheel(steps); };
    onPadDown = [this](int b) { FormPadDown(b); };
    onPadUp = [this](int b) { FormPadUp(b); };
    onPadPlugged = [this](bool in) { FormPadPlugged(in); };
    onCloseQuery = [this] { return FormCloseQuery(); };
    onFocusChanged = [this](bool focused) { FormFocusChanged(focused); };
    padautotoggle = [this] { toggleauto(); };
    opensettings = [this] { showsettings(); };
}

tk::Label& TForm1::labelNamed(std::string_view name) const {
    if (auto* l = dynamic_cast<tk::Label*>(findControl(name))) return *l;
    throw tk::Error("the window has no label named \"" + std::string(name) + "\"");
}

tk::Image& TForm1::imageNamed(std::string_view name) const {
    if (auto* i = dynamic_cast<tk::Image*>(findControl(name))) return *i;
    throw tk::Error("the window has no picture named \"" + std::string(name) + "\"");
}
