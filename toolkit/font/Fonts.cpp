// SPDX-License-Identifier: MIT
#include "toolkit/font/Fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "toolkit/Text.h"

namespace tk::font {
namespace {

// Finds the file of a font family through fontconfig. When the family itself is not
// installed, any font that covers `lang` (if given) is taken instead.
std::string findFamily(const char* family, const char* lang) {
    // An empty path stands for failure throughout; open() turns it into a null font.
    if (!FcInit()) return {};
    std::string path;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (lang) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions must run before the match: they apply the user's configuration and fill
    // in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    // The match is the nearest installed font, not necessarily the family asked for, which is how
    // another font can stand in.
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The string belongs to the match pattern, so it is copied before the pattern is
            // destroyed.
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return path;
}

// Process-wide cache of font paths and opened fonts, built on first use. It owns the TTF_Font
// pointers it hands out; callers must not close them.
class Library {
public:
    static Library& get() {
        static Library lib;
        return lib;
    }

    // The primary font of a face and the font its missing glyphs come from.
    std::pair<TTF_Font*, TTF_Font*> fonts(FontFace face, int px) {
        px = std::clamp(px, 1, 512);
        // Either pointer may be null. When both paths are the same file, open() returns the same
        // pointer twice, which runsOf() checks for.
        return {open(file(face, false), px), open(file(face, true), px)};
    }

    // The reference stays valid as the cache grows, because std::map does not move its entries. An
    // empty path is cached too, so a failed search is neither repeated nor reported again for that
    // key.
    const std::string& file(FontFace face, bool fallback) {
        auto key = std::make_pair(face, fallback);
        auto it = files_.find(key);
        if (it != files_.end()) return it->second;
        std::string path;
        fcUsed_ = true;
        // The Japanese gothic serves as the proportional UI font and as every fallback.
        if (face == FontFace::PGothic || fallback) {
            path = findFamily("IPAPGothic", "ja");
        } else {
            path = findFamily("DejaVu Sans", nullptr);
        }
        if (path.empty()) std::fprintf(stderr, "quillmarsh: no font found for text\n");
        return files_.emplace(key, path).first->second;
    }

    ~Library() {
        // Fonts have to be closed before TTF_Quit shuts the library down.
        for (auto& [key, font] : open_) {
            if (font) TTF_CloseFont(font);
        }
        if (ready_) TTF_Quit();
        if (fcUsed_) FcFini();
    }

private:
    Library() { ready_ = TTF_WasInit() || TTF_Init() == 0; }

    // A font is opened at one fixed size, so the size is part of the key. A failed open is stored
    // as null and not tried again.
    TTF_Font* open(const std::string& path, int px) {
        if (!ready_ || path.empty()) return nullptr;
        auto key = std::make_pair(path, px);
        auto it = open_.find(key);
        if (it != open_.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(path.c_str(), px);
        if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        open_.emplace(key, f);
        return f;
    }

    bool ready_ = false;
    bool fcUsed_ = false;
    std::map<std::pair<FontFace, bool>, std::string> files_;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
};

// A stretch of text for one font; the pointer is borrowed from Library.
struct Run {
    TTF_Font* font;
    std::string utf8;
};

// Cuts a line into runs that one font can draw: the primary where it has the glyph,
// the fallback otherwise.
std::vector<Run> runsOf(FontFace face, int px, std::u16string_view line) {
    auto [primary, fallback] = Library::get().fonts(face, px);
    std::vector<Run> runs;
    // The fallback stands in for a missing primary. With neither, the result is empty, which
    // callers must allow for.
    if (!primary) primary = fallback;
    if (!primary) return runs;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t len = 1;
        char32_t cp = line[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < line.size()) {
            // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600. Both units then move on together, so a pair is not split between
            // runs.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (line[i + 1] - 0xDC00);
            len = 2;
        }
        TTF_Font* f = primary;
        // The fallback is taken only if it really has the glyph; when neither font does, the
        // primary draws its own missing-glyph mark.
        if (fallback && fallback != primary && !TTF_GlyphIsProvided32(primary, cp) &&
            TTF_GlyphIsProvided32(fallback, cp)) {
            f = fallback;
        }
        std::string piece = toUtf8(line.substr(i, len));
        if (!runs.empty() && runs.back().font == f) {
            runs.back().utf8 += piece;
        } else {
            runs.push_back({f, std::move(piece)});
        }
        i += len;
    }
    return runs;
}

// Gives at least one line, so empty text still has a height.
std::vector<std::u16string> linesOf(std::u16string_view text) {
    std::vector<std::u16string> lines = splitLines(text);
    if (lines.empty()) lines.emplace_back();
    // A trailing line break starts one more (empty) line on screen.
    if (!text.empty() && (text.back() == u'\n' || text.back() == u'\r')) lines.emplace_back();
    return lines;
}

}  // namespace

int lineHeight(FontFace face, int heightPx) {
    auto [primary, fallback] = Library::get().fonts(face, heightPx);
    TTF_Font* f = primary ? primary : fallback;
    return f ? TTF_FontHeight(f) : heightPx;
}

int lineWidth(FontFace face, int heightPx, std::u16string_view line) {
    int total = 0;
    const auto runs = runsOf(face, heightPx, line);
    // Without a font, each UTF-16 unit counts as half the height: 10 units at 16 pixels give 80.
    // An empty line also has no runs and gets 0.
    if (runs.empty()) return static_cast<int>(line.size()) * heightPx / 2;
    for (const Run& r : runs) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(r.font, r.utf8.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

TextSize measure(FontFace face, int heightPx, std::u16string_view text) {
    // Empty text measures as a single space, so its size is not zero wide when a font is present.
    if (text.empty()) return {lineWidth(face, heightPx, u" "), lineHeight(face, heightPx)};
    const auto lines = linesOf(text);
    TextSize size;
    for (const auto& l : lines) size.width = std::max(size.width, lineWidth(face, heightPx, l));
    size.height = static_cast<int>(lines.size()) * lineHeight(face, heightPx);
    return size;
}

// Draws the text as an alpha mask in output pixels. Glyphs are rendered at the scaled font size
// instead of being enlarged, while line positions come from the unscaled line height, so the
// layout keeps the proportions measure() reports.
TextMask render(FontFace face, int heightPx, std::u16string_view text, Alignment alignment, Scale scale) {
    TextMask mask;
    const auto lines = linesOf(text);
    const int unitLh = lineHeight(face, heightPx);
    const int px = scale.fontPx(heightPx);
    std::vector<int> widths;
    for (const auto& l : lines) {
        // Widths are measured again at the output size, since hinted glyph widths do not grow
        // exactly with the scale.
        widths.push_back(lineWidth(face, px, l));
        mask.width = std::max(mask.width, widths.back());
    }
    auto lineTop = [&](std::size_t li) { return scale.toPx(static_cast<int>(li) * unitLh); };
    mask.height = lineTop(lines.size());
    mask.alpha.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
    auto [primary, fallback] = Library::get().fonts(face, px);
    TTF_Font* base = primary ? primary : fallback;
    // With no font the mask keeps its estimated size and stays fully transparent.
    if (!base) return mask;
    const int baseAscent = TTF_FontAscent(base);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        int x = 0;
        if (alignment == Alignment::Center) x = (mask.width - widths[li]) / 2;
        if (alignment == Alignment::Right) x = mask.width - widths[li];
        const int top = lineTop(li), bottom = lineTop(li + 1);
        for (const Run& r : runsOf(face, px, lines[li])) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(r.font, r.utf8.c_str(), SDL_Color{255, 255, 255, 255});
            if (!s) continue;
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (!argb) continue;
            // Puts every run on the primary font's baseline: with a base ascent of 20 and a run
            // ascent of 18, the run starts 2 pixels lower.
            const int dy = top + baseAscent - TTF_FontAscent(r.font);
            SDL_LockSurface(argb);
            for (int y = 0; y < argb->h; ++y) {
                const int ty = dy + y;
                // Rows outside the line's own band are cut, so a taller fallback font cannot spill
                // into its neighbours.
                if (ty < top || ty >= bottom || ty >= mask.height) continue;
                const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                         static_cast<std::size_t>(y) * argb->pitch);
                for (int xx = 0; xx < argb->w; ++xx) {
                    const int tx = x + xx;
                    if (tx < 0 || tx >= mask.width) continue;
                    const auto a = static_cast<std::uint8_t>(row[xx] >> 24);
                    auto& dst = mask.alpha[static_cast<std::size_t>(ty) * mask.width + tx];
                    // Taking the larger alpha keeps pixels already drawn where runs overlap.
                    dst = std::max(dst, a);
                }
            }
            SDL_UnlockSurface(argb);
            x += argb->w;
            SDL_FreeSurface(argb);
        }
    }
    return mask;
}

// Empty when no font was found.
std::string fontFile(FontFace face, bool fallback) { return Library::get().file(face, fallback); }

}  // namespace tk::font
