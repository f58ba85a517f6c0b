#pragma once
#include <algorithm>

namespace tk {

// Where a w x h picture goes in an output of outW x outH: scaled by the largest whole
// factor that fits (at least 1) and centred; the rest stays black.
struct Letterbox {
    int x = 0, y = 0, w = 0, h = 0, scale = 1;
    // Output coordinates back to picture coordinates (outside the picture they fall
    // outside 0..w-1 / 0..h-1).
    int toClientX(int ox) const { return floorDiv(ox - x, scale); }
    int toClientY(int oy) const { return floorDiv(oy - y, scale); }

private:
    static int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
};

inline Letterbox letterbox(int w, int h, int outW, int outH) {
    Letterbox b;
    if (w <= 0 || h <= 0) return b;
    b.scale = std::max(1, std::min(outW / w, outH / h));
    b.w = w * b.scale;
    b.h = h * b.scale;
    b.x = (outW - b.w) / 2;
    b.y = (outH - b.h) / 2;
    return b;
}

}  // namespace tk
