// SPDX-License-Identifier: MIT
// The menu screen: the resident card, the choices "save", "close", "settings" and
// "auto", and the keys.
#include "game/Unit1.h"
#include "game/form/GameFiles.h"
#include "toolkit/Application.h"
#include "toolkit/Error.h"
#include "toolkit/Picture.h"

namespace {

constexpr tk::Color kHintColor = 0xBEBEBE;  // red, green and blue 190

}  // namespace

void TForm1::openmenu() {
    clearselect();
    bamen = u"menu";
    nowcommand = u"menu";
    menumode = true;
    select[1] = 1;
    selectcaption[1] = u"記録する";
    select[2] = 2;
    selectcaption[2] = u"やめる";
    select[3] = 3;
    selectcaption[3] = u"設定";
    select[4] = 4;
    selectcaption[4] = autoon() ? u"オート　入" : u"オート　切";
    showselect();
    menucaption->setVisible(true);
    menucaption->setEnabled(true);
    menucaption->setCaption(u"住民手帳\r\n名前：メスエス\r\n住所：第四区画 西-32");
    Meswin->setCaption(
        u"タイトル画面で「つづきから」を選ぶと、記録した場面から再開できます。\r\n"
        u"Ｓ：記録する　Ｌ：記録から再開　Ｅｓｃ：閉じる");
    Meswin->setFontColor(kHintColor);
    clearplace();
    // The menu backdrop exists only as a file. Without it the menu still opens, over
    // the emptied stage, so that it can be used and closed.
    try {
        Bg->setPicture(tk::Picture::loadFile(qm::gamefiles::gamefile("files/menubg.jpg")));
    } catch (const std::exception& e) {
        tk::Application::instance().showError(e.what());
    }
    showcommand();
}

void TForm1::closemenu() {
    menumode = false;
    menucaption->setVisible(false);
    menucaption->setEnabled(false);
    Meswin->setFontColor(tk::clWhite);
    clearselect();
    koudouon();
    showplace();
    default_message_koudou();
}

void TForm1::cmdbuttonmenu() {
    if (bamen == u"koudou")
        openmenu();
    else if (bamen == u"menu")
        closemenu();
}

void TForm1::CommenuClick(tk::Control& /*Sender*/) {}
