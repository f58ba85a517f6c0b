// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Color.h"
#include "toolkit/Control.h"
#include "toolkit/Timer.h"

namespace tk {

class Canvas;
class MediaPlayer;

// The window: a fixed-size client area, a tree of controls in stacking order
// (bottom to top), timers, key preview and the record of which keys are down.
class Form {
public:
    Form(int clientWidth, int clientHeight, std::u16string caption);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }
    const std::u16string& caption() const { return caption_; }
    Color color() const { return color_; }
    void setColor(Color c);

    // Adds a control on top of the stacking order; the form owns it.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        adopt(std::move(owned));
        return ref;
    }
    Timer& addTimer(std::string name);

    // Run-time lookup by name; nullptr when there is no such control.
    Control* findControl(std::string_view name) const;
    Timer* findTimer(std::string_view name) const;
    // Bottom to top.
    const std::vector<Control*>& stackingOrder() const { return order_; }
    void bringToFront(Control& c);
    // The topmost visible, enabled, hit-testable control under the point, or nullptr.
    Control* controlAt(int x, int y) const;

    // Key preview: the form sees every key first.
    std::function<void(char16_t)> onKeyPress;
    std::function<void(int key)> onKeyDown;
    std::function<void(int key)> onKeyUp;
    // Controls take the left mouse button only; a release of any other button goes here,
    // wherever the pointer is.
    std::function<void(MouseButton)> onOtherButtonUp;
    // The mouse wheel, wherever the pointer is: notches turned, > 0 up, < 0 down.
    std::function<void(int steps)> onMouseWheel;
    bool isKeyDown(int key) const;
    // A game controller (toolkit/Pad.h): a button goes down or up, a controller is plugged
    // in (true) or pulled out (false; its held buttons have come up before).
    std::function<void(int button)> onPadDown;
    std::function<void(int button)> onPadUp;
    std::function<void(bool in)> onPadPlugged;
    bool isPadDown(int button) const;
    // The player asks to close the window (its close button, the desktop): false keeps it
    // open (the form may ask first and close() later). Unset, the window closes.
    std::function<bool()> onCloseQuery;
    // The window gained (true) or lost (false) the keyboard focus; on a loss its held keys
    // have come up before.
    std::function<void(bool focused)> onFocusChanged;

    void close();
    bool closed() const { return closed_; }

    void invalidate() { dirty_ = true; }
    // Needs repainting: something changed, or the stacking order differs from the one
    // painted last (moving controls to the top and back again in one tick is no change).
    bool dirty() const { return dirty_ || (orderChanged_ && order_ != paintedOrder_); }
    // Draws the whole window into the canvas (660x440 for the game) and clears the dirty mark.
    void paint(Canvas& canvas);

    const std::vector<std::unique_ptr<Timer>>& timers() const { return timers_; }
    std::vector<MediaPlayer*> mediaPlayers() const;

private:
    friend class Application;
    void adopt(std::unique_ptr<Control> c);
    Control* controlAt(int x, int y, bool allowDisabled) const;
    int clientWidth_, clientHeight_;
    std::u16string caption_;
    Color color_ = clBtnFace;
    std::vector<std::unique_ptr<Control>> controls_;
    std::map<std::string, Control*, std::less<>> byName_;  // the first control of each name
    std::vector<Control*> order_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<int> keysDown_;
    std::vector<int> padsDown_;
    bool closed_ = false;
    bool dirty_ = true;
    bool orderChanged_ = false;
    std::vector<Control*> paintedOrder_;
};

}  // namespace tk
