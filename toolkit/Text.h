// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

// Game text is UTF-16. These convert at the edges.
std::string toUtf8(std::u16string_view text);
std::u16string fromUtf8(std::string_view text);
// Decodes a script file: UTF-8 or UTF-16 (LE or BE) when it starts with a byte-order mark,
// CP932 otherwise. Throws tk::Error naming `what` on bytes that do not decode.
std::u16string decodeText(std::span<const std::uint8_t> bytes, const std::string& what);
// Splits at CR LF, a lone CR or a lone LF. A final line break ends the last line
// (it does not start an extra empty one).
std::vector<std::u16string> splitLines(std::u16string_view text);

}  // namespace tk
