// SPDX-License-Identifier: MIT
#pragma once
// Small text helpers of the script reader: keywords are found at their first
// occurrence, cut out, and numbers are read between two positions.
#include <string>
#include <string_view>

namespace scenario {

constexpr std::size_t npos = std::u16string::npos;

inline bool startsWith(std::u16string_view line, std::u16string_view kw) { return line.substr(0, kw.size()) == kw; }

// The text from index `from` up to index `to` (excluded); empty when `to` lies before `from`.
inline std::u16string mid(std::u16string_view s, std::size_t from, std::size_t to) {
    if (to == npos) to = s.size();
    if (from >= s.size() || to <= from) return {};
    return std::u16string(s.substr(from, to - from));
}

// Removes n characters at p (fewer at the end of the line).
inline void cut(std::u16string& line, std::size_t p, std::size_t n) {
    if (p < line.size()) line.erase(p, n);
}

}  // namespace scenario
