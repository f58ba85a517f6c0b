// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "PictureBytes.h"
#include "toolkit/Error.h"
#include "toolkit/Picture.h"

namespace {

// Checks that BMP and JPEG bytes built in memory decode to the expected size, kind and pixels, and
// that bad input ends in tk::Error. Most tests hand the bytes straight to decodeBmp or decodeJpeg;
// the last writes them to a temporary directory and goes through loadFile. The checker pattern
// alternates blue and red by the parity of x + y, so a pixel shifted by one column or row shows up
// as the wrong colour.
std::uint32_t checker(int x, int y) { return (x + y) % 2 ? 0xFF0000 : 0x0000FF; }

TEST(Picture, DecodesA24BitBitmapTopRowFirst) {
    // The checker would give blue at (0, 2), since 0 + 2 is even; the white put there shows that
    // keyPixel reads the bottom-left corner. Five pixels are 15 bytes, so each BMP row also
    // carries a padding byte.
    const auto bmp = tktest::makeBmp(5, 3, [](int x, int y) { return y == 2 && x == 0 ? 0xFFFFFFu : checker(x, y); });
    const auto pic = tk::Picture::decodeBmp(bmp, "obj1");
    ASSERT_EQ(pic->width(), 5);
    ASSERT_EQ(pic->height(), 3);
    EXPECT_EQ(pic->kind(), tk::Picture::Kind::Bitmap);
    EXPECT_EQ(pic->pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(pic->pixel(1, 0), 0xFF0000u);
    EXPECT_EQ(pic->keyPixel(), 0xFFFFFFu);  // bottom-left
}

TEST(Picture, DecodesAJpeg) {
    const auto jpg = tktest::makeJpeg(16, 8, 0x3060C0);
    const auto pic = tk::Picture::decodeJpeg(jpg, "bg101");
    ASSERT_EQ(pic->width(), 16);
    ASSERT_EQ(pic->height(), 8);
    EXPECT_EQ(pic->kind(), tk::Picture::Kind::Jpeg);
    const std::uint32_t p = pic->pixel(7, 4);
    // JPEG is lossy, so each channel may be off by up to 3.
    EXPECT_NEAR(static_cast<int>(p >> 16), 0x30, 3);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 255), 0x60, 3);
    EXPECT_NEAR(static_cast<int>(p & 255), 0xC0, 3);
}

// Every prefix and a few thousand mutations of valid files: each either decodes or
// throws tk::Error naming the picture; nothing crashes.
TEST(Picture, BadBytesGiveAnErrorNamingThePicture) {
    const auto bmp = tktest::makeBmp(7, 5, checker);
    const auto jpg = tktest::makeJpeg(24, 16, 0x808080);
    // A fixed seed repeats the same mutations on each run, so a failure can be reproduced.
    std::mt19937 rng(1234);
    // Returning normally counts as a pass, because a changed byte may still leave a valid picture.
    // An exception of another type is not caught here and fails the test.
    auto check = [](const std::vector<std::uint8_t>& bytes, bool asJpeg) {
        try {
            if (asJpeg) {
                tk::Picture::decodeJpeg(bytes, "broken-pic");
            } else {
                tk::Picture::decodeBmp(bytes, "broken-pic");
            }
        } catch (const tk::Error& e) {
            EXPECT_NE(std::string(e.what()).find("broken-pic"), std::string::npos) << e.what();
        }
    };
    for (const auto* src : {&bmp, &jpg}) {
        const bool asJpeg = src == &jpg;
        // Lengths run from 0, the empty input, to one byte short of the whole file.
        for (std::size_t n = 0; n < src->size(); ++n) {
            check(std::vector<std::uint8_t>(src->begin(), src->begin() + static_cast<std::ptrdiff_t>(n)), asJpeg);
        }
        for (int i = 0; i < 2000; ++i) {
            auto m = *src;
            // Overwrites one to four bytes; positions may repeat.
            const int flips = 1 + static_cast<int>(rng() % 4);
            for (int k = 0; k < flips; ++k) m[rng() % m.size()] = static_cast<std::uint8_t>(rng());
            check(m, asJpeg);
        }
    }
    // Clearly wrong input is refused outright.
    EXPECT_THROW(tk::Picture::decodeBmp(jpg, "x"), tk::Error);
    EXPECT_THROW(tk::Picture::decodeJpeg(bmp, "x"), tk::Error);
    EXPECT_THROW(tk::Picture::decodeJpeg({}, "x"), tk::Error);
    EXPECT_THROW(tk::Picture::decodeBmp({}, "x"), tk::Error);
}

TEST(Picture, LoadFileChoosesTheDecoderByExtension) {
    const auto dir = std::filesystem::temp_directory_path() / ("tk-pic-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before loadFile opens the path.
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
        return (dir / name).string();
    };
    // The upper-case extension checks that case does not matter.
    const auto bmpPath = write("a.BMP", tktest::makeBmp(3, 2, checker));
    const auto jpgPath = write("b.jpg", tktest::makeJpeg(8, 8, 0));
    // BMP bytes under a .jpg name: the extension picks the JPEG decoder, which must refuse them.
    const auto wrongPath = write("c.jpg", tktest::makeBmp(3, 2, checker));
    EXPECT_EQ(tk::Picture::loadFile(bmpPath)->kind(), tk::Picture::Kind::Bitmap);
    EXPECT_EQ(tk::Picture::loadFile(jpgPath)->kind(), tk::Picture::Kind::Jpeg);
    for (const std::string& bad : {wrongPath, (dir / "missing.bmp").string(), (dir / "d.png").string()}) {
        try {
            tk::Picture::loadFile(bad);
            ADD_FAILURE() << bad;
        } catch (const tk::Error& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
