// SPDX-License-Identifier: MIT
#include "toolkit/Image.h"

#include "toolkit/Canvas.h"
#include "toolkit/render/Draw.h"

namespace tk {

Image::Image(std::string name) : Control(std::move(name)) {}

namespace {
bool samePicture(const Picture* a, const Picture* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->width() == b->width() && a->height() == b->height() && a->kind() == b->kind() &&
           a->pixels() == b->pixels();
}
}  // namespace

void Image::setPicture(PicturePtr picture) {
    // Reloading the same picture (the game does so on every frame tick) changes nothing
    // on screen, so it does not mark the window for repaint.
    const bool same = samePicture(picture_.get(), picture.get());
    picture_ = std::move(picture);
    if (autoSize_ && picture_) setBounds(left(), top(), picture_->width(), picture_->height());
    if (!same && visible()) invalidate();
}

void Image::clearPicture() {
    if (!picture_) return;
    picture_.reset();
    if (visible()) invalidate();
}

void Image::setTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    if (visible()) invalidate();
}

void Image::setAutoSize(bool v) {
    autoSize_ = v;
    if (autoSize_ && picture_) setBounds(left(), top(), picture_->width(), picture_->height());
}

bool Image::paintsOpaque() const {
    return picture_ && (!transparent_ || picture_->kind() == Picture::Kind::Jpeg) && picture_->width() >= width() &&
           picture_->height() >= height();
}

void Image::paint(Canvas& canvas) const {
    if (!picture_) return;
    drawPicture(canvas, *picture_, left(), top(), width(), height(), transparent_);
}

}  // namespace tk
