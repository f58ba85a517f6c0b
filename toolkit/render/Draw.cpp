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
    const bool keyed = transparent && picture.kind() == Picture::Kind::Bitmap && picture.height() > 0;
    const std::uint32_t key = keyed ? picture.keyPixel() : 0;
    const auto& src = picture.pixels();
    std::uint32_t* dst = canvas.data();
    for (int yy = y0; yy < y1; ++yy) {
        const std::uint32_t* s = src.data() + static_cast<std::size_t>(yy - y) * picture.width() + (x0 - x);
        std::uint32_t* d = dst + static_cast<std::size_t>(yy) * canvas.width() + x0;
        const int n = x1 - x0;
        if (!keyed) {
            std::memcpy(d, s, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
        } else {
            for (int i = 0; i < n; ++i) {
                if (s[i] != key) d[i] = s[i];
            }
        }
    }
}

}  // namespace tk
