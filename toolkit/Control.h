// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>

namespace tk {

class Form;
class Canvas;

enum class MouseButton { Left, Right, Middle };

// A control of the window: a rectangle in client pixels with visible and enabled flags,
// a place in the form's stacking order, and mouse events. Mouse coordinates passed to the
// handlers are relative to the control's top-left corner.
class Control {
public:
    explicit Control(std::string name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    Form* form() const { return form_; }

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void setLeft(int v);
    void setTop(int v);
    void setWidth(int v);
    void setHeight(int v);
    void setBounds(int left, int top, int width, int height);

    bool visible() const { return visible_; }
    void setVisible(bool v);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);

    // Moves the control to the top of its form's stacking order.
    void bringToFront();

    // Handlers; an empty one is skipped. The first argument is the control that raised the event.
    std::function<void(Control&)> onClick;
    std::function<void(Control&)> onMouseLeave;
    std::function<void(Control&, MouseButton, int x, int y)> onMouseDown;
    std::function<void(Control&, MouseButton, int x, int y)> onMouseUp;
    std::function<void(Control&, int x, int y)> onMouseMove;

    // Draws the control; the canvas origin is the window's client origin.
    virtual void paint(Canvas& canvas) const = 0;
    // Whether painting covers every pixel of the control's rectangle (nothing below shows).
    virtual bool paintsOpaque() const { return false; }
    // Whether the control takes part in hit testing at all (a hidden text box or media player does not).
    virtual bool hitTestable() const { return true; }

protected:
    // Marks the window for repaint.
    void invalidate();

private:
    friend class Form;
    std::string name_;
    Form* form_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
};

}  // namespace tk
