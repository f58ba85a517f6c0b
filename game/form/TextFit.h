// SPDX-License-Identifier: MIT
#pragma once
// Text that reaches the screen is cut to what its place can show before it is laid out:
// a caption, an item name or a line of the message window as long as a whole file would
// otherwise be measured, wrapped and drawn on every step.
#include <cstddef>
#include <string>

#include "toolkit/Label.h"

namespace qm {

// Cuts `text` (one row, no line breaks) to the longest start that fits `width` pixels in
// the label's font, keeping whole characters. Returns the number of UTF-16 code units
// dropped (0 when it fits).
std::size_t cutToWidth(const tk::Label& where, std::u16string& text, int width);

}  // namespace qm
