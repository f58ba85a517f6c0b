// SPDX-License-Identifier: MIT
#include "toolkit/Form.h"

#include <algorithm>

#include "toolkit/Application.h"
#include "toolkit/Canvas.h"
#include "toolkit/MediaPlayer.h"

namespace tk {

// Ties a window's controls and timers together and registers the window with the application for
// as long as it lives. controls_ owns the controls, while order_ and byName_ hold plain pointers
// to the same objects for stacking and lookup. Painting walks order_ upwards and hit testing walks
// it downwards, so the control drawn last is the first to get the mouse.
Form::Form(int clientWidth, int clientHeight, std::u16string caption)
    : clientWidth_(clientWidth), clientHeight_(clientHeight), caption_(std::move(caption)) {
    Application::instance().registerForm(this);
}

Form::~Form() { Application::instance().unregisterForm(this); }

void Form::setColor(Color c) {
    if (c == color_) return;
    color_ = c;
    invalidate();
}

Timer& Form::addTimer(std::string name) {
    // Each timer is allocated on its own, so the returned reference stays valid when the list
    // grows.
    timers_.push_back(std::make_unique<Timer>(std::move(name)));
    return *timers_.back();
}

void Form::adopt(std::unique_ptr<Control> c) {
    c->form_ = this;
    order_.push_back(c.get());
    // emplace leaves an existing entry alone, so a second control of the same name is owned and
    // drawn but not found by name.
    byName_.emplace(c->name(), c.get());
    controls_.push_back(std::move(c));
    invalidate();
}

Control* Form::findControl(std::string_view name) const {
    // Looked up on every frame tick, so by an index rather than a walk over every control.
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

Timer* Form::findTimer(std::string_view name) const {
    for (const auto& t : timers_) {
        if (t->name() == name) return t.get();
    }
    return nullptr;
}

void Form::bringToFront(Control& c) {
    auto it = std::find(order_.begin(), order_.end(), &c);
    if (it == order_.end() || it + 1 == order_.end()) return;
    order_.erase(it);
    order_.push_back(&c);
    // Sets orderChanged_, not dirty_, so that dirty() can compare orders: with A, B, C painted,
    // raising A, then B, then C gives A, B, C again and no repaint.
    orderChanged_ = true;
}

Control* Form::controlAt(int x, int y) const { return controlAt(x, y, false); }

Control* Form::controlAt(int x, int y, bool allowDisabled) const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        Control* c = *it;
        if (!c->visible() || (!c->enabled() && !allowDisabled) || !c->hitTestable()) continue;
        // The right and bottom edges are outside: a control at left 10 with width 5 takes x from
        // 10 to 14, and one of zero size is never hit.
        if (x >= c->left() && x < c->left() + c->width() && y >= c->top() && y < c->top() + c->height()) return c;
    }
    return nullptr;
}

bool Form::isKeyDown(int key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

bool Form::isPadDown(int button) const {
    return std::find(padsDown_.begin(), padsDown_.end(), button) != padsDown_.end();
}

void Form::close() {
    if (closed_) return;
    closed_ = true;
}

void Form::paint(Canvas& canvas) {
    // Start at the topmost control that covers the whole window opaquely (the backdrop):
    // nothing below it, not even the form colour, can show.
    auto coversWindow = [&](const Control* c) {
        return c->visible() && c->paintsOpaque() && c->left() <= 0 && c->top() <= 0 &&
               c->left() + c->width() >= canvas.width() && c->top() + c->height() >= canvas.height();
    };
    std::size_t first = order_.size();
    while (first > 0 && !coversWindow(order_[first - 1])) --first;
    // The search stops one past the covering control: if that is at index 2, first is 3 and is
    // stepped back to 2. Zero means none was found, so the form colour is needed.
    if (first == 0) {
        canvas.fillRect(0, 0, canvas.width(), canvas.height(), color_);
    } else {
        --first;
    }
    for (std::size_t i = first; i < order_.size(); ++i) {
        if (order_[i]->visible()) order_[i]->paint(canvas);
    }
    dirty_ = false;
    orderChanged_ = false;
    paintedOrder_ = order_;
}

std::vector<MediaPlayer*> Form::mediaPlayers() const {
    std::vector<MediaPlayer*> out;
    // Walks the owning list, so the players come in the order they were added, whatever the
    // stacking.
    for (const auto& c : controls_) {
        if (auto* m = dynamic_cast<MediaPlayer*>(c.get())) out.push_back(m);
    }
    return out;
}

}  // namespace tk
