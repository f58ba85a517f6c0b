// SPDX-License-Identifier: MIT
// Fuzz target: any bytes given to the JPEG or the bitmap decoder (the first byte picks
// which) give a picture of a sane size, or tk::Error.
#include <cstdlib>

#include "tests/fuzz/FuzzInput.h"
#include "toolkit/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool bitmap = (data[0] & 1) != 0;
    const auto rest = qmfuzz::bytes(data + 1, size - 1);
    try {
        const tk::PicturePtr picture =
            bitmap ? tk::Picture::decodeBmp(rest, "fuzz.bmp") : tk::Picture::decodeJpeg(rest, "fuzz.jpg");
        if (picture->width() < 1 || picture->height() < 1 ||
            picture->pixels().size() != static_cast<std::size_t>(picture->width()) * picture->height())
            std::abort();
        if (bitmap) (void)picture->keyedRuns();
        (void)picture->pixel(picture->width() - 1, picture->height() - 1);
    } catch (const tk::Error&) {
    }
    return 0;
}
