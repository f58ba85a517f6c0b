// SPDX-License-Identifier: MIT
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "toolkit/Canvas.h"

namespace tk {

// How the picture fills an output larger than itself: by the largest whole factor, or by
// the largest factor of any kind (the fit, still nearest-neighbour and so sharp).
enum class FitMode { Whole, Fit };

// Where a w x h picture goes in an output of outW x outH: scaled (never below 1) and
// centred; the rest stays black.
struct Letterbox {
    int x = 0, y = 0, w = 0, h = 0;
    Scale scale;
    // Output coordinates back to picture coordinates (outside the picture they fall
    // outside 0..w-1 / 0..h-1).
    int toClientX(int ox) const { return scale.toUnit(ox - x); }
    int toClientY(int oy) const { return scale.toUnit(oy - y); }
};

inline Letterbox letterbox(int w, int h, int outW, int outH, FitMode mode = FitMode::Whole) {
    Letterbox b;
    if (w <= 0 || h <= 0) return b;
    const int whole = std::max(1, std::min(outW / w, outH / h));
    b.scale = Scale{whole, 1};
    // The fit takes the tighter of the two sides as it is: outW / w or outH / h.
    if (mode == FitMode::Fit && outW >= w && outH >= h) {
        b.scale = static_cast<long long>(outW) * h <= static_cast<long long>(outH) * w ? Scale{outW, w} : Scale{outH, h};
    }
    b.w = b.scale.toPx(w);
    b.h = b.scale.toPx(h);
    b.x = (outW - b.w) / 2;
    b.y = (outH - b.h) / 2;
    return b;
}

// Copies the frame, already drawn at the letterbox's size (box.w x box.h pixels of 32
// bits), into an outW x outH output (pitch in bytes) at the letterbox's place; the border
// is black. Parts of the frame outside the output are left out.
inline void blitLetterboxed(const std::uint32_t* src, const Letterbox& box, std::uint8_t* out, int outPitch, int outW,
                            int outH) {
    const int x0 = std::max(0, box.x), x1 = std::min(outW, box.x + box.w);
    for (int oy = 0; oy < outH; ++oy) {
        auto* dst = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(oy) * outPitch);
        const int sy = oy - box.y;
        if (sy < 0 || sy >= box.h || x0 >= x1) {
            std::fill(dst, dst + outW, 0u);
            continue;
        }
        std::fill(dst, dst + x0, 0u);
        std::memcpy(dst + x0, src + static_cast<std::ptrdiff_t>(sy) * box.w + (x0 - box.x),
                    static_cast<std::size_t>(x1 - x0) * 4);
        std::fill(dst + x1, dst + outW, 0u);
    }
}

}  // namespace tk
