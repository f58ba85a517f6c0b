// SPDX-License-Identifier: MIT
#include "toolkit/Label.h"

#include <algorithm>

#include "toolkit/Canvas.h"
#include "toolkit/font/Fonts.h"
#include "toolkit/render/TextDraw.h"

namespace tk {

// Shows a caption by rendering it once into a mask and drawing that mask in the colours needed.
// Setters that change the shape of the text drop the mask, and the next paint() makes it again;
// colours and vertical placement leave it alone. With auto-size on, a change of text, font or
// minimum height also refits the bounds through fitToText().
Label::Label(std::string name) : Control(std::move(name)) {}

void Label::setCaption(std::u16string text) {
    if (text == caption_) return;
    caption_ = std::move(text);
    mask_.reset();
    if (autoSize_) fitToText();
    // Needed even after a refit, since setBounds() asks for no repaint when the new text has the
    // same size as the old.
    if (visible()) invalidate();
}

void Label::setFontColor(Color c) {
    if (c == fontColor_) return;
    fontColor_ = c;
    if (visible()) invalidate();
}

void Label::setColor(Color c) {
    if (c == color_) return;
    color_ = c;
    // A transparent label never fills its background, so the new colour is only stored.
    if (visible() && !transparent_) invalidate();
}

void Label::setTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    if (visible()) invalidate();
}

void Label::setAlignment(Alignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    mask_.reset();
    if (visible()) invalidate();
}

void Label::setCenterVertically(bool v) {
    if (v == centerVertically_) return;
    centerVertically_ = v;
    if (visible()) invalidate();
}

void Label::setAutoSize(bool v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    // Switching auto-size off leaves the label at its last fitted size.
    if (autoSize_) fitToText();
}

void Label::setMinHeight(int v) {
    if (v == minHeight_) return;
    minHeight_ = v;
    if (autoSize_) fitToText();
}

void Label::setFont(FontFace face, int heightPx) {
    if (face == face_ && heightPx == fontHeight_) return;
    face_ = face;
    fontHeight_ = heightPx;
    mask_.reset();
    if (autoSize_) fitToText();
    if (visible()) invalidate();
}

void Label::fitToText() {
    const font::TextSize size = font::measure(face_, fontHeight_, caption_);
    const int w = size.width;
    // The minimum applies to the height only; an empty caption can still shrink the label's width.
    const int h = std::max(size.height, minHeight_);
    // A right-aligned label keeps its right edge, the others their left edge.
    const int left = alignment_ == Alignment::Right ? this->left() + width() - w : this->left();
    setBounds(left, top(), w, h);
}

const font::TextMask& Label::mask(const Scale& scale) const {
    if (!mask_ || !(maskScale_ == scale)) {
        // Only the scale is compared here; a new setter that affects any other argument of
        // render() must reset mask_ itself, or the old text stays on screen.
        mask_ = std::make_shared<font::TextMask>(font::render(face_, fontHeight_, caption_, alignment_, scale));
        maskScale_ = scale;
    }
    return *mask_;
}

// Text is drawn at the canvas's own resolution; where it goes is worked out in client
// units and then placed in pixels, so the layout is the same at every scale.
void Label::paint(Canvas& canvas) const {
    if (!transparent_) canvas.fillRect(left(), top(), width(), height(), color_);
    // Comes after the fill, so a label without text still paints its background.
    if (caption_.empty() || width() <= 0 || height() <= 0) return;
    const font::TextMask& m = mask(canvas.scale());
    const TextClip box = toPixels(canvas, {left(), top(), width(), height()});
    int x = box.x;
    // In a box 100 wide a mask of 60 starts 20 in; a wider mask starts left of the box, which is
    // passed on as the clip.
    if (alignment_ == Alignment::Center) x = box.x + (box.w - m.width) / 2;
    if (alignment_ == Alignment::Right) x = box.x + box.w - m.width;
    int y = box.y;
    if (centerVertically_) y = box.y + (box.h - m.height) / 2;
    if (enabled()) {
        drawMask(canvas, m, x, y, fontColor_, box);
    } else {
        // Greyed: an embossed highlight under a shadow-coloured text.
        const int d = std::max(1, canvas.scale().toPx(1));
        drawMask(canvas, m, x + d, y + d, clWhite, box);
        drawMask(canvas, m, x, y, rgb(128, 128, 128), box);
    }
}

}  // namespace tk
