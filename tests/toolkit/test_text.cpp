// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "toolkit/Error.h"
#include "toolkit/Text.h"

namespace {

// Checks text decoding and line splitting: strings go through UTF-8 and back, raw bytes are
// decoded as CP932 unless a byte order mark says otherwise, and bad bytes must raise a tk::Error
// that names the file. Both decoding tests build their input here, where each int is narrowed to a
// byte, so a value above 255 would wrap silently.
std::vector<std::uint8_t> bytesOf(std::initializer_list<int> v) { return {v.begin(), v.end()}; }

TEST(Text, Utf8RoundTripKeepsSurrogatePairs) {
    // U+1F600 takes two UTF-16 units, D83D DE00, which must become one four-byte UTF-8 sequence.
    const std::u16string s = u"あいう ABC \U0001F600";
    EXPECT_EQ(tk::fromUtf8(tk::toUtf8(s)), s);
    // Pins the actual bytes, since a round trip also passes when both directions share the same
    // mistake.
    EXPECT_EQ(tk::toUtf8(u"▼"), "\xE2\x96\xBC");
}

struct DecodeCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::u16string expected;
};

TEST(Text, DecodeTextChoosesTheEncodingByByteOrderMark) {
    // The mark itself must not reach the result: FF FE 42 30 gives only U+3042.
    const DecodeCase cases[] = {
        {"cp932 kana", bytesOf({0x82, 0xA0, 0x82, 0xA2}), u"あい"},
        {"cp932 vendor extensions (circled 1, roman numeral I)", bytesOf({0x87, 0x40, 0x87, 0x54}), u"①Ⅰ"},
        {"cp932 wave dash maps to the fullwidth tilde", bytesOf({0x81, 0x60}), u"\uFF5E"},
        {"cp932 half-width kana and ascii", bytesOf({0xB1, 0x41}), u"ｱA"},
        {"utf-8 bom", bytesOf({0xEF, 0xBB, 0xBF, 0xE3, 0x81, 0x82, 0x41}), u"あA"},
        {"utf-16 le bom", bytesOf({0xFF, 0xFE, 0x42, 0x30, 0x41, 0x00}), u"あA"},
        {"utf-16 be bom", bytesOf({0xFE, 0xFF, 0x30, 0x42, 0x00, 0x41}), u"あA"},
        {"empty", {}, u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tk::decodeText(c.bytes, "x.txt"), c.expected) << c.name;
    }
}

TEST(Text, DecodeTextRefusesBytesThatDoNotDecode) {
    const std::vector<std::uint8_t> bad[] = {
        bytesOf({0x82}),                          // cp932 lead byte cut off
        bytesOf({0x82, 0x20}),                    // cp932 lead byte with an invalid trail
        bytesOf({0xEF, 0xBB, 0xBF, 0xE3, 0x81}),  // utf-8 sequence cut off
        bytesOf({0xEF, 0xBB, 0xBF, 0xC0, 0x80}),  // overlong utf-8
        bytesOf({0xFF, 0xFE, 0x41}),              // odd utf-16 length
        bytesOf({0xFF, 0xFE, 0x00, 0xDC}),        // lone low surrogate
    };
    for (const auto& b : bad) {
        // ADD_FAILURE does not throw, so the remaining inputs still run after one is wrongly
        // accepted.
        try {
            tk::decodeText(b, "demo9.txt");
            ADD_FAILURE() << "decoded bad bytes";
        } catch (const tk::Error& e) {
            EXPECT_NE(std::string(e.what()).find("demo9.txt"), std::string::npos);
        }
    }
}

TEST(Text, SplitLinesAtEveryKindOfLineBreak) {
    using V = std::vector<std::u16string>;
    // CR LF is one break; counted as two it would put an empty line between a and b.
    EXPECT_EQ(tk::splitLines(u"a\r\nb\nc\rd"), (V{u"a", u"b", u"c", u"d"}));
    // A final break ends the last line and starts no new one.
    EXPECT_EQ(tk::splitLines(u"a\r\n"), (V{u"a"}));
    EXPECT_EQ(tk::splitLines(u"a\r\n\r\nb"), (V{u"a", u"", u"b"}));
    EXPECT_EQ(tk::splitLines(u""), V{});
}

}  // namespace
