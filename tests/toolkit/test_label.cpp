// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "Fixture.h"
#include "toolkit/Label.h"
#include "toolkit/font/Fonts.h"

namespace {

// Checks which fonts the faces use and how a label's box follows its caption under auto-size.
// Expected text sizes are mostly computed with the same font functions the test includes, not
// written as pixel numbers, so they follow the metrics of the installed fonts.
class LabelTest : public tktest::HeadlessTest {};

TEST_F(LabelTest, FacesComeFromTheExpectedFonts) {
    EXPECT_NE(tk::font::fontFile(tk::FontFace::PGothic).find("ipagp"), std::string::npos);
    EXPECT_NE(tk::font::fontFile(tk::FontFace::Tahoma).find("DejaVuSans"), std::string::npos);
    // Japanese in the Latin face comes from the fallback, so it has a real width.
    const int kana = tk::font::lineWidth(tk::FontFace::Tahoma, 13, u"あいう");
    // Three kana at size 13 must average more than 9 and at most 14 pixels, so 28 to 42 in all.
    EXPECT_GT(kana, 3 * 9);
    EXPECT_LE(kana, 3 * 14);
}

TEST_F(LabelTest, AutoSizeFollowsTheText) {
    auto& l = form->add<tk::Label>("act_caption1");
    l.setBounds(112, 130, 92, 20);
    l.setFont(tk::FontFace::Tahoma, 13);
    l.setMinHeight(20);
    l.setAutoSize(true);
    const int lineH = tk::font::lineHeight(tk::FontFace::Tahoma, 13);
    const int space = tk::font::lineWidth(tk::FontFace::Tahoma, 13, u" ");
    EXPECT_EQ(l.width(), space);  // an empty caption measures like one space
    EXPECT_EQ(l.height(), std::max(20, lineH));

    struct Case {
        std::u16string text;
        int lines;
        std::u16string widest;
    };
    // Width comes from the widest line, height from the line count, but at least 20. A trailing
    // line break opens one more, empty line, so the last row counts 2.
    const Case cases[] = {
        {u"Look", 1, u"Look"},
        {u"木の箱がある。", 1, u"木の箱がある。"},
        {u"ab\r\nabcdef\r\nabc", 3, u"abcdef"},
        {u"a\r\n", 2, u"a"},
    };
    for (const auto& c : cases) {
        l.setCaption(c.text);
        EXPECT_EQ(l.width(), tk::font::lineWidth(tk::FontFace::Tahoma, 13, c.widest)) << c.lines;
        EXPECT_EQ(l.height(), std::max(20, c.lines * lineH)) << c.lines;
        EXPECT_EQ(l.left(), 112);
    }
    // Without auto-size the box stays as set.
    l.setAutoSize(false);
    l.setCaption(u"a much longer caption than before");
    // The last row of the table left the caption "a", and its width stays.
    EXPECT_EQ(l.width(), tk::font::lineWidth(tk::FontFace::Tahoma, 13, u"a"));
}

TEST_F(LabelTest, AutoSizeOfARightAlignedLabelKeepsItsRightEdge) {
    auto& l = form->add<tk::Label>("r");
    l.setBounds(100, 0, 50, 20);
    l.setAlignment(tk::Alignment::Right);
    l.setCaption(u"wide wide wide text");
    l.setAutoSize(true);
    // The right edge starts at 100+50=150, so a new width has to move left.
    EXPECT_EQ(l.left() + l.width(), 150);
}

}  // namespace
