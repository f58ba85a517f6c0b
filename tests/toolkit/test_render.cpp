// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "Fixture.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/backend/Letterbox.h"
#include "toolkit/font/Fonts.h"
#include "toolkit/render/Draw.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

class RenderTest : public tktest::HeadlessTest {
protected:
    static tk::PicturePtr solid(int w, int h, std::uint32_t rgb, tk::Picture::Kind kind) {
        return std::make_shared<tk::Picture>(w, h, kind, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), rgb));
    }
    // Counts pixels of the region that satisfy the predicate.
    template <class P>
    static int count(const tk::Canvas& c, int x, int y, int w, int h, P pred) {
        int n = 0;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) n += pred(c.pixel(xx, yy)) ? 1 : 0;
        return n;
    }
};

TEST_F(RenderTest, ControlsAreDrawnBottomToTopOverTheFormColour) {
    form->setColor(tk::rgb(1, 2, 3));
    auto& bg = form->add<tk::Image>("Bg");
    bg.setBounds(0, 64, 660, 312);
    bg.setPicture(solid(660, 312, 0x0000C0, tk::Picture::Kind::Jpeg));
    auto& flash = form->add<tk::Label>("Flash");
    flash.setBounds(16, 44, 171, 155);
    flash.setColor(tk::clRed);
    const auto c = app().render();
    EXPECT_EQ(c.pixel(0, 0), 0x010203u);        // form colour
    EXPECT_EQ(c.pixel(300, 300), 0x0000C0u);    // background picture
    EXPECT_EQ(c.pixel(20, 100), 0xFF0000u);     // the label lies on top
    flash.hide();
    EXPECT_EQ(app().render().pixel(20, 100), 0x0000C0u);
    bg.bringToFront();
    flash.show();
    EXPECT_EQ(app().render().pixel(20, 100), 0x0000C0u);
}

TEST_F(RenderTest, TransparentBitmapLeavesOutItsKeyColour) {
    auto& back = form->add<tk::Image>("back");
    back.setBounds(0, 0, 660, 440);
    back.setPicture(solid(660, 440, 0x102030, tk::Picture::Kind::Jpeg));
    // White frame (the key: bottom-left) around a green core.
    std::vector<std::uint32_t> px(20 * 10, kWhite);
    for (int y = 2; y < 8; ++y)
        for (int x = 2; x < 18; ++x) px[static_cast<std::size_t>(y * 20 + x)] = 0x00FF00;
    auto sprite = std::make_shared<tk::Picture>(20, 10, tk::Picture::Kind::Bitmap, px);
    auto& keyed = form->add<tk::Image>("ppl1");
    keyed.setBounds(100, 100, 0, 0);
    keyed.setAutoSize(true);
    keyed.setTransparent(true);
    keyed.setPicture(sprite);
    auto& opaque = form->add<tk::Image>("Comf1");
    opaque.setBounds(200, 100, 20, 10);
    opaque.setPicture(sprite);
    auto& jpegInTransparent = form->add<tk::Image>("Chara");
    jpegInTransparent.setBounds(300, 100, 20, 10);
    jpegInTransparent.setTransparent(true);
    jpegInTransparent.setPicture(solid(20, 10, kWhite, tk::Picture::Kind::Jpeg));

    const auto c = app().render();
    auto isWhite = [](std::uint32_t p) { return p == kWhite; };
    EXPECT_EQ(count(c, 100, 100, 20, 10, isWhite), 0);
    EXPECT_EQ(count(c, 100, 100, 20, 10, [](std::uint32_t p) { return p == 0x00FF00; }), 16 * 6);
    EXPECT_EQ(count(c, 200, 100, 20, 10, isWhite), 200 - 16 * 6);  // opaque keeps its white
    EXPECT_EQ(count(c, 300, 100, 20, 10, isWhite), 200);           // a JPEG is never keyed
}

TEST_F(RenderTest, PicturesAreClippedToTheirControlAndTheWindow) {
    form->setColor(tk::rgb(1, 2, 3));
    auto& small = form->add<tk::Image>("Backimg");  // a window-sized box with a smaller picture
    small.setBounds(0, 0, 660, 440);
    small.setPicture(solid(100, 100, 0x000001, tk::Picture::Kind::Jpeg));
    auto& img = form->add<tk::Image>("Eg");
    img.setBounds(10, 10, 5, 5);
    img.setPicture(solid(50, 50, 0xABCDEF, tk::Picture::Kind::Bitmap));
    // A keyed sprite hanging over the left and bottom edges.
    std::vector<std::uint32_t> px(20 * 10, 0x00FF00);
    px[9 * 20] = kWhite;  // key
    auto& edge = form->add<tk::Image>("ppl1");
    edge.setBounds(-5, 435, 20, 10);
    edge.setTransparent(true);
    edge.setPicture(std::make_shared<tk::Picture>(20, 10, tk::Picture::Kind::Bitmap, px));
    const auto c = app().render();
    EXPECT_EQ(count(c, 0, 0, 60, 60, [](std::uint32_t p) { return p == 0xABCDEF; }), 25);
    EXPECT_EQ(c.pixel(200, 200), 0x010203u);  // the form colour shows beside the small picture
    EXPECT_EQ(count(c, 0, 430, 30, 10, [](std::uint32_t p) { return p == 0x00FF00; }), 15 * 5);
}

TEST_F(RenderTest, LabelTextIsDrawnInsideItsBoxWithAlignment) {
    form->setColor(tk::clBlack);
    auto& l = form->add<tk::Label>("Meswin");
    l.setBounds(24, 80, 595, 69);
    l.setColor(tk::clBlack);
    l.setFontColor(tk::clWhite);
    auto bright = [](std::uint32_t p) { return ((p >> 16) & 255) > 128; };
    auto c = app().render();
    EXPECT_EQ(count(c, 24, 80, 595, 69, bright), 0);  // no text yet: plain background

    l.setCaption(u"あいうえお\r\n二行目");
    c = app().render();
    const int inside = count(c, 24, 80, 595, 69, bright);
    EXPECT_GT(inside, 40);
    EXPECT_EQ(count(c, 0, 0, 660, 440, bright), inside);  // nothing outside the box
    // Two lines: text pixels in the band of each line.
    EXPECT_GT(count(c, 24, 80, 100, 14, bright), 10);
    EXPECT_GT(count(c, 24, 94, 100, 14, bright), 10);
    EXPECT_EQ(count(c, 24, 120, 595, 29, bright), 0);

    // Centred and right-aligned text moves across the box.
    l.setCaption(u"中");
    l.setAlignment(tk::Alignment::Right);
    c = app().render();
    EXPECT_EQ(count(c, 24, 80, 560, 69, bright), 0);
    EXPECT_GT(count(c, 584, 80, 35, 69, bright), 5);
    l.setAlignment(tk::Alignment::Center);
    l.setCenterVertically(true);
    c = app().render();
    EXPECT_GT(count(c, 300, 100, 40, 30, bright), 5);
    EXPECT_EQ(count(c, 24, 80, 595, 15, bright), 0);

    // A long line is clipped at the box, never wrapped.
    l.setAlignment(tk::Alignment::Left);
    l.setCenterVertically(false);
    l.setBounds(24, 80, 60, 20);
    l.setCaption(u"とても長い一行のテキストは折り返さない");
    c = app().render();
    EXPECT_EQ(count(c, 84, 80, 576, 360, bright), 0);
    EXPECT_EQ(count(c, 24, 100, 60, 340, bright), 0);
}

TEST_F(RenderTest, TransparentLabelKeepsWhatLiesBelowAndDisabledTextIsGreyed) {
    auto& back = form->add<tk::Image>("back");
    back.setBounds(0, 0, 660, 440);
    back.setPicture(solid(660, 440, 0x000080, tk::Picture::Kind::Jpeg));
    auto& l = form->add<tk::Label>("Select1");
    l.setBounds(440, 40, 140, 22);
    l.setTransparent(true);
    l.setFontColor(tk::clRed);
    l.setCaption(u"選択肢");
    auto c = app().render();
    EXPECT_EQ(c.pixel(570, 60), 0x000080u);
    auto red = [](std::uint32_t p) { return ((p >> 16) & 255) > 160 && ((p >> 8) & 255) < 40; };
    EXPECT_GT(count(c, 440, 40, 140, 22, red), 10);
    l.setEnabled(false);
    c = app().render();
    EXPECT_EQ(count(c, 440, 40, 140, 22, red), 0);
    auto grey = [](std::uint32_t p) {
        const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        return r == g && r > 60 && r < 200 && b >= r;  // grey blended over the blue backdrop
    };
    EXPECT_GT(count(c, 440, 40, 140, 22, grey), 10);
}

TEST_F(RenderTest, RaisingControlsAndPuttingThemBackIsNoRepaint) {
    auto& a = form->add<tk::Label>("Comf1");
    auto& b = form->add<tk::Label>("Com1");
    app().render();
    a.bringToFront();
    EXPECT_TRUE(form->dirty());
    b.bringToFront();  // the order is as painted again
    EXPECT_FALSE(form->dirty());
}

TEST(Letterbox, ScalesByTheLargestWholeFactorOrFitsAndMapsBack) {
    using tk::FitMode;
    struct Case {
        int outW, outH;
        FitMode mode;
        int w, h, x, y;
    };
    for (const Case c : {
             Case{660, 440, FitMode::Whole, 660, 440, 0, 0},
             Case{1920, 1080, FitMode::Whole, 1320, 880, 300, 100},
             Case{1024, 768, FitMode::Whole, 660, 440, 182, 164},
             Case{2560, 1440, FitMode::Whole, 1980, 1320, 290, 60},
             Case{600, 400, FitMode::Whole, 660, 440, -30, -20},
             Case{1280, 1024, FitMode::Fit, 1280, 853, 0, 85},    // full screen on 1280x1024: the width fits
             Case{1501, 1000, FitMode::Fit, 1500, 1000, 0, 0},    // an odd size: the height fits
             Case{1501, 1000, FitMode::Whole, 1320, 880, 90, 60},
             Case{660, 440, FitMode::Fit, 660, 440, 0, 0},
         }) {
        const tk::Letterbox b = tk::letterbox(660, 440, c.outW, c.outH, c.mode);
        const std::string at = std::to_string(c.outW) + "x" + std::to_string(c.outH);
        EXPECT_EQ(b.w, c.w) << at;
        EXPECT_EQ(b.h, c.h) << at;
        EXPECT_EQ(b.x, c.x) << at;
        EXPECT_EQ(b.y, c.y) << at;
        EXPECT_EQ(b.toClientX(b.x), 0) << at;
        EXPECT_EQ(b.toClientX(b.x + b.w - 1), 659) << at;
        EXPECT_EQ(b.toClientY(b.y + b.h - 1), 439) << at;
        EXPECT_LT(b.toClientX(b.x - 1), 0) << at;  // black border maps outside the picture
        EXPECT_GE(b.toClientX(b.x + b.w), 660) << at;
        // Every unit's first pixel maps back to it.
        for (int u : {0, 1, 329, 658, 659}) EXPECT_EQ(b.toClientX(b.x + b.scale.toPx(u)), u) << at;
    }
}

// The frame as the window surface gets it: the frame, drawn at the letterbox's size, at
// its place, black around.
TEST(Letterbox, BlitPlacesTheFrameAndBlacksTheBorder) {
    const std::vector<std::uint32_t> frame = {1, 2, 3, 4, 5, 6};  // 3 x 2
    struct Case {
        int outW, outH;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {5, 4, {0, 0, 0, 0, 0,  //
                0, 1, 2, 3, 0,  //
                0, 4, 5, 6, 0,  //
                0, 0, 0, 0, 0}},
        {4, 2, {1, 2, 3, 0, 4, 5, 6, 0}},  // the odd column left over goes right
        {3, 2, {1, 2, 3, 4, 5, 6}},
        {2, 1, {1, 2}},  // smaller than the frame: its top-left part
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(c.outW * c.outH), 0xDEADu);
        tk::Letterbox box = tk::letterbox(3, 2, c.outW, c.outH);
        tk::blitLetterboxed(frame.data(), box, reinterpret_cast<std::uint8_t*>(out.data()), c.outW * 4, c.outW, c.outH);
        EXPECT_EQ(out, c.expected) << c.outW << "x" << c.outH;
    }
}

// A canvas at a scale: client units become blocks of pixels, a picture stays pixel art
// (nearest neighbour, keyed pixels left out), and at a fit the blocks still tile the
// output without a gap.
TEST(ScaledCanvas, FillsAndPicturesCoverTheirUnitsBlocks) {
    struct Case {
        tk::Scale scale;
        int pw;
        std::vector<int> columnOfPixel;  // the picture column each output column shows
    };
    const Case cases[] = {
        {{2, 1}, 6, {0, 0, 1, 1, 2, 2}},
        {{5, 3}, 5, {0, 1, 1, 2, 2}},  // 3 units in 5 pixels: unit 1 starts at 5/3, rounded down
        {{1, 1}, 3, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        tk::Canvas canvas(3, 2, c.scale);
        ASSERT_EQ(canvas.pixelWidth(), c.pw);
        // The key is the bottom-left pixel's colour, 0x40.
        const std::vector<std::uint32_t> pix = {0x10, 0x40, 0x30, 0x40, 0x50, 0x60};
        auto shown = [&](std::size_t i) { return pix[i] == 0x40 ? 1u : pix[i]; };
        const tk::Picture pic(3, 2, tk::Picture::Kind::Bitmap, pix);
        canvas.fillRect(0, 0, 3, 2, tk::rgb(0, 0, 1));
        tk::drawPicture(canvas, pic, 0, 0, 3, 2, true);
        for (int px = 0; px < c.pw; ++px) {
            const int col = c.columnOfPixel[static_cast<std::size_t>(px)];
            const auto i = static_cast<std::size_t>(col);
            EXPECT_EQ(canvas.pixel(px, 0), shown(i)) << "pixel " << px << " at " << c.scale.num << "/" << c.scale.den;
            EXPECT_EQ(canvas.pixel(px, canvas.pixelHeight() - 1), shown(3 + i)) << px;
        }
        // A fill of one unit covers exactly that unit's pixels.
        canvas.fillRect(1, 0, 1, 1, tk::rgb(0, 0, 2));
        for (int px = 0; px < c.pw; ++px) {
            EXPECT_EQ(canvas.pixel(px, 0) == 2u, c.columnOfPixel[static_cast<std::size_t>(px)] == 1) << px;
        }
    }
}

// Text at 2x is drawn with a font twice the height, not as doubled 13-pixel glyphs: the
// mask has edges one pixel wide (not in pairs), and the lines stand where the unscaled
// layout puts them.
TEST(ScaledCanvas, TextIsDrawnAtTheOutputResolution) {
    const std::u16string text = u"霧と水路\r\nの上に";
    const tk::font::TextMask one = tk::font::render(tk::FontFace::PGothic, 13, text, tk::Alignment::Left);
    const tk::font::TextMask two = tk::font::render(tk::FontFace::PGothic, 13, text, tk::Alignment::Left, {2, 1});
    if (one.width == 0) GTEST_SKIP() << "no font";
    EXPECT_EQ(two.height, 2 * one.height);
    EXPECT_NEAR(two.width, 2 * one.width, 8);
    // Doubled glyphs would make every even row equal to the row after it.
    int rowsDiffering = 0;
    for (int y = 0; y + 1 < two.height; y += 2) {
        for (int x = 0; x < two.width; ++x) {
            const auto i = static_cast<std::size_t>(y) * two.width + x;
            if (two.alpha[i] != two.alpha[i + static_cast<std::size_t>(two.width)]) {
                ++rowsDiffering;
                break;
            }
        }
    }
    EXPECT_GT(rowsDiffering, two.height / 4);
}

}  // namespace
