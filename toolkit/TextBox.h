// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "toolkit/Control.h"

namespace tk {

// The hidden multi-line text box: a store of text lines, never drawn.
class TextBox : public Control {
public:
    explicit TextBox(std::string name);

    // Decodes the bytes (UTF-8 or UTF-16 when they start with a byte-order mark, CP932
    // otherwise) and splits them into lines at CR LF, a lone CR or a lone LF.
    // Throws tk::Error naming `what` when the bytes cannot be decoded.
    void loadFromBytes(std::span<const std::uint8_t> bytes, const std::string& what);
    void setLines(std::vector<std::u16string> lines);

    int count() const { return static_cast<int>(lines_.size()); }
    // Line i (0-based); an index outside the lines reads an empty line.
    std::u16string line(int i) const;
    // Replaces line i; an index outside the lines changes nothing.
    void setLine(int i, std::u16string text);

    void paint(Canvas&) const override {}
    bool hitTestable() const override { return false; }

private:
    std::vector<std::u16string> lines_;
};

}  // namespace tk
