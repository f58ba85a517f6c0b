// SPDX-License-Identifier: MIT
#include "game/form/TextFit.h"

#include "toolkit/font/Fonts.h"

namespace qm {

namespace {

// No glyph of the game's fonts is narrower than this many pixels; a text longer than
// width / kNarrowestGlyph code units cannot fit, and is cut to that first, so that
// measuring it costs no more than the place it is shown in.
constexpr int kNarrowestGlyph = 2;

void keepWholeCharacters(std::u16string& text, std::size_t& n) {
    if (n > 0 && n < text.size() && (text[n - 1] & 0xFC00) == 0xD800) --n;
}

}  // namespace

std::size_t cutToWidth(const tk::Label& where, std::u16string& text, int width) {
    const std::size_t before = text.size();
    std::size_t room = static_cast<std::size_t>(width > 0 ? width : 0) / kNarrowestGlyph + 1;
    if (text.size() > room) {
        keepWholeCharacters(text, room);
        text.resize(room);
    }
    auto fits = [&](std::u16string_view t) {
        return tk::font::lineWidth(where.fontFace(), where.fontHeight(), t) <= width;
    };
    if (!fits(text)) {
        // The longest start that fits.
        std::size_t lo = 0, hi = text.size();
        while (lo < hi) {
            const std::size_t m = (lo + hi + 1) / 2;
            if (fits(std::u16string_view(text).substr(0, m)))
                lo = m;
            else
                hi = m - 1;
        }
        keepWholeCharacters(text, lo);
        text.resize(lo);
    }
    return before - text.size();
}

}  // namespace qm
