// SPDX-License-Identifier: MIT
#pragma once
// Integers written in decimal as game text, for the names the stage builds at run time
// ("obj" + 3, "ppl1_3", "bg001").
#include <string>

namespace qm {

inline std::u16string decimal(int v) {
    const std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
}

inline std::string decimalAscii(int v) { return std::to_string(v); }

}  // namespace qm
