// SPDX-License-Identifier: MIT
// Help: the keys, the mouse actions and the pad's buttons, shown by F1 (or the pad's Back) over the current screen until any key
// or click; and the panels' share of the input, which the game below never sees.
#include "game/Unit1.h"
#include "toolkit/Keys.h"

namespace {

constexpr const char16_t* kHelp =
    u"操作の説明（キーを押すか、クリックすると閉じます）\r\n"
    u"\r\n"
    u"【文章】\r\n"
    u"・クリック、Enter、スペース：次の文章へ\r\n"
    u"・Ctrl を押している間：早送り（まだ読んでいない文章と選択肢で止まります）\r\n"
    u"・A：オート　H・右クリック：文章を隠す　Esc：メニュー（オート、設定）\r\n"
    u"・選択肢をクリック、1〜6 キー：選択肢を選ぶ\r\n"
    u"・ホイール上、PageUp、B：これまでの文章を読み返す\r\n"
    u"　（↑↓・ホイールで送る。Esc、Enter、右クリック、いちばん下でホイール下：閉じる）\r\n"
    u"【探索】\r\n"
    u"・ボタンを押したまま、← → キー：歩く\r\n"
    u"・コマンドをクリック、1〜4 キー：1 見る　2 話しかける　3 手をのばす　4 たたく\r\n"
    u"・I：持ち物（↑↓：ページ、5・6 キー：5 番目・6 番目、I・Esc：閉じる）\r\n"
    u"・持ち物を手にしたら、1：使う　4・Esc：しまう\r\n"
    u"・Esc、右クリック：メニューを開く、閉じる\r\n"
    u"【メニュー】\r\n"
    u"・1：記録する　2：閉じる　3：設定　4：オート\r\n"
    u"・S：記録する　L：記録から再開\r\n"
    u"【いつでも】\r\n"
    u"・F1：この説明　F11：全画面の切り替え\r\n"
    u"【ゲームパッド】\r\n"
    u"・十字ボタン、左スティック：歩く、選ぶ（コマンド、選択肢、持ち物、メニュー）\r\n"
    u"・A：次の文章へ、決める　B：やめる、閉じる、しまう　X：持ち物　Y：読み返す\r\n"
    u"・START：メニュー　BACK：この説明　R を押している間：早送り　L：オート";

constexpr const char16_t* kHint = u"Ｆ１キーで操作の説明を表示します。";

}  // namespace

void TForm1::openhelp() {
    // Also while a line is typing (it goes on typing underneath) and over the backlog,
    // which gives way to it.
    if (Helpwin->visible()) return;
    if (Backlogwin->visible()) closebacklog();
    Helpwin->setCaption(kHelp);
    Panelcover->setTransparent(true);
    for (tk::Label* panel : {Panelcover, Helpbox, Helpwin}) {
        panel->show();
        panel->bringToFront();
    }
}

void TForm1::closehelp() {
    Helpwin->hide();
    Helpbox->hide();
    Panelcover->hide();
}

bool TForm1::helpkey(int Key) {
    if (Helpwin->visible()) {
        if (Key != panelkeyheld) {  // not a repeat of the key that opened it
            closehelp();
            panelkeyheld = Key;
        }
        return true;
    }
    if (Key != tk::key::F1) return false;
    openhelp();
    if (!Helpwin->visible()) return false;
    panelkeyheld = Key;
    return true;
}

void TForm1::helphint() {
    if (helphinted) return;
    helphinted = true;
    const std::u16string& shown = Meswin->caption();
    Meswin->setCaption(shown.empty() ? std::u16string(kHint) : shown + u"\r\n" + kHint);
}

bool TForm1::panelshown() const {
    return Helpwin->visible() || Backlogwin->visible() || optionpanel != OptionPanel::None || meswinhidden;
}

void TForm1::PanelMouseUp(tk::Control& /*Sender*/, tk::MouseButton Button, int /*X*/, int /*Y*/) {
    if (meswinhidden)
        showmessagewindow();  // any click brings the message window back
    else if (Helpwin->visible())
        closehelp();
    else if (Backlogwin->visible() && Button == tk::MouseButton::Right)
        closebacklog();
    else if (optionpanel != OptionPanel::None && Button == tk::MouseButton::Right)
        optionback();
}
