// SPDX-License-Identifier: MIT
#include "toolkit/Resources.h"

#include <algorithm>
#include <cctype>

#include "toolkit/ResourceTable.h"

namespace tk {
namespace {

// Finds built-in data by walking the linked table from the start until type and name both match.
// The result is a view of the table's own bytes, not a copy.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<std::span<const std::uint8_t>> findResource(std::string_view type, std::string_view name) {
    for (std::size_t i = 0; i < kResourceCount; ++i) {
        const ResourceEntry& e = kResourceTable[i];
        // The type must match exactly, case included; the first matching entry wins.
        if (type == e.type && equalsIgnoreCase(name, e.name)) {
            return std::span<const std::uint8_t>(e.data, e.size);
        }
    }
    return std::nullopt;
}

}  // namespace tk
