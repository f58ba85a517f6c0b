// Action mode and the command bar: the four buttons floating above the player character.
#include <algorithm>
#include <array>

#include "game/Unit1.h"
#include "game/stage/Reach.h"

namespace {

constexpr std::array<const char*, 4> kLabels = {"Com1", "Com2", "Com3", "Com4"};
constexpr std::array<const char*, 4> kFrames = {"Comf1", "Comf2", "Comf3", "Comf4"};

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

}  // namespace

void TForm1::koudouon() {
    Clicklabel->bringToFront();
    const std::array<const char16_t*, 4> captions = {u"1:見る", u"2:話しかける", u"3:手をのばす", u"4:たたく"};
    for (int i = 0; i < 4; ++i) labelNamed(kLabels[i]).setCaption(captions[i]);
    // The caption rack stands above the character of the place being left.
    int top = actor_y - 52;
    for (const char* name : {"act_caption1", "act_caption2", "act_caption3", "act_caption4"}) {
        labelNamed(name).setTop(top);
        top -= 20;
    }
    // The mode, the frame tick and the keys first: a picture that fails to load below must
    // not leave them dead.
    bamen = u"koudou";
    nowcommand.clear();
    movetimer->setEnabled(true);
    default_message_koudou();  // never a blank message window in action mode
    ImagefromRS("Backimg", u"back", "jpg");
    showcommand();
    showplace();
    showactor();
    helphint();
}

void TForm1::showcommand() {
    if (bamen == u"koudou") {
        const int left = static_cast<int>(std::clamp(static_cast<long long>(actor_x) - 156, 4LL, 314LL));
        const int top = actor_y + 10;
        for (int i = 0; i < 4; ++i) {
            const int x = left + 86 * i;
            for (tk::Control* c : {static_cast<tk::Control*>(&imageNamed(kFrames[i])),
                                   static_cast<tk::Control*>(&labelNamed(kLabels[i]))}) {
                c->setLeft(x);
                c->setTop(top);
            }
            setButton(*this, i, true);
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
