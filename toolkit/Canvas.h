#pragma once
#include <cstdint>
#include <vector>

#include "toolkit/Color.h"

namespace tk {

// An offscreen 32-bit surface the controls draw into; pixels are 0x00RRGGBB.
class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    std::uint32_t* data() { return pixels_.data(); }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

    void fillRect(int x, int y, int w, int h, Color c);
    // Further drawing primitives (pictures, text) live with the renderer.

private:
    int width_, height_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace tk
