// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "toolkit/Color.h"

namespace tk {

// A decoded picture: 24-bit colour, kept as 0x00RRGGBB per pixel, rows top to bottom.
class Picture {
public:
    enum class Kind { Jpeg, Bitmap };

    // Decoders throw tk::Error naming `what` when the bytes are not a valid picture.
    static std::shared_ptr<const Picture> decodeJpeg(std::span<const std::uint8_t> bytes, const std::string& what);
    // A .bmp file (with file header), 24 bits per pixel.
    static std::shared_ptr<const Picture> decodeBmp(std::span<const std::uint8_t> bytes, const std::string& what);
    // Reads a file through the one file reader (a regular file of at most
    // fileio::limit::kPicture bytes); the format follows the extension ("jpg"/"jpeg" or
    // "bmp", any case). Throws naming the file.
    static std::shared_ptr<const Picture> loadFile(const std::string& path);

    Picture(int width, int height, Kind kind, std::vector<std::uint32_t> pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    Kind kind() const { return kind_; }
    // 0x00RRGGBB
    std::uint32_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    // The key colour of a transparent bitmap: its bottom-left pixel (0x00RRGGBB).
    std::uint32_t keyPixel() const { return pixel(0, height_ - 1); }

    // The runs of pixels that are not the key colour, row by row: for row y the runs
    // are keyedRuns()[rowStart[y] .. rowStart[y + 1]). Made once, on first use.
    struct Run {
        int x, length;
    };
    struct KeyedRuns {
        std::vector<Run> runs;
        std::vector<std::size_t> rowStart;
    };
    const KeyedRuns& keyedRuns() const;

private:
    int width_;
    int height_;
    Kind kind_;
    std::vector<std::uint32_t> pixels_;
    mutable std::once_flag runsOnce_;
    mutable KeyedRuns runs_;
};

using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace tk
