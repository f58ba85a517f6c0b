#include "toolkit/render/Draw.h"

#include <algorithm>
#include <cstring>

namespace tk {

void drawPicture(Canvas& canvas, const Picture& picture, int x, int y, int w, int h, bool transparent) {
    const int x0 = std::max({0, x});
    const int y0 = std::max({0, y});
    const int x1 = std::min({canvas.width(), x + w, x + picture.width()});
    const int y1 = std::min({canvas.height(), y + h, y + picture.height()});
    if (x0 >= x1 || y0 >= y1) return;
    const bool keyed = transparent && picture.kind() == Picture::Kind::Bitmap;
    const auto& src = picture.pixels();
    std::uint32_t* dst = canvas.data();
    if (!keyed) {
        for (int yy = y0; yy < y1; ++yy) {
            const std::uint32_t* s = src.data() + static_cast<std::size_t>(yy - y) * picture.width() + (x0 - x);
            std::uint32_t* d = dst + static_cast<std::size_t>(yy) * canvas.width() + x0;
            std::memcpy(d, s, static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
        }
        return;
    }
    // Only the runs of non-key pixels are copied, clipped to [x0, x1).
    const Picture::KeyedRuns& kr = picture.keyedRuns();
    for (int yy = y0; yy < y1; ++yy) {
        const int py = yy - y;
        const std::uint32_t* srow = src.data() + static_cast<std::size_t>(py) * picture.width();
        std::uint32_t* drow = dst + static_cast<std::size_t>(yy) * canvas.width();
        for (std::size_t r = kr.rowStart[py]; r < kr.rowStart[py + 1]; ++r) {
            const int a = std::max(x + kr.runs[r].x, x0);
            const int b = std::min(x + kr.runs[r].x + kr.runs[r].length, x1);
            if (a < b) std::memcpy(drow + a, srow + (a - x), static_cast<std::size_t>(b - a) * sizeof(std::uint32_t));
        }
    }
}

}  // namespace tk
