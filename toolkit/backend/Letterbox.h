#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>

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

// Copies a w x h picture of 32-bit pixels into an outW x outH output (pitch in bytes) as
// the letterbox places it: every picture pixel becomes a scale x scale square, the
// border is black. Parts of the picture outside the output are left out.
inline void blitLetterboxed(const std::uint32_t* src, int w, int h, std::uint8_t* out, int outPitch, int outW,
                            int outH, const Letterbox& box) {
    auto row = [&](int oy) { return reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(oy) * outPitch); };
    const int x0 = std::max(0, box.x), x1 = std::min(outW, box.x + w * box.scale);
    for (int oy = 0; oy < outH; ++oy) {
        std::uint32_t* dst = row(oy);
        const int cy = box.toClientY(oy);
        if (cy < 0 || cy >= h || x0 >= x1) {
            std::fill(dst, dst + outW, 0u);
            continue;
        }
        // Rows after the first of a square repeat the row above.
        if (oy > 0 && cy == box.toClientY(oy - 1) && oy - 1 >= std::max(0, box.y)) {
            std::memcpy(dst, row(oy - 1), static_cast<std::size_t>(outW) * 4);
            continue;
        }
        std::fill(dst, dst + x0, 0u);
        const std::uint32_t* s = src + static_cast<std::ptrdiff_t>(cy) * w;
        if (box.scale == 1) {
            std::memcpy(dst + x0, s + (x0 - box.x), static_cast<std::size_t>(x1 - x0) * 4);
        } else {
            // A scaled picture always fits the output (the factor is chosen so).
            std::uint32_t* d = dst + box.x;
            for (int cx = 0; cx < w; ++cx, d += box.scale) std::fill(d, d + box.scale, s[cx]);
        }
        std::fill(dst + x1, dst + outW, 0u);
    }
}

}  // namespace tk
