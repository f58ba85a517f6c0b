// SPDX-License-Identifier: MIT
// The frame tick: walking, the caption slide, the balloon, the caption scroll, the end of
// a command highlight and the choice slide, in this order.
#include "game/Unit1.h"
#include "game/stage/Reach.h"
#include "toolkit/Keys.h"
#include "toolkit/Pad.h"

namespace {

constexpr int kCaptionRestLeft = 112;

}  // namespace

void TForm1::movetimerTimer(tk::Timer& /*Sender*/) {
    // A panel over the screen (help, backlog) holds the character and the command bar.
    // The player walks with an item in hand too.
    const bool walking = (bamen == u"koudou" || bamen == u"itemuse") && !panelshown();

    // 1. Walking toward the pointer while a button is held.
    if (mousedown && walking) {
        actormove();
        showactor();
    }

    // 2. Walking by arrow key; standing, with the command bar beside the character, otherwise.
    if (walking && !mousedown) {
        if (isKeyDown(tk::key::Right) || padwalk(tk::pad::Right)) {
            clearcommand();
            keycontrol = true;
            actorwalk(u"right");
            showactor();
        } else if (isKeyDown(tk::key::Left) || padwalk(tk::pad::Left)) {
            clearcommand();
            keycontrol = true;
            actorwalk(u"left");
            showactor();
        } else {
            keycontrol = false;
            movecancel();
            showcommand();
        }
    }

    // 3. The newest caption slides in from the right while its background darkens.
    tk::Label& newest = labelNamed("act_caption1");
    if (newest.left() > kCaptionRestLeft) {
        newest.setLeft(newest.left() - 2);
        const int k = newest.left() - kCaptionRestLeft;
        newest.setColor(tk::rgb(12 * k, 12 * k, 10 * k));  // each channel modulo 256
    }

    // 4. The balloon rises for its first 6 ticks and disappears when its time is up.
    if (balloon_time <= 0) {
        balloon->hide();
    } else {
        if (balloon_time > 244) balloon->setTop(balloon->top() - 1);
        balloon_time = balloon_time - 1;
    }

    // 5. The caption rack scrolls up one row every 500 ticks.
    if (caption_time > 0) {
        caption_time = caption_time - 1;
        if (caption_time == 0) {
            act_caption_scroll();
            caption_time = 500;
        }
    }

    // 6. A command chosen by key stays highlighted for 10 ticks.
    if (combutton_time > 0) {
        combutton_time = combutton_time - 1;
        if (combutton_time == 0) {
            for (int n = 1; n <= 4; ++n) {
                const std::string no(1, static_cast<char>('0' + n));
                labelNamed("Com" + no).setFontColor(tk::clWhite);
                ImagefromRS("Comf" + no, u"comf", "bmp");
            }
            padshowfocus();
        }
    }

    // 7. Scenario choices slide in.
    if (nowcommand == u"sentaku") Selectmove();

    // 8. The marker over what an action would apply to, while the player stands.
    stage::updatereachmarker(*this);
}
