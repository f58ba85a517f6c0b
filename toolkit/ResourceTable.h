// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>

namespace tk {

// One entry of the data set linked into the program (generated at build time).
struct ResourceEntry {
    const char* type;  // "JPEG", "BITMAP" or "TEXT"
    const char* name;  // upper case
    const unsigned char* data;
    std::size_t size;
};

extern const ResourceEntry kResourceTable[];
extern const std::size_t kResourceCount;

}  // namespace tk
