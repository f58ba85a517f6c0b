// SPDX-License-Identifier: MIT
// Auto-advance: once a line has been typed, the story goes on by itself after a wait that
// grows with the line's length. It waits at a choice, in action mode and the menu, behind
// a panel (help, read-back, the story scene's menu, the settings, the close question),
// while the message window is hidden, while skipping, under an error box and while the
// window has lost the focus; each time it may go on again the whole wait starts afresh.
// The corner mark says "AUTO" while it runs and "SKIP" while Ctrl skips; while either is
// on it is looked at every frame, and it changes the screen only when it changes.
#include <array>

#include "game/Unit1.h"
#include "game/menu/Settings.h"
#include "toolkit/Application.h"

namespace {

struct AutoPace {
    int baseMs;     // after any line
    int perCharMs;  // and for each character of it
};
// By the auto speed setting: slow, normal, fast.
constexpr std::array<AutoPace, 3> kAutoPaces{{{1500, 120}, {1000, 80}, {500, 40}}};

}  // namespace

bool TForm1::autoon() const { return settingchoice[qm::settings::AutoAdvance] != 0; }

void TForm1::toggleauto() {
    settingstep(qm::settings::AutoAdvance, 1);
    autowaitfrom = tk::Application::instance().nowMs();  // a full wait for the line shown
    showmodemark();
    if (bamen == u"menu" && nowcommand == u"menu") openmenu();  // its entry shows the value
}

int TForm1::autowaitms(int chars) const {
    const int speed = qm::settings::table()[qm::settings::AutoSpeed]
                          .values[static_cast<std::size_t>(settingchoice[qm::settings::AutoSpeed])]
                          .amount;
    const AutoPace& pace = kAutoPaces[static_cast<std::size_t>(speed)];
    return pace.baseMs + pace.perCharMs * chars;
}

void TForm1::autotimerTimer(tk::Timer& /*Sender*/) {
    showmodemark();  // the mark follows whatever opened or closed since the last frame
    auto& app = tk::Application::instance();
    const double now = app.nowMs();
    const bool waiting = autoon() && windowfocused && bamen == u"mes" && printchu == 0 &&
                         nowcommand != u"sentaku" && !panelshown() && !skipping() && !app.errorBox().shown();
    if (!waiting) {
        autowaitfrom = now;  // the whole wait again once it may go on
        return;
    }
    if (now - autowaitfrom >= autowaitms(autolinechars)) clickmes();
}

void TForm1::showmodemark() {
    const bool story = bamen == u"mes" && !panelshown();
    const char16_t* mark = !story ? nullptr : skipping() ? u"SKIP" : autoon() && windowfocused ? u"AUTO" : nullptr;
    if (!mark) {
        Modemark->hide();
        return;
    }
    Modemark->setCaption(mark);
    Modemark->show();
    Modemark->bringToFront();
}

void TForm1::FormFocusChanged(bool Focused) {
    windowfocused = Focused;
    autowaitfrom = tk::Application::instance().nowMs();
    showmodemark();
}
