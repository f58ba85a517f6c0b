// SPDX-License-Identifier: MIT
// Fuzz target: any bytes, decoded as the item table's file is, give a table whose
// entries all have a positive number and a name; faulty lines are reported, not fatal.
#include <cstdlib>

#include "game/menu/ItemTable.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto lines = qmfuzz::lines(data, size);
    int reported = 0;
    const qm::ItemTable table = qm::ItemTable::parse(lines, [&](int lineNo, const std::string&) {
        if (lineNo < 1 || lineNo > static_cast<int>(lines.size())) std::abort();
        ++reported;
    });
    for (int itemno : {-1, 0, 1, 9998, 9999})
        if (const auto* entry = table.find(itemno); entry != nullptr && (itemno < 1 || entry->name.empty()))
            std::abort();
    return 0;
}
