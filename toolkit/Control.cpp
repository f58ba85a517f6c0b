#include "toolkit/Control.h"

#include "toolkit/Form.h"

namespace tk {

Control::Control(std::string name) : name_(std::move(name)) {}

Control::~Control() = default;

void Control::setLeft(int v) { setBounds(v, top_, width_, height_); }
void Control::setTop(int v) { setBounds(left_, v, width_, height_); }
void Control::setWidth(int v) { setBounds(left_, top_, v, height_); }
void Control::setHeight(int v) { setBounds(left_, top_, width_, v); }

void Control::setBounds(int left, int top, int width, int height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (visible_) invalidate();
}

void Control::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    invalidate();
}

void Control::setEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    if (visible_) invalidate();
}

void Control::bringToFront() {
    if (form_) form_->bringToFront(*this);
}

void Control::invalidate() {
    if (form_) form_->invalidate();
}

}  // namespace tk
