// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Canvas.h"

namespace tk {

struct InputEvent;

// The error box: a modal panel drawn over the window's own picture, so that it needs
// nothing of the desktop (no system message box, no core X fonts). While it is up it
// takes the mouse and the keyboard; a click, Enter or Esc closes it. Timers go on
// underneath. Errors that arrive while it is up are counted on it, not stacked.
class ErrorBox {
public:
    // A message longer than this (UTF-16 units) is cut and ends in "…".
    static constexpr std::size_t kMaxMessageChars = 240;
    // Cuts a UTF-8 message to kMaxMessageChars characters at a character boundary.
    static std::string cut(std::string_view messageUtf8);

    bool shown() const { return shown_; }
    // The message on the panel (already cut) and the errors that came after it.
    const std::u16string& message() const { return message_; }
    int laterErrors() const { return later_; }

    void show(std::string_view messageUtf8);
    void close();
    // Input while the box is up. True when the event is the box's (it goes no further);
    // key releases and the release of a button pressed before the box came up are not.
    bool consume(const InputEvent& e);
    // Draws the panel centred on a canvas of the window's size.
    void paint(Canvas& canvas) const;

    // Where the panel and its button stand on a canvas of the size.
    struct Layout {
        int x, y, w, h;
        int buttonX, buttonY, buttonW, buttonH;
        std::vector<std::u16string> lines;
    };
    Layout layout(int canvasW, int canvasH) const;

private:
    bool shown_ = false;
    std::u16string message_;
    int later_ = 0;
    bool pressedHere_ = false;  // a button went down while the box was up
    bool swallowChar_ = false;  // the character typed by the key that closed the box
};

}  // namespace tk
