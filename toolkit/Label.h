// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "toolkit/Canvas.h"
#include "toolkit/Color.h"
#include "toolkit/Control.h"

namespace tk {

namespace font {
struct TextMask;
}

enum class Alignment { Left, Center, Right };

// The two typefaces the window uses: the proportional Japanese gothic and the Latin sans
// (with Japanese fallback). Heights are in pixels.
enum class FontFace { PGothic, Tahoma };

// A text control. The caption may hold CR LF line breaks and is never word-wrapped.
// With auto-size the width follows the text and the height is the text height, but not
// less than minHeight(). A disabled label draws its text greyed.
class Label : public Control {
public:
    explicit Label(std::string name);

    const std::u16string& caption() const { return caption_; }
    void setCaption(std::u16string text);

    Color fontColor() const { return fontColor_; }
    void setFontColor(Color c);
    Color color() const { return color_; }  // background
    void setColor(Color c);
    bool transparent() const { return transparent_; }
    void setTransparent(bool v);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a);
    bool centerVertically() const { return centerVertically_; }
    void setCenterVertically(bool v);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool v);
    int minHeight() const { return minHeight_; }
    void setMinHeight(int v);
    FontFace fontFace() const { return face_; }
    int fontHeight() const { return fontHeight_; }
    void setFont(FontFace face, int heightPx);

    void paint(Canvas& canvas) const override;
    bool paintsOpaque() const override { return !transparent_; }

private:
    void fitToText();
    const font::TextMask& mask(const Scale& scale) const;
    mutable std::shared_ptr<font::TextMask> mask_;  // the drawn caption, made on first paint
    mutable Scale maskScale_;                        // the scale it was drawn at
    std::u16string caption_;
    Color fontColor_ = clBlack;
    Color color_ = clBtnFace;
    bool transparent_ = false;
    Alignment alignment_ = Alignment::Left;
    bool centerVertically_ = false;
    bool autoSize_ = false;
    int minHeight_ = 0;
    FontFace face_ = FontFace::PGothic;
    int fontHeight_ = 13;
};

}  // namespace tk
