// SPDX-License-Identifier: MIT
// Fuzz target: any bytes given to the save file's parser give the values of a game the
// window can be in, or tk::Error; never a crash or a value out of range.
#include <cstdlib>

#include "game/menu/SaveFile.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const qm::savefile::Values values = qm::savefile::parse(qmfuzz::text(data, size), "save");
        // What parse accepts, format writes and parse reads back unchanged.
        if (qm::savefile::parse(qm::savefile::format(values), "save") != values) std::abort();
    } catch (const tk::Error&) {
    }
    return 0;
}
