#include <gtest/gtest.h>

#include "Fixture.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/backend/Letterbox.h"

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

TEST(Letterbox, ScalesByTheLargestWholeFactorAndMapsBack) {
    struct Case {
        int outW, outH, scale, x, y;
    };
    for (const Case c : {Case{660, 440, 1, 0, 0}, Case{1920, 1080, 2, 300, 100}, Case{1024, 768, 1, 182, 164},
                         Case{2560, 1440, 3, 290, 60}, Case{600, 400, 1, -30, -20}}) {
        const tk::Letterbox b = tk::letterbox(660, 440, c.outW, c.outH);
        EXPECT_EQ(b.scale, c.scale) << c.outW;
        EXPECT_EQ(b.x, c.x) << c.outW;
        EXPECT_EQ(b.y, c.y) << c.outW;
        EXPECT_EQ(b.toClientX(b.x), 0);
        EXPECT_EQ(b.toClientX(b.x + b.w - 1), 659);
        EXPECT_EQ(b.toClientY(b.y + b.h - 1), 439);
        EXPECT_LT(b.toClientX(b.x - 1), 0);  // black border maps outside the picture
    }
}

// The frame as the window surface gets it: whole squares per picture pixel, black around.
TEST(Letterbox, BlitFillsEachSquareAndTheBorder) {
    const std::vector<std::uint32_t> pic = {1, 2, 3, 4, 5, 6};  // 3 x 2
    struct Case {
        int outW, outH;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {8, 6, {0, 0, 0, 0, 0, 0, 0, 0,  //
                0, 1, 1, 2, 2, 3, 3, 0,  //
                0, 1, 1, 2, 2, 3, 3, 0,  //
                0, 4, 4, 5, 5, 6, 6, 0,  //
                0, 4, 4, 5, 5, 6, 6, 0,  //
                0, 0, 0, 0, 0, 0, 0, 0}},
        {7, 4, {1, 1, 2, 2, 3, 3, 0,  // the odd column left over goes right
                1, 1, 2, 2, 3, 3, 0,  //
                4, 4, 5, 5, 6, 6, 0,  //
                4, 4, 5, 5, 6, 6, 0}},
        {3, 2, {1, 2, 3, 4, 5, 6}},
        {2, 1, {1, 2}},  // smaller than the picture: its top-left part
        {5, 3, {0, 1, 2, 3, 0, 0, 4, 5, 6, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(c.outW * c.outH), 0xDEADu);
        const tk::Letterbox box = tk::letterbox(3, 2, c.outW, c.outH);
        tk::blitLetterboxed(pic.data(), 3, 2, reinterpret_cast<std::uint8_t*>(out.data()), c.outW * 4, c.outW, c.outH,
                            box);
        EXPECT_EQ(out, c.expected) << c.outW << "x" << c.outH;
    }
}

}  // namespace
