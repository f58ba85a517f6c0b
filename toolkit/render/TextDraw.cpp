// SPDX-License-Identifier: MIT
#include "toolkit/render/TextDraw.h"

#include <algorithm>

namespace tk {

// Draws text by rendering it to an alpha mask and blending that mask into the canvas's 32-bit
// pixels. drawText takes client units, converts the position and, through toPixels, the clip box,
// and hands them to drawMask, which works in pixels alone. toPixels converts both edges of a box
// and subtracts, so two boxes that share an edge in client units share it in pixels too, however
// the scale rounds.
TextClip toPixels(const Canvas& canvas, const TextClip& u) {
    const Scale& s = canvas.scale();
    const int x = s.toPx(u.x), y = s.toPx(u.y);
    return {x, y, s.toPx(u.x + u.w) - x, s.toPx(u.y + u.h) - y};
}

void drawText(Canvas& canvas, FontFace face, int heightPx, std::u16string_view text, int x, int y, Color color,
              const TextClip& clip) {
    if (text.empty()) return;
    const Scale& s = canvas.scale();
    drawMask(canvas, font::render(face, heightPx, text, Alignment::Left, s), s.toPx(x), s.toPx(y), color,
             toPixels(canvas, clip));
}

void drawMask(Canvas& canvas, const font::TextMask& mask, int x, int y, Color color, const TextClip& clip) {
    // The bounds are the overlap of canvas, mask and clip box. Without an overlap x1 <= x0 or y1
    // <= y0 and the loops do not run.
    const int x0 = std::max({0, x, clip.x});
    const int y0 = std::max({0, y, clip.y});
    const int x1 = std::min({canvas.pixelWidth(), x + mask.width, clip.x + clip.w});
    const int y1 = std::min({canvas.pixelHeight(), y + mask.height, clip.y + clip.h});
    const std::uint32_t r = static_cast<std::uint32_t>(redOf(color));
    const std::uint32_t g = static_cast<std::uint32_t>(greenOf(color));
    const std::uint32_t b = static_cast<std::uint32_t>(blueOf(color));
    std::uint32_t* px = canvas.data();
    for (int yy = y0; yy < y1; ++yy) {
        // Shifted back by x so that the canvas column xx also indexes the mask: with x = 10, a[10]
        // is the row's first alpha.
        const std::uint8_t* a = mask.alpha.data() + static_cast<std::size_t>(yy - y) * mask.width - x;
        std::uint32_t* d = px + static_cast<std::size_t>(yy) * canvas.pixelWidth();
        for (int xx = x0; xx < x1; ++xx) {
            const std::uint32_t al = a[xx];
            if (al == 0) continue;
            const std::uint32_t old = d[xx];
            if (al == 255) {
                d[xx] = (r << 16) | (g << 8) | b;
                continue;
            }
            // The weights al and inv add up to 255, so a channel cannot leave 0 to 255: 200 at
            // alpha 51 over 100 gives (10200 + 20400) / 255 = 120.
            const std::uint32_t inv = 255 - al;
            const std::uint32_t nr = (r * al + ((old >> 16) & 255) * inv) / 255;
            const std::uint32_t ng = (g * al + ((old >> 8) & 255) * inv) / 255;
            const std::uint32_t nb = (b * al + (old & 255) * inv) / 255;
            d[xx] = (nr << 16) | (ng << 8) | nb;
        }
    }
}

}  // namespace tk
