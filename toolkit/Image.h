// SPDX-License-Identifier: MIT
#pragma once
#include "toolkit/Control.h"
#include "toolkit/Picture.h"

namespace tk {

// A picture control. With auto-size it takes the size of its picture. With transparency a
// bitmap is drawn without the pixels of its key colour (its bottom-left pixel).
class Image : public Control {
public:
    explicit Image(std::string name);

    const Picture* picture() const { return picture_.get(); }
    const PicturePtr& picturePtr() const { return picture_; }
    void setPicture(PicturePtr picture);
    void clearPicture();

    bool transparent() const { return transparent_; }
    void setTransparent(bool v);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool v);

    void paint(Canvas& canvas) const override;
    bool paintsOpaque() const override;

private:
    PicturePtr picture_;
    bool transparent_ = false;
    bool autoSize_ = false;
};

}  // namespace tk
