#pragma once
#include "toolkit/Canvas.h"
#include "toolkit/Color.h"
#include "toolkit/font/Fonts.h"

namespace tk {

struct TextClip {
    int x, y, w, h;
};

// Blends a text mask in the colour onto the canvas with its top-left corner at (x, y),
// clipped to the box and the canvas.
void drawMask(Canvas& canvas, const font::TextMask& mask, int x, int y, Color color, const TextClip& clip);

}  // namespace tk
