// SPDX-License-Identifier: MIT
#pragma once
#include <string_view>

#include "toolkit/Canvas.h"
#include "toolkit/Color.h"
#include "toolkit/font/Fonts.h"

namespace tk {

struct TextClip {
    int x, y, w, h;
};

// A box in client units as the canvas's pixels.
TextClip toPixels(const Canvas& canvas, const TextClip& units);

// Blends a text mask in the colour onto the canvas with its top-left corner at pixel
// (x, y), clipped to the box (in pixels) and the canvas. The mask is drawn at the
// canvas's scale (font::render with canvas.scale()).
void drawMask(Canvas& canvas, const font::TextMask& mask, int x, int y, Color color, const TextClip& clip);

// One text at the canvas's scale, its top-left corner at (x, y) in client units, clipped
// to the box in client units.
void drawText(Canvas& canvas, FontFace face, int heightPx, std::u16string_view text, int x, int y, Color color,
              const TextClip& clip);

}  // namespace tk
