// SPDX-License-Identifier: MIT
#include "toolkit/TextBox.h"

#include "toolkit/Text.h"

namespace tk {

// Holds decoded lines and hands them out by value, so a caller's copy stays valid when the lines
// are replaced.
TextBox::TextBox(std::string name) : Control(std::move(name)) {}

void TextBox::loadFromBytes(std::span<const std::uint8_t> bytes, const std::string& what) {
    // Decoding finishes before the assignment, so a throw leaves the old lines in place.
    lines_ = splitLines(decodeText(bytes, what));
}

void TextBox::setLines(std::vector<std::u16string> lines) { lines_ = std::move(lines); }

std::u16string TextBox::line(int i) const {
    if (i < 0 || i >= count()) return {};
    return lines_[static_cast<std::size_t>(i)];
}

void TextBox::setLine(int i, std::u16string text) {
    if (i < 0 || i >= count()) return;
    lines_[static_cast<std::size_t>(i)] = std::move(text);
}

}  // namespace tk
