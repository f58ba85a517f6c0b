// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/Limits.h"

namespace scenario {

// The lines of the script `name`: "text/<name>.txt" when that file exists (read
// afresh every time, through the one file reader: a regular file of at most `limit`
// bytes), else the built-in script. CP932, or UTF-8 / UTF-16 with a byte-order mark.
// Throws tk::Error (or fileio::Error) naming it when there is neither, the file cannot be
// read or the bytes do not decode.
std::vector<std::u16string> loadScript(std::u16string_view name,
                                       std::uint64_t limit = qm::fileio::limit::kScript);

}  // namespace scenario
