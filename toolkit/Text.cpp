// SPDX-License-Identifier: MIT
#include "toolkit/Text.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

#include "toolkit/Error.h"

namespace tk {
namespace {

// Converts between UTF-16 and the byte encodings met at the edges, and cuts decoded text into
// lines. Decoding is strict underneath: the helpers report malformed input by returning false, and
// their callers choose the outcome. decodeText turns that into an error, while fromUtf8 falls back
// to replacement characters. The helpers append to the caller's string and may leave part of the
// text there on failure, so a caller that carries on must clear it first.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give 0xD83D and the lower ten, 0x200,
        // give 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Strict UTF-8 decoding; returns false on a malformed sequence.
bool decodeUtf8(std::string_view in, std::u16string& out) {
    std::size_t i = 0;
    while (i < in.size()) {
        const auto b0 = static_cast<unsigned char>(in[i]);
        int extra;
        char32_t cp;
        char32_t min;
        if (b0 < 0x80) { out += static_cast<char16_t>(b0); ++i; continue; }
        if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; min = 0x80; }
        else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; min = 0x800; }
        else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; min = 0x10000; }
        else return false;
        // The last continuation byte, at i + extra, must exist before the loop reads it.
        if (i + extra >= in.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(in[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // min refuses overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence must
        // reach. Surrogate values and anything past U+10FFFF are refused too.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        appendUtf16(out, cp);
        i += extra + 1;
    }
    return true;
}

// Joins the bytes into units first and checks pairing afterwards. The check runs over the whole of
// out, so out should be empty on entry.
bool decodeUtf16(std::span<const std::uint8_t> in, bool bigEndian, std::u16string& out) {
    if (in.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < in.size(); i += 2) {
        const char16_t u = bigEndian ? static_cast<char16_t>((in[i] << 8) | in[i + 1])
                                     : static_cast<char16_t>(in[i] | (in[i + 1] << 8));
        out += u;
    }
    // Surrogates must pair up.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char16_t u = out[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= out.size() || out[i + 1] < 0xDC00 || out[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

bool decodeCp932(std::span<const std::uint8_t> in, std::u16string& out) {
    // Naming the byte order keeps iconv from writing a byte-order mark into the result.
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw Error("CP932 の変換が使えません");
    std::unique_ptr<void, int (*)(iconv_t)> guard(cd, iconv_close);
    // Four output bytes for each input byte, plus some spare, leave ample room, so one call can
    // convert everything.
    std::string buffer(in.size() * 4 + 16, '\0');
    char* src = reinterpret_cast<char*>(const_cast<std::uint8_t*>(in.data()));
    std::size_t srcLeft = in.size();
    char* dst = buffer.data();
    std::size_t dstLeft = buffer.size();
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) return false;
    // A call without input flushes what the converter still holds back; without it the last
    // character could be lost.
    if (iconv(cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<std::size_t>(-1)) return false;
    const std::size_t produced = buffer.size() - dstLeft;
    for (std::size_t i = 0; i + 1 < produced; i += 2) {
        // Built from single bytes, so the result does not depend on the machine's own byte order.
        out += static_cast<char16_t>(static_cast<unsigned char>(buffer[i]) |
                                     (static_cast<unsigned char>(buffer[i + 1]) << 8));
    }
    return true;
}

}  // namespace

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Reverses appendUtf16: 0xD83D 0xDE00 gives 0xF400 + 0x200 + 0x10000 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // an unpaired surrogate cannot be written as UTF-8
        }
        appendUtf8(out, cp);
    }
    return out;
}

// Never fails. Valid text takes the strict path in one go; otherwise the text is decoded again,
// one character at a time.
std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    if (!decodeUtf8(text, out)) {
        // Not valid UTF-8: keep what can be read, one replacement character per bad byte.
        out.clear();
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t len = 1;
            const auto b0 = static_cast<unsigned char>(text[i]);
            // The lead byte only suggests a length; decodeUtf8 judges the piece. For E3 81 41 the
            // three-byte piece fails, E3 and then 81 each become U+FFFD, and 41 is read as "A".
            if (b0 >= 0xC0) len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : 2;
            std::u16string piece;
            if (i + len <= text.size() && decodeUtf8(text.substr(i, len), piece)) {
                out += piece;
                i += len;
            } else {
                out += u'\uFFFD';
                ++i;
            }
        }
    }
    return out;
}

// The mark is cut off before decoding, so it never appears in the text. The two-byte marks are
// checked only after the three-byte one, and bytes without a mark are not tried as UTF-8.
std::u16string decodeText(std::span<const std::uint8_t> bytes, const std::string& what) {
    std::u16string out;
    bool ok;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        const auto rest = bytes.subspan(3);
        ok = decodeUtf8(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()), out);
    } else if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        ok = decodeUtf16(bytes.subspan(2), false, out);
    } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        ok = decodeUtf16(bytes.subspan(2), true, out);
    } else {
        ok = decodeCp932(bytes, out);
    }
    if (!ok) throw Error(what + " の文字コードを読めません");
    return out;
}

// Empty lines are kept: "a", CR LF, LF, "b" gives "a", an empty line and "b". Empty text gives no
// lines.
std::vector<std::u16string> splitLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.emplace_back(text.substr(start, i - start));
            // Steps over the LF of a CR LF pair, which would otherwise count as a second break.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace tk
