// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Canvas.h"
#include "toolkit/Label.h"

namespace tk::font {

// A block of text drawn as coverage (0 = none, 255 = full), one byte per pixel.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

struct TextSize {
    int width = 0;
    int height = 0;
};

// Height of one line of text in the face at the pixel height.
int lineHeight(FontFace face, int heightPx);
// Width of one line (no line breaks) of UTF-16 text.
int lineWidth(FontFace face, int heightPx, std::u16string_view line);
// The size of a text whose lines are separated by CR LF (or a lone CR or LF): the widest
// line by the number of lines times the line height. An empty text measures like one space.
TextSize measure(FontFace face, int heightPx, std::u16string_view text);
// Draws the lines of a text into a mask of the measured size, each line placed within the
// block's width by the alignment. At a scale the glyphs are drawn at the scaled height
// (sharp at the output's resolution) and line i starts at the scaled top of the line it
// has at one pixel per unit, so that the lines stand where the unscaled layout puts them.
TextMask render(FontFace face, int heightPx, std::u16string_view text, Alignment alignment, Scale scale = {});
// The font file behind a face (for diagnostics); empty when no font was found.
std::string fontFile(FontFace face, bool fallback = false);

}  // namespace tk::font
