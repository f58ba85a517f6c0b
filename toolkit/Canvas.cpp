// SPDX-License-Identifier: MIT
#include "toolkit/Canvas.h"

#include <algorithm>

namespace tk {

// Allocates a zeroed pixel buffer for a client area at a given scale and fills rectangles in it.
// fillRect converts client units to pixels and hands over to fillPixels, which clips to the
// surface and writes row by row.
Canvas::Canvas(int width, int height, Scale scale)
    : width_(std::max(0, width)), height_(std::max(0, height)), scale_(scale),
      pixelWidth_(scale_.toPx(width_)), pixelHeight_(scale_.toPx(height_)),
      pixels_(static_cast<std::size_t>(pixelWidth_) * pixelHeight_, 0) {}

void Canvas::fillRect(int x, int y, int w, int h, Color c) {
    if (w <= 0 || h <= 0) return;
    // Both edges are converted, not the width, so neighbours meet without gaps: at 3/2, units 0
    // and 1 cover pixels 0 and 1 to 2.
    fillPixels(scale_.toPx(x), scale_.toPx(y), scale_.toPx(x + w), scale_.toPx(y + h), c);
}

void Canvas::fillPixels(int x0, int y0, int x1, int y1, Color c) {
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(pixelWidth_, x1);
    y1 = std::min(pixelHeight_, y1);
    const std::uint32_t v = (static_cast<std::uint32_t>(redOf(c)) << 16) |
                            (static_cast<std::uint32_t>(greenOf(c)) << 8) | static_cast<std::uint32_t>(blueOf(c));
    for (int yy = y0; yy < y1; ++yy) {
        std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(yy) * pixelWidth_ + x0,
                  pixels_.begin() + static_cast<std::ptrdiff_t>(yy) * pixelWidth_ + x1, v);
    }
}

}  // namespace tk
