// SPDX-License-Identifier: MIT
#include "toolkit/Control.h"

#include "toolkit/Form.h"

namespace tk {

Control::Control(std::string name) : name_(std::move(name)) {}

Control::~Control() = default;

void Control::setLeft(int v) { setBounds(v, top_, width_, height_); }
void Control::setTop(int v) { setBounds(left_, v, width_, height_); }
void Control::setWidth(int v) { setBounds(left_, top_, v, height_); }
void Control::setHeight(int v) { setBounds(left_, top_, width_, v); }

namespace {

// Geometry is kept within this many pixels of the origin: far beyond any window, and
// small enough that the sums of hit testing and drawing (left + width) cannot overflow,
// whatever position a script asks for.
constexpr int kFar = 1 << 24;

int clampTo(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

void Control::setBounds(int left, int top, int width, int height) {
    left = clampTo(left, -kFar, kFar);
    top = clampTo(top, -kFar, kFar);
    width = clampTo(width, 0, kFar);
    height = clampTo(height, 0, kFar);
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
