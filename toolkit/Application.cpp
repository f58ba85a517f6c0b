// SPDX-License-Identifier: MIT
#include "toolkit/Application.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "toolkit/Canvas.h"
#include "toolkit/Error.h"
#include "toolkit/Form.h"
#include "toolkit/MediaPlayer.h"
#include "toolkit/Timer.h"
#include "toolkit/backend/Backend.h"

namespace tk {
namespace {
// Runs the event loop between a back-end and the forms. Events queued through post() are drained
// by ProcessMessages and routed to the active form; the same pass then fires due timers, polls
// media and repaints. Handlers called here go through dispatch, which turns a throw into a
// recorded error so that the loop carries on. Window mode takes its time from the back-end, while
// headless mode keeps a virtual clock that sleepMs and advanceMs move. Handlers may re-enter the
// loop, so shared state such as the queue and the captured control is updated before they are
// called.
constexpr double kNever = std::numeric_limits<double>::infinity();
}

Application& Application::instance() {
    static Application app;
    return app;
}

// Starting headless matches the default mode_ and keeps backend_ non-null, which nowMs and
// ProcessMessages rely on even before initialize is called.
Application::Application() : backend_(makeHeadlessBackend()) {}

Application::~Application() = default;

// Resets input, error and window state but leaves the forms, the title and the virtual clock
// alone, so a second headless run continues from the time already reached.
void Application::initialize(Mode mode) {
    queue_.clear();
    errors_.clear();
    captured_ = nullptr;
    hover_ = nullptr;
    buttonDown_ = false;
    pointerInside_ = false;
    fullscreen_ = false;
    windowScale_ = 0;
    windowFit_ = false;
    onWindowScaleChanged = nullptr;
    errorBox_.close();
    errorBoxEnabled_ = mode == Mode::Window;
    if (mode == Mode::Window) {
        // mode_ changes only after the new back-end exists, so a throw leaves the old back-end and
        // mode paired. A repeated call in window mode keeps the current back-end.
        if (mode_ != Mode::Window) {
            backend_ = makeWindowBackend();  // throws tk::Error when there is no display
            mode_ = Mode::Window;
        }
        return;
    }
    if (mode_ != Mode::Headless) backend_ = makeHeadlessBackend();
    mode_ = Mode::Headless;
}

void Application::setTitle(std::u16string title) { title_ = std::move(title); }

void Application::setMainForm(Form* form) { mainForm_ = form; }

void Application::registerForm(Form* f) { forms_.push_back(f); }

void Application::unregisterForm(Form* f) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
    if (mainForm_ == f) mainForm_ = nullptr;
    // The pointer state refers to controls of the form going away.
    if ((captured_ && captured_->form() == f) || (hover_ && hover_->form() == f)) {
        captured_ = nullptr;
        hover_ = nullptr;
        buttonDown_ = false;
    }
    // With no form left, pending events have no target; kept, they could reach the next form
    // created.
    if (forms_.empty()) queue_.clear();
}

Form* Application::activeForm() const {
    if (mainForm_) return mainForm_;
    return forms_.empty() ? nullptr : forms_.back();
}

double Application::nowMs() const { return mode_ == Mode::Headless ? virtualNowMs_ : backend_->nowMs(); }

void Application::sleepMs(int ms) {
    if (ms <= 0) return;
    if (mode_ == Mode::Headless) {
        virtualNowMs_ += ms;  // due timers fire at the next ProcessMessages
    } else {
        backend_->sleepMs(ms);
    }
}

void Application::dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        showError(e.what());
    } catch (...) {
        showError("不明なエラーが発生しました");
    }
}

void Application::showError(const std::string& messageUtf8) {
    const std::string line = ErrorBox::cut(messageUtf8);
    std::fprintf(stderr, "quillmarsh: %s\n", line.c_str());
    // Dropping the oldest entry before adding keeps the size within the limit: at 100 entries one
    // goes, one comes, and 100 remain.
    if (errors_.size() >= kMaxErrorsKept) errors_.erase(errors_.begin());
    errors_.push_back(line);
    if (!errorBoxEnabled_) return;
    errorBox_.show(line);
    if (Form* f = activeForm()) f->invalidate();
}

void Application::setErrorBoxEnabled(bool on) {
    errorBoxEnabled_ = on;
    // The box must close when switched off, because dispatchEvent then stops feeding it input
    // while paintFrame would still paint it.
    if (!on) errorBox_.close();
    if (Form* f = activeForm()) f->invalidate();
}

void Application::paintFrame(Form& form, Canvas& canvas) {
    form.paint(canvas);
    errorBox_.paint(canvas);
}

// ---- the event pump ----

void Application::ProcessMessages() {
    ++depth_;
    // The destructor restores the depth on every exit, exceptions included. A depth above 1 means
    // that a handler has called back into the loop.
    struct Leave {
        int& d;
        ~Leave() { --d; }
    } leave{depth_};
    backend_->collectInput(*this);
    drainQueue();
    fireDueTimers();
    pollMedia();
    if (depth_ == 1) updateHover();  // the loop's idle moment: controls may have moved or hidden
    if (Form* f = activeForm(); f && f->dirty() && mode_ == Mode::Window) backend_->present(*f, depth_ > 1);
}

void Application::drainQueue() {
    while (!queue_.empty()) {
        // The event is copied and popped before dispatch because its handler may call
        // ProcessMessages, which drains this same queue; left in place, it would be handled twice.
        const InputEvent e = queue_.front();
        queue_.pop_front();
        dispatchEvent(e);
    }
}

// Fires due timers in order of due time, moving each one's next due time past now before its
// handler runs. With a period of 50, a due time of 100 and now at 230, the steps are 150, 200,
// 250: one tick, and the next at 250. The period must be positive for that stepping to end.
void Application::fireDueTimers() {
    // The time is read once, so a slow handler cannot make further timers due within this pass.
    const double now = nowMs();
    // Each timer ticks at most once per pass; the earliest due goes first.
    std::vector<Timer*> fired;
    for (;;) {
        Timer* next = nullptr;
        // The search restarts from the form list after each tick, since a handler may have added
        // or removed timers or forms.
        for (Form* f : forms_) {
            for (const auto& t : f->timers()) {
                Timer* tp = t.get();
                if (!tp->enabled_ || tp->ticking_ || tp->nextDueMs_ > now) continue;
                if (std::find(fired.begin(), fired.end(), tp) != fired.end()) continue;
                if (!next || tp->nextDueMs_ < next->nextDueMs_) next = tp;
            }
        }
        if (!next) return;
        fired.push_back(next);
        // Missed periods are dropped, not made up in a burst.
        const double period = next->periodMs();
        while (next->nextDueMs_ <= now) next->nextDueMs_ += period;
        // While this is set, a nested ProcessMessages skips the timer, so its handler is not
        // re-entered. dispatch catches what the handler throws, so the flag is cleared after a
        // failed tick too.
        next->ticking_ = true;
        dispatch([next] {
            if (next->onTimer) next->onTimer(*next);
        });
        next->ticking_ = false;
    }
}

void Application::pollMedia() {
    // An index is used because a poll may lead to forms being registered, and growth of the vector
    // would invalidate an iterator.
    for (std::size_t i = 0; i < forms_.size(); ++i) {
        for (MediaPlayer* m : forms_[i]->mediaPlayers()) {
            dispatch([m] { m->poll(); });
        }
    }
}

double Application::nextDueMs() const {
    double due = kNever;
    for (Form* f : forms_) {
        for (const auto& t : f->timers()) {
            // A ticking timer is left out because fireDueTimers would skip it as well; a nested
            // wait must not aim at a tick that cannot happen.
            if (t->enabled_ && !t->ticking_) due = std::min(due, t->nextDueMs_);
        }
        for (MediaPlayer* m : f->mediaPlayers()) due = std::min(due, m->nextCheckMs());
    }
    return due;
}

void Application::updateHover() {
    Form* f = activeForm();
    Control* now = nullptr;
    if (f && pointerInside_) {
        // Disabled controls count here (they hide what lies below), hidden ones do not.
        now = f->controlAt(pointerX_, pointerY_, true);
        // While a button is held only the control that took it can be under the pointer.
        if (buttonDown_ && now != captured_) now = nullptr;
    }
    if (now == hover_) return;
    Control* old = hover_;
    // The new state is stored before the handler runs, so a nested pass compares against it and
    // does not send the same leave event twice.
    hover_ = now;
    if (old && old->onMouseLeave) dispatch([old] { old->onMouseLeave(*old); });
}

void Application::dispatchEvent(const InputEvent& e) {
    Form* f = activeForm();
    if (!f) return;
    if (errorBoxEnabled_) {
        const bool wasShown = errorBox_.shown();
        // The error box sees events before the form does, and whatever it consumes goes no
        // further. If that event closed the box, the form is repainted to remove it.
        if (errorBox_.consume(e)) {
            if (wasShown && !errorBox_.shown()) f->invalidate();
            return;
        }
    }
    const bool mouse = e.type == InputEvent::Type::MouseDown || e.type == InputEvent::Type::MouseMove ||
                       e.type == InputEvent::Type::MouseUp;
    if (mouse) {
        pointerX_ = e.x;
        pointerY_ = e.y;
        // The far edges are exclusive: a client width of 640 accepts x from 0 to 639. The -1, -1
        // sent by mouseLeaveWindow therefore counts as outside.
        pointerInside_ = e.x >= 0 && e.y >= 0 && e.x < f->clientWidth() && e.y < f->clientHeight();
    }
    // These events update the pointer position but leave buttonDown_ and captured_ untouched, so a
    // right click during a left drag does not end the drag.
    if ((e.type == InputEvent::Type::MouseDown || e.type == InputEvent::Type::MouseUp) &&
        e.button != MouseButton::Left) {
        // Only the left button presses, drags and clicks controls.
        updateHover();
        if (e.type == InputEvent::Type::MouseUp && f->onOtherButtonUp)
            dispatch([&] { f->onOtherButtonUp(e.button); });
        return;
    }
    switch (e.type) {
        case InputEvent::Type::MouseDown: {
            updateHover();
            Control* c = f->controlAt(e.x, e.y);
            // A second press while the button is held keeps the first capture. The capture may be
            // null: after a press on empty space, moves reach no control until the release.
            if (!buttonDown_) {
                buttonDown_ = true;
                captured_ = c;
            }
            if (c && c->onMouseDown) {
                // Handlers get coordinates relative to the control: a press at x 130 on a control
                // whose left is 100 arrives as 30.
                dispatch([&] { c->onMouseDown(*c, e.button, e.x - c->left(), e.y - c->top()); });
            }
            break;
        }
        case InputEvent::Type::MouseMove: {
            updateHover();
            // During a drag the captured control receives moves even when the pointer is outside
            // it, so the relative coordinates can be negative or exceed its size.
            Control* c = buttonDown_ ? captured_ : f->controlAt(e.x, e.y);
            if (c && c->onMouseMove) dispatch([&] { c->onMouseMove(*c, e.x - c->left(), e.y - c->top()); });
            break;
        }
        case InputEvent::Type::MouseUp: {
            Control* c = buttonDown_ ? captured_ : f->controlAt(e.x, e.y);
            // Decided before onMouseUp runs, since that handler may move or hide controls.
            // Visibility and enabled state are checked again afterwards, so a control disabled by
            // its own onMouseUp gets no click.
            const bool clicked = buttonDown_ && c && f->controlAt(e.x, e.y) == c;
            // Press state is cleared ahead of the handlers, so a loop nested inside one does not
            // still see a held button.
            buttonDown_ = false;
            captured_ = nullptr;
            if (c && c->onMouseUp) dispatch([&] { c->onMouseUp(*c, e.button, e.x - c->left(), e.y - c->top()); });
            // A click is a release over the control the button went down on.
            if (clicked && c->form() == f && c->visible() && c->enabled() && c->onClick) {
                dispatch([&] { c->onClick(*c); });
            }
            break;
        }
        case InputEvent::Type::Click: {
            // A queued Click goes straight to onClick, with no press, release or capture involved.
            Control* c = f->controlAt(e.x, e.y);
            if (c && c->onClick) dispatch([&] { c->onClick(*c); });
            break;
        }
        case InputEvent::Type::KeyDown:
            // A repeated KeyDown adds no second entry, though onKeyDown still runs for each one.
            if (!f->isKeyDown(e.key)) f->keysDown_.push_back(e.key);
            if (f->onKeyDown) dispatch([&] { f->onKeyDown(e.key); });
            break;
        case InputEvent::Type::KeyUp:
            f->keysDown_.erase(std::remove(f->keysDown_.begin(), f->keysDown_.end(), e.key), f->keysDown_.end());
            if (f->onKeyUp) dispatch([&] { f->onKeyUp(e.key); });
            break;
        case InputEvent::Type::Char:
            if (f->onKeyPress) dispatch([&] { f->onKeyPress(e.ch); });
            break;
        case InputEvent::Type::Wheel:
            if (f->onMouseWheel && e.wheelSteps != 0) dispatch([&] { f->onMouseWheel(e.wheelSteps); });
            break;
        case InputEvent::Type::Quit: {
            // A handler that throws keeps the window open: the player can close it again.
            bool mayClose = !f->onCloseQuery;
            if (f->onCloseQuery) dispatch([&] { mayClose = f->onCloseQuery(); });
            if (mayClose) f->close();
            break;
        }
        case InputEvent::Type::Focus:
            if (f->onFocusChanged) dispatch([&] { f->onFocusChanged(e.key != 0); });
            break;
        case InputEvent::Type::PadDown:
            if (!f->isPadDown(e.key)) f->padsDown_.push_back(e.key);
            if (f->onPadDown) dispatch([&] { f->onPadDown(e.key); });
            break;
        case InputEvent::Type::PadUp:
            f->padsDown_.erase(std::remove(f->padsDown_.begin(), f->padsDown_.end(), e.key), f->padsDown_.end());
            if (f->onPadUp) dispatch([&] { f->onPadUp(e.key); });
            break;
        case InputEvent::Type::PadPlugged:
            if (f->onPadPlugged) dispatch([&] { f->onPadPlugged(e.key != 0); });
            break;
    }
    if (mouse) updateHover();
}

void Application::run() {
    Form* f = activeForm();
    if (!f) return;
    if (mode_ == Mode::Headless) {
        // Nothing drives a headless run but the caller: dispatch what is pending and return.
        ProcessMessages();
        return;
    }
    backend_->showWindow(*f);
    while (!f->closed()) {
        ProcessMessages();
        // Checked again because the pass may have closed the form; waiting now could block with
        // nothing left to show.
        if (f->closed()) break;
        const double due = nextDueMs();
        // -1.0 stands for no deadline. Otherwise the wait is the time left, clamped at zero: due
        // 1050 at time 1000 gives 50, due 990 gives 0.
        const double wait = due == kNever ? -1.0 : std::max(0.0, due - nowMs());
        backend_->waitForEvents(wait);
    }
}

// ---- headless driving ----

void Application::post(const InputEvent& e) { queue_.push_back(e); }

void Application::pump() { ProcessMessages(); }

void Application::click(int x, int y, MouseButton b) {
    // No Click event is posted: the MouseUp branch derives the click from this pair, and only for
    // the left button.
    post({InputEvent::Type::MouseDown, x, y, b});
    post({InputEvent::Type::MouseUp, x, y, b});
    pump();
}

void Application::mouseDown(int x, int y, MouseButton b) {
    post({InputEvent::Type::MouseDown, x, y, b});
    pump();
}

void Application::mouseMove(int x, int y) {
    post({InputEvent::Type::MouseMove, x, y});
    pump();
}

void Application::mouseUp(int x, int y, MouseButton b) {
    post({InputEvent::Type::MouseUp, x, y, b});
    pump();
}

void Application::padDown(int button) {
    InputEvent e{InputEvent::Type::PadDown};
    e.key = button;
    post(e);
    pump();
}

void Application::padUp(int button) {
    InputEvent e{InputEvent::Type::PadUp};
    e.key = button;
    post(e);
    pump();
}

void Application::padPress(int button) {
    padDown(button);
    padUp(button);
}

void Application::focus(bool in) {
    InputEvent e{InputEvent::Type::Focus};
    e.key = in ? 1 : 0;
    post(e);
    pump();
}

void Application::padPlugged(bool in) {
    InputEvent e{InputEvent::Type::PadPlugged};
    e.key = in ? 1 : 0;
    post(e);
    pump();
}

void Application::mouseLeaveWindow() {
    post({InputEvent::Type::MouseMove, -1, -1});
    pump();
}

void Application::keyDown(int key) {
    InputEvent e{InputEvent::Type::KeyDown};
    e.key = key;
    post(e);
    pump();
}

void Application::keyUp(int key) {
    InputEvent e{InputEvent::Type::KeyUp};
    e.key = key;
    post(e);
    pump();
}

void Application::typeChar(char16_t ch) {
    InputEvent e{InputEvent::Type::Char};
    e.ch = ch;
    post(e);
    pump();
}

void Application::wheel(int steps) {
    InputEvent e{InputEvent::Type::Wheel};
    e.wheelSteps = steps;
    post(e);
    pump();
}

void Application::pressKey(int key, char16_t ch) {
    InputEvent down{InputEvent::Type::KeyDown};
    down.key = key;
    // All the events are queued before the single pump, so that pass delivers them in order before
    // it fires timers.
    post(down);
    if (ch != 0) {
        InputEvent c{InputEvent::Type::Char};
        c.ch = ch;
        post(c);
    }
    InputEvent up{InputEvent::Type::KeyUp};
    up.key = key;
    post(up);
    pump();
}

void Application::tick(int n) {
    for (int i = 0; i < n; ++i) advanceMs(kTimerGranularityMs);
}

void Application::advanceMs(double ms) {
    if (mode_ != Mode::Headless) {
        backend_->sleepMs(ms);
        ProcessMessages();
        return;
    }
    const double target = virtualNowMs_ + std::max(0.0, ms);
    // Step the clock from one due time to the next so that timers fire in order.
    for (;;) {
        ProcessMessages();  // fires whatever is due now
        const double due = nextDueMs();
        // The second test stops the loop when the next due time would not move the clock forward.
        // From 0 with a target of 120 and a timer every 50, the clock stops at 50 and 100, then
        // the code below sets it to 120.
        if (due > target || due <= virtualNowMs_) break;  // nothing more before the target
        virtualNowMs_ = due;
    }
    // A handler that slept may have moved the clock past the target already.
    virtualNowMs_ = std::max(virtualNowMs_, target);
    ProcessMessages();
}

Canvas Application::render() {
    Form* f = activeForm();
    // Without a form the caller gets an empty 0 by 0 canvas, which has no pixels to read.
    if (!f) return Canvas(0, 0);
    Canvas canvas(f->clientWidth(), f->clientHeight());
    paintFrame(*f, canvas);
    return canvas;
}

bool Application::fullscreen() const { return fullscreen_; }

void Application::setWindowLayout(int scale, bool fit) {
    if (scale == windowScale_ && fit == windowFit_) return;
    windowScale_ = scale;
    windowFit_ = fit;
    if (Form* f = activeForm(); f && mode_ == Mode::Window) backend_->applyWindowLayout(*f);
}

void Application::windowScaleChanged(int scale) {
    // Only the stored factor changes here; applyWindowLayout is not called, so a resize reported
    // by the back-end is not sent back to it.
    if (scale == windowScale_) return;
    windowScale_ = scale;
    if (onWindowScaleChanged) dispatch([&] { onWindowScaleChanged(scale); });
}

void Application::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (Form* f = activeForm(); f && mode_ == Mode::Window) backend_->setFullscreen(*f, fullscreen_);
}

}  // namespace tk
