#include "toolkit/Canvas.h"

#include <algorithm>

namespace tk {

Canvas::Canvas(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * height_, 0) {}

void Canvas::fillRect(int x, int y, int w, int h, Color c) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    const std::uint32_t v = (static_cast<std::uint32_t>(redOf(c)) << 16) |
                            (static_cast<std::uint32_t>(greenOf(c)) << 8) | static_cast<std::uint32_t>(blueOf(c));
    for (int yy = y0; yy < y1; ++yy) {
        std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(yy) * width_ + x0,
                  pixels_.begin() + static_cast<std::ptrdiff_t>(yy) * width_ + x1, v);
    }
}

}  // namespace tk
