// SPDX-License-Identifier: MIT
// Action mode and the command bar: the four buttons floating above the player character.
#include <algorithm>
#include <array>

#include "game/Unit1.h"
#include "game/stage/Reach.h"

namespace {

constexpr std::array<const char*, 4> kLabels = {"Com1", "Com2", "Com3", "Com4"};
constexpr std::array<const char*, 4> kFrames = {"Comf1", "Comf2", "Comf3", "Comf4"};
constexpr int kBarGap = 4;  // pixels between the character's feet and the bar

void setButton(TForm1& form, int i, bool on) {
    for (tk::Control* c : {static_cast<tk::Control*>(&form.imageNamed(kFrames[i])),
                           static_cast<tk::Control*>(&form.labelNamed(kLabels[i]))}) {
        c->setVisible(on);
        c->setEnabled(on);
    }
}

// Frame 1, label 1, frame 2, label 2, ... on top of everything; the idle frame tick asks
// for this every time, so an order that already holds is left alone.
void bringBarToFront(TForm1& form) {
    std::array<tk::Control*, 8> want{};
    for (int i = 0; i < 4; ++i) {
        want[2 * i] = &form.imageNamed(kFrames[i]);
        want[2 * i + 1] = &form.labelNamed(kLabels[i]);
    }
    const auto& order = form.stackingOrder();
    if (order.size() >= want.size() && std::equal(want.begin(), want.end(), order.end() - want.size())) return;
    for (tk::Control* c : want) c->bringToFront();
}

void layoutcaptions(TForm1& form) {
    int top = form.actor_y - 52;
    for (const char* name : {"act_caption1", "act_caption2", "act_caption3", "act_caption4"}) {
        form.labelNamed(name).setTop(top);
        top -= 20;
    }
}

}  // namespace

void TForm1::koudouon() {
    Clicklabel->bringToFront();
    const std::array<const char16_t*, 4> captions = {u"1:見る", u"2:話しかける", u"3:手をのばす", u"4:たたく"};
    for (int i = 0; i < 4; ++i) labelNamed(kLabels[i]).setCaption(captions[i]);
    // The caption rack stands above the character of the place being left.
    layoutcaptions(*this);
    // The mode, the frame tick and the keys first: a picture that fails to load below must
    // not leave them dead.
    bamen = u"koudou";
    nowcommand.clear();
    movetimer->setEnabled(true);
    default_message_koudou();  // never a blank message window in action mode
    ImagefromRS("Backimg", u"back", "jpg");
    showcommand();
    showplace();
    // At the start of a session no place has been left: the rack would stand above the
    // window, and the first answers would be given out of sight. It stands above the
    // character of the place entered instead.
    if (labelNamed("act_caption1").top() < Bg->top()) layoutcaptions(*this);
    showactor();
    showcommand();  // at the feet of the character as the place shows it
    helphint();
}

void TForm1::showcommand() {
    if (bamen == u"koudou" || bamen == u"itemuse") {
        // The four commands, or with an item in hand its two working buttons (1:使う and
        // 4:やめる) side by side, at the character's feet: the signs of a place hang above
        // the heads, and the reach marker and the balloon stand over the tops of the people
        // and things in it.
        const bool inhand = bamen == u"itemuse";
        const std::array<int, 2> inhandButtons = {0, 3};
        const int count = inhand ? 2 : 4;
        // Centred a little left of the character, within the window.
        const long long shift = inhand ? 66 : 156;
        const long long widest = clientWidth() - 4 - (86 * count - 2);
        const int left = static_cast<int>(std::clamp(static_cast<long long>(actor_x) - shift, 4LL, widest));
        const int sceneBottom = Bg->top() + Bg->height();
        const int height = labelNamed(kLabels[0]).height();
        const int top = std::min(Bg->top() + actor_y + actor->height() + kBarGap, sceneBottom - height - kBarGap);
        for (int i = 0; i < 4; ++i) setButton(*this, i, !inhand || i == 0 || i == 3);
        for (int slot = 0; slot < count; ++slot) {
            const int i = inhand ? inhandButtons[static_cast<std::size_t>(slot)] : slot;
            for (tk::Control* c : {static_cast<tk::Control*>(&imageNamed(kFrames[i])),
                                   static_cast<tk::Control*>(&labelNamed(kLabels[i]))}) {
                c->setLeft(left + 86 * slot);
                c->setTop(top);
            }
        }
    } else if (menumode) {
        for (int i = 0; i < 4; ++i) setButton(*this, i, false);
    } else {
        for (int i = 0; i < 4; ++i) setButton(*this, i, i != 2);
    }
    bringBarToFront(*this);
}

void TForm1::clearcommand() {
    for (int i = 0; i < 4; ++i) setButton(*this, i, false);
    stage::hidereachmarker(*this);  // walking, or a script starting
}

void TForm1::default_message_koudou() { Meswin->setCaption(u"さて、どうしようか。"); }
