// SPDX-License-Identifier: MIT
#include "toolkit/render/Draw.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tk {
namespace {

// The picture at one pixel per unit: rows copied as they are.
void drawUnscaled(Canvas& canvas, const Picture& picture, int x, int y, int x0, int y0, int x1, int y1, bool keyed) {
    const auto& src = picture.pixels();
    std::uint32_t* dst = canvas.data();
    const int pitch = canvas.pixelWidth();
    if (!keyed) {
        for (int yy = y0; yy < y1; ++yy) {
            const std::uint32_t* s = src.data() + static_cast<std::size_t>(yy - y) * picture.width() + (x0 - x);
            std::uint32_t* d = dst + static_cast<std::size_t>(yy) * pitch + x0;
            std::memcpy(d, s, static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
        }
        return;
    }
    // Only the runs of non-key pixels are copied, clipped to [x0, x1).
    const Picture::KeyedRuns& kr = picture.keyedRuns();
    for (int yy = y0; yy < y1; ++yy) {
        const int py = yy - y;
        const std::uint32_t* srow = src.data() + static_cast<std::size_t>(py) * picture.width();
        std::uint32_t* drow = dst + static_cast<std::size_t>(yy) * pitch;
        for (std::size_t r = kr.rowStart[py]; r < kr.rowStart[py + 1]; ++r) {
            const int a = std::max(x + kr.runs[r].x, x0);
            const int b = std::min(x + kr.runs[r].x + kr.runs[r].length, x1);
            if (a < b) std::memcpy(drow + a, srow + (a - x), static_cast<std::size_t>(b - a) * sizeof(std::uint32_t));
        }
    }
}

// Output pixels [a, b) of a row from the picture row: at a whole factor each picture
// pixel fills its run of output pixels; at a fit each output pixel looks up its column.
void copyColumns(std::uint32_t* out, const std::uint32_t* srow, const std::vector<int>& column, int px0, int a, int b,
                 const Scale& sc) {
    if (sc.whole()) {
        const int s = sc.num;
        int px = a;
        // The part-run at the start, then whole runs, then the part-run at the end.
        for (; px < b && (px % s) != 0; ++px) out[px] = srow[column[static_cast<std::size_t>(px - px0)]];
        for (; px + s <= b; px += s) {
            const std::uint32_t v = srow[column[static_cast<std::size_t>(px - px0)]];
            for (int k = 0; k < s; ++k) out[px + k] = v;
        }
        for (; px < b; ++px) out[px] = srow[column[static_cast<std::size_t>(px - px0)]];
        return;
    }
    for (int px = a; px < b; ++px) out[px] = srow[column[static_cast<std::size_t>(px - px0)]];
}

}  // namespace

void drawPicture(Canvas& canvas, const Picture& picture, int x, int y, int w, int h, bool transparent) {
    // The visible part in client units.
    const int ux0 = std::max(0, x), uy0 = std::max(0, y);
    const int ux1 = std::min({canvas.width(), x + w, x + picture.width()});
    const int uy1 = std::min({canvas.height(), y + h, y + picture.height()});
    if (ux0 >= ux1 || uy0 >= uy1) return;
    const bool keyed = transparent && picture.kind() == Picture::Kind::Bitmap;
    const Scale& sc = canvas.scale();
    if (sc.num == 1 && sc.den == 1) {
        drawUnscaled(canvas, picture, x, y, ux0, uy0, ux1, uy1, keyed);
        return;
    }
    // Scaled: every picture pixel becomes the block of output pixels its unit covers
    // (nearest neighbour, so pixel art stays sharp).
    const int px0 = sc.toPx(ux0), px1 = std::min(canvas.pixelWidth(), sc.toPx(ux1));
    const int py0 = sc.toPx(uy0), py1 = std::min(canvas.pixelHeight(), sc.toPx(uy1));
    if (px0 >= px1 || py0 >= py1) return;
    // The picture column of each output column.
    std::vector<int> column(static_cast<std::size_t>(px1 - px0));
    for (int px = px0; px < px1; ++px) column[static_cast<std::size_t>(px - px0)] = sc.toUnit(px) - x;
    const auto& src = picture.pixels();
    std::uint32_t* dst = canvas.data();
    const int pitch = canvas.pixelWidth();
    const Picture::KeyedRuns* kr = keyed ? &picture.keyedRuns() : nullptr;
    int lastRow = -1;
    std::uint32_t* lastOut = nullptr;
    for (int py = py0; py < py1; ++py) {
        const int row = sc.toUnit(py) - y;
        std::uint32_t* out = dst + static_cast<std::size_t>(py) * pitch;
        const std::uint32_t* srow = src.data() + static_cast<std::size_t>(row) * picture.width();
        if (!kr) {
            // An opaque row repeats the output row above when it shows the same picture row.
            if (row == lastRow) {
                std::memcpy(out + px0, lastOut + px0, static_cast<std::size_t>(px1 - px0) * sizeof(std::uint32_t));
            } else {
                copyColumns(out, srow, column, px0, px0, px1, sc);
            }
            lastRow = row;
            lastOut = out;
            continue;
        }
        for (std::size_t r = kr->rowStart[row]; r < kr->rowStart[row + 1]; ++r) {
            const int a = std::max(sc.toPx(x + kr->runs[r].x), px0);
            const int b = std::min(sc.toPx(x + kr->runs[r].x + kr->runs[r].length), px1);
            if (a < b) copyColumns(out, srow, column, px0, a, b, sc);
        }
    }
}

}  // namespace tk
