// SPDX-License-Identifier: MIT
// Fuzz target: any bytes given to the config file's parser give settings the menu can
// show, with the lines it does not understand kept or reported; what is read is written
// back and read again to the same choices.
#include <cstdlib>

#include "game/menu/Settings.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qm::settings::Stored stored = qm::settings::parse(qmfuzz::text(data, size));
    const auto table = qm::settings::table();
    for (std::size_t k = 0; k < table.size(); ++k)
        if (stored.choices[k] < 0 || static_cast<std::size_t>(stored.choices[k]) >= table[k].values.size()) std::abort();
    const qm::settings::Stored again = qm::settings::parse(qm::settings::format(stored.choices, stored.kept));
    if (again.choices != stored.choices) std::abort();
    return 0;
}
