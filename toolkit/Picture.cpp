// SPDX-License-Identifier: MIT
#include "toolkit/Picture.h"

#include <SDL.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include "fileio/Limits.h"
#include "fileio/ReadWhole.h"
#include "toolkit/Error.h"

namespace tk {
namespace {

// Pictures larger than this are refused before anything is allocated for them.
constexpr long kMaxSide = 16384;
// A picture at this limit takes 256 MiB at four bytes a pixel. The side limit alone would let
// through 16384 x 16384, which is 268435456 pixels or four times as many.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

// The product is taken as long long, so two sides that each pass cannot overflow it even where
// long has 32 bits.
bool sizeAcceptable(long w, long h) {
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && static_cast<long long>(w) * h <= kMaxPixels;
}

// Does no bounds check: the caller must know that at + 3 lies inside the span. checkBmpHeaders
// reads up to byte 49 and has refused anything under 54 bytes first.
std::uint32_t readLe32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t readLe16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Checks the headers of an uncompressed .bmp so that a truncated or inconsistent file is
// refused here rather than handed to the decoder.
void checkBmpHeaders(std::span<const std::uint8_t> b, const std::string& what) {
    auto bad = [&](const char* why) { throw Error(what + " はビットマップとして読めません (" + why + ")"); };
    if (b.size() < 54) bad("too short");
    if (b[0] != 'B' || b[1] != 'M') bad("no BM signature");
    const std::uint32_t offset = readLe32(b, 10);
    const std::uint32_t infoSize = readLe32(b, 14);
    if (infoSize < 40 || 14ull + infoSize > b.size()) bad("bad info header");
    const auto w = static_cast<std::int32_t>(readLe32(b, 18));
    const auto h = static_cast<std::int32_t>(readLe32(b, 22));
    const std::uint16_t planes = readLe16(b, 26);
    const std::uint16_t bpp = readLe16(b, 28);
    const std::uint32_t compression = readLe32(b, 30);
    // A negative height marks rows stored top to bottom, so only its magnitude counts for the size
    // checks.
    const long absH = h < 0 ? -static_cast<long>(h) : h;
    if (!sizeAcceptable(w, absH)) bad("bad size");
    if (planes != 1) bad("bad plane count");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) bad("unsupported depth");
    // Both accepted values store plain, unpacked rows, which the stride calculation below relies
    // on.
    if (compression != 0 && compression != 3) bad("compressed bitmaps are not supported");
    // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32
    // gives 3 words, so 12 bytes.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(w) * bpp + 31) / 32) * 4;
    // The order matters: offset is compared with the size before it is subtracted, as the unsigned
    // difference would otherwise wrap to a huge value and pass.
    if (offset < 14ull + infoSize || offset > b.size() || b.size() - offset < stride * absH) bad("truncated");
    if (bpp <= 8) {
        // Zero stands for a full palette, and larger counts are cut to what the depth can index.
        // At 8 bits that is 256 entries or 1024 bytes, so with a 40-byte header the pixels may
        // start no earlier than byte 1078.
        std::uint32_t colors = readLe32(b, 46);
        if (colors == 0 || colors > (1u << bpp)) colors = 1u << bpp;
        if (14ull + infoSize + 4ull * colors > offset) bad("truncated palette");
    }
}

// Returns the text after the last dot in lower case, or an empty string. A dot before the last
// slash belongs to a directory: "a/b.JPG" gives "jpg", "a.d/b" gives nothing.
std::string lowerExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

}  // namespace

Picture::Picture(int width, int height, Kind kind, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), kind_(kind), pixels_(std::move(pixels)) {
    // Tests the member, since the parameter has already been moved from. pixel() does no range
    // check and relies on this match between size and pixel count.
    if (width_ < 0 || height_ < 0 || pixels_.size() != static_cast<std::size_t>(width_) * height_) {
        throw Error("picture size does not match its pixels");
    }
}

// Scans each row by skipping key pixels and then measuring the stretch up to the next one. With
// key k, the row k k a b k c yields the runs {2, 2} and {5, 1}. call_once lets several threads ask
// first at the same time, and the returned reference lives as long as the picture.
const Picture::KeyedRuns& Picture::keyedRuns() const {
    std::call_once(runsOnce_, [this] {
        // With no rows there is no bottom-left pixel to read.
        const std::uint32_t key = height_ > 0 ? keyPixel() : 0;
        runs_.rowStart.reserve(static_cast<std::size_t>(height_) + 1);
        for (int y = 0; y < height_; ++y) {
            runs_.rowStart.push_back(runs_.runs.size());
            const std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
            int x = 0;
            while (x < width_) {
                while (x < width_ && row[x] == key) ++x;
                const int start = x;
                while (x < width_ && row[x] != key) ++x;
                // Key pixels at the end of a row leave start at the width, and that empty run is
                // dropped.
                if (x > start) runs_.runs.push_back({start, x - start});
            }
        }
        // The closing entry gives the last row an end, so rowStart[y + 1] is valid for every row.
        runs_.rowStart.push_back(runs_.runs.size());
    });
    return runs_;
}

// Reads the header first, so the size is judged before the pixel buffers are allocated, then
// decodes to RGB bytes and packs them into one word per pixel.
std::shared_ptr<const Picture> Picture::decodeJpeg(std::span<const std::uint8_t> bytes, const std::string& what) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        throw Error(what + " は JPEG として読めません");
    }
    // The handle is released on every way out, including the throws below.
    std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
    if (!tj) throw Error("JPEG decoder unavailable");
    int w = 0, h = 0, subsamp = 0, colorspace = 0;
    auto* src = const_cast<unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    if (tjDecompressHeader3(tj.get(), src, size, &w, &h, &subsamp, &colorspace) != 0) {
        throw Error(what + " は JPEG として読めません (" + tjGetErrorStr2(tj.get()) + ")");
    }
    if (!sizeAcceptable(w, h)) {
        throw Error(what + " は大きすぎて読めません (" + std::to_string(w) + " x " + std::to_string(h) + ")");
    }
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
    // The flag turns a decoder warning into a failure, so damaged data is refused instead of
    // giving a partly decoded picture. The pitch of 0 means rows without padding, as the packing
    // loop expects.
    if (tjDecompress2(tj.get(), src, size, rgb.data(), w, 0, h, TJPF_RGB, TJFLAG_STOPONWARNING) != 0) {
        throw Error(what + " は JPEG として読めません (" + tjGetErrorStr2(tj.get()) + ")");
    }
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < px.size(); ++i) {
        // The bytes 0x12, 0x34, 0x56 become 0x00123456.
        px[i] = (static_cast<std::uint32_t>(rgb[i * 3]) << 16) | (static_cast<std::uint32_t>(rgb[i * 3 + 1]) << 8) |
                rgb[i * 3 + 2];
    }
    return std::make_shared<const Picture>(w, h, Kind::Jpeg, std::move(px));
}

std::shared_ptr<const Picture> Picture::decodeBmp(std::span<const std::uint8_t> bytes, const std::string& what) {
    checkBmpHeaders(bytes, what);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) throw Error(what + " を開けません");
    // The 1 makes SDL close rw, whether or not loading succeeds.
    SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
    if (!loaded) throw Error(what + " はビットマップとして読めません (" + SDL_GetError() + ")");
    // Brings every accepted depth, palettes included, to one 32-bit layout that the copy loop can
    // read.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!conv) throw Error(what + " はビットマップとして読めません (" + SDL_GetError() + ")");
    const int w = conv->w, h = conv->h;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    SDL_LockSurface(conv);
    for (int y = 0; y < h; ++y) {
        // Rows are found through pitch, as a surface row may be longer than w * 4 bytes.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(conv->pixels) +
                                                                 static_cast<std::size_t>(y) * conv->pitch);
        // The top byte carries no colour; clearing it keeps comparisons with the key colour exact.
        for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = row[x] & 0xFFFFFF;
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return std::make_shared<const Picture>(w, h, Kind::Bitmap, std::move(px));
}

std::shared_ptr<const Picture> Picture::loadFile(const std::string& path) {
    const std::string ext = lowerExtension(path);
    // Decided before the file is touched, so an unsupported name costs no read.
    if (ext != "jpg" && ext != "jpeg" && ext != "bmp") {
        throw Error(path + " は対応していない画像形式です");
    }
    // The decoders see only bytes read from the checked descriptor, never the path.
    std::vector<std::uint8_t> bytes;
    try {
        bytes = qm::fileio::readWhole(path, qm::fileio::limit::kPicture);
    } catch (const qm::fileio::Error& e) {
        // Callers need to catch only tk::Error, so the reader's own error type is translated here.
        throw Error(e.what());
    }
    if (ext == "bmp") return decodeBmp(bytes, path);
    return decodeJpeg(bytes, path);
}

}  // namespace tk
