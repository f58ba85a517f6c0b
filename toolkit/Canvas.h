// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <vector>

#include "toolkit/Color.h"

namespace tk {

// How client units (the form's own coordinates) become output pixels: x pixels = x units
// times num / den, rounded down. A whole factor has den 1; a fit to a window of any size
// takes the output's width (or height) as num and the client's as den, so that the
// picture's edges land exactly on the output's.
struct Scale {
    int num = 1, den = 1;
    bool whole() const { return den == 1; }
    // The first output pixel of client unit x (and so the end of unit x - 1).
    int toPx(int x) const {
        const long long v = static_cast<long long>(x) * num;
        return static_cast<int>(v >= 0 ? v / den : -((-v + den - 1) / den));
    }
    // The client unit an output pixel lies in: the largest x with toPx(x) <= px.
    int toUnit(int px) const {
        const long long v = static_cast<long long>(px + 1) * den - 1;
        return static_cast<int>(v >= 0 ? v / num : -((-v + num - 1) / num));
    }
    // A font height in pixels at this scale (the nearest whole pixel, at least 1).
    int fontPx(int unitPx) const {
        const long long v = (2LL * unitPx * num + den) / (2LL * den);
        return v < 1 ? 1 : static_cast<int>(v);
    }
    bool operator==(const Scale&) const = default;
};

// An offscreen 32-bit surface the controls draw into; pixels are 0x00RRGGBB. Controls
// draw in client units (width() x height()); the surface itself may hold them at a
// scale, pixelWidth() x pixelHeight() pixels, so that text is drawn at the output's
// resolution. pixel() and data() address those pixels.
class Canvas {
public:
    Canvas(int width, int height, Scale scale = {});
    int width() const { return width_; }
    int height() const { return height_; }
    const Scale& scale() const { return scale_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    std::uint32_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * pixelWidth_ + x]; }
    std::uint32_t* data() { return pixels_.data(); }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

    // In client units.
    void fillRect(int x, int y, int w, int h, Color c);
    // In pixels.
    void fillPixels(int x0, int y0, int x1, int y1, Color c);
    // Further drawing primitives (pictures, text) live with the renderer.

private:
    int width_, height_;
    Scale scale_;
    int pixelWidth_, pixelHeight_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace tk
