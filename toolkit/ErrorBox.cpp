// SPDX-License-Identifier: MIT
// The error box drawn inside the window: layout, input and painting.
#include "toolkit/ErrorBox.h"

#include <algorithm>

#include "toolkit/Application.h"
#include "toolkit/Keys.h"
#include "toolkit/Label.h"
#include "toolkit/Pad.h"
#include "toolkit/Text.h"
#include "toolkit/font/Fonts.h"
#include "toolkit/render/TextDraw.h"

namespace tk {
namespace {

// Keeps one error message at a time and shows it as a panel laid over the window's picture. show()
// cuts and stores the text, or just counts the error when a panel is already up; consume() decides
// which input the panel keeps and which closes it. paint() asks layout() for fresh positions each
// time, so a rising count of later errors appears on the next repaint.
constexpr int kFontPx = 14;
constexpr int kPanelW = 480;
constexpr int kPad = 14;
constexpr int kTitleH = 24;
constexpr int kButtonW = 96, kButtonH = 26;
// Lines of message the panel shows; a cut message of kMaxMessageChars fits in them.
constexpr int kMaxLines = 10;

const char16_t kEllipsis = u'…';

// Greedy wrapping by character (Japanese has no spaces to break at), keeping the
// message's own line breaks.
std::vector<std::u16string> wrap(std::u16string_view text, int width) {
    std::vector<std::u16string> lines;
    for (const std::u16string& para : splitLines(text)) {
        std::u16string line;
        for (char16_t c : para) {
            std::u16string longer = line + c;
            // The test for an empty line lets a character wider than the whole width take a line
            // of its own, with no blank line pushed before it.
            if (!line.empty() && font::lineWidth(FontFace::PGothic, kFontPx, longer) > width) {
                lines.push_back(std::move(line));
                line = std::u16string(1, c);
            } else {
                line = std::move(longer);
            }
        }
        lines.push_back(std::move(line));
    }
    if (lines.empty()) lines.emplace_back();
    // Twelve wrapped lines become ten; the tenth gives up its last character for the ellipsis, or
    // becomes the ellipsis alone if it was blank.
    if (static_cast<int>(lines.size()) > kMaxLines) {
        lines.resize(kMaxLines);
        if (lines.back().empty()) lines.back() = kEllipsis; else lines.back().back() = kEllipsis;
    }
    return lines;
}

void frame(Canvas& c, int x, int y, int w, int h, Color light, Color dark) {
    c.fillRect(x, y, w, 1, light);
    c.fillRect(x, y, 1, h, light);
    // The dark edges are drawn last, so they take the top-right and bottom-left corner pixels.
    c.fillRect(x, y + h - 1, w, 1, dark);
    c.fillRect(x + w - 1, y, 1, h, dark);
}

void text(Canvas& c, std::u16string_view s, int x, int y, Color color, const TextClip& clip) {
    drawText(c, FontFace::PGothic, kFontPx, s, x, y, color, clip);
}

}  // namespace

std::string ErrorBox::cut(std::string_view messageUtf8) {
    std::u16string s = fromUtf8(messageUtf8);
    if (s.size() <= kMaxMessageChars) return std::string(messageUtf8);
    // One place is kept for the ellipsis: of 300 units the first 239 stay, which makes 240 in all,
    // or 239 when the last one kept would be the first half of a pair.
    std::size_t n = kMaxMessageChars - 1;
    if (n > 0 && s[n - 1] >= 0xD800 && s[n - 1] < 0xDC00) --n;  // never half a surrogate pair
    s.resize(n);
    s += kEllipsis;
    return toUtf8(s);
}

void ErrorBox::show(std::string_view messageUtf8) {
    // The first message stays on the panel; the text of a later error is dropped and only raises
    // the count.
    if (shown_) {
        ++later_;
        return;
    }
    shown_ = true;
    message_ = fromUtf8(cut(messageUtf8));
    later_ = 0;
    pressedHere_ = false;
}

// Leaves swallowChar_ alone; consume() sets it after this call, and only when a key closed the
// box.
void ErrorBox::close() {
    shown_ = false;
    message_.clear();
    later_ = 0;
    pressedHere_ = false;
}

bool ErrorBox::consume(const InputEvent& e) {
    using T = InputEvent::Type;
    // With the box down, only the character typed by the closing Enter or Esc is still caught. A
    // key release keeps that wait going; any other event ends it, so later typing gets through.
    if (!shown_) {
        if (swallowChar_ && e.type == T::Char) {
            swallowChar_ = false;
            return true;
        }
        if (e.type != T::KeyUp) swallowChar_ = false;
        return false;
    }
    switch (e.type) {
        case T::MouseDown: pressedHere_ = true; return true;
        case T::MouseUp:
            if (!pressedHere_) return false;  // a press from before the box: let it end
            close();
            return true;
        case T::Click: close(); return true;
        case T::KeyDown:
            if (e.key == key::Enter || e.key == key::Escape) {
                close();
                swallowChar_ = true;
            }
            return true;
        case T::PadDown:
            // A, B and Start close it as Enter and Esc do; the other buttons do nothing.
            if (e.key == pad::A || e.key == pad::B || e.key == pad::Start) close();
            return true;
        case T::MouseMove:
        case T::Wheel:
        case T::Char: return true;
        // Releases pass on even while the box is up, so a key or pad button held since before it
        // came up can still be let go.
        case T::KeyUp:
        case T::PadUp:
        case T::PadPlugged:
        case T::Focus:
        case T::Quit: return false;
    }
    return false;
}

ErrorBox::Layout ErrorBox::layout(int canvasW, int canvasH) const {
    Layout l{};
    l.w = std::min(kPanelW, canvasW);
    std::u16string body = message_;
    // Added before wrapping, so the count takes up lines and height just as the message does.
    if (later_ > 0) body += u"\n(ほかに " + fromUtf8(std::to_string(later_)) + u" 件のエラー)";
    l.lines = wrap(body, l.w - 2 * kPad);
    const int lineH = font::lineHeight(FontFace::PGothic, kFontPx);
    // The title (24), three gaps of 14 and the button (26) make 92 pixels, to which the text lines
    // are added.
    l.h = kTitleH + kPad + static_cast<int>(l.lines.size()) * lineH + kPad + kButtonH + kPad;
    l.x = (canvasW - l.w) / 2;
    // Held at 0 or more, so a panel taller than the canvas runs off the bottom and keeps its title
    // in view.
    l.y = std::max(0, (canvasH - l.h) / 2);
    l.buttonW = kButtonW;
    l.buttonH = kButtonH;
    // On a canvas 660 wide the panel starts at 90 and the button at 90 + (480 - 96) / 2 = 282.
    l.buttonX = l.x + (l.w - kButtonW) / 2;
    l.buttonY = l.y + l.h - kPad - kButtonH;
    return l;
}

void ErrorBox::paint(Canvas& c) const {
    if (!shown_) return;
    const Layout l = layout(c.width(), c.height());
    const TextClip clip{l.x, l.y, l.w, l.h};
    c.fillRect(l.x, l.y, l.w, l.h, clBtnFace);
    frame(c, l.x, l.y, l.w, l.h, clWhite, rgb(64, 64, 64));
    c.fillRect(l.x + 2, l.y + 2, l.w - 4, kTitleH - 2, rgb(10, 36, 106));
    const int lineH = font::lineHeight(FontFace::PGothic, kFontPx);
    text(c, u"エラー", l.x + 8, l.y + 2 + (kTitleH - 2 - lineH) / 2, clWhite, clip);
    int y = l.y + kTitleH + kPad;
    for (const std::u16string& line : l.lines) {
        text(c, line, l.x + kPad, y, clBlack, clip);
        y += lineH;
    }
    frame(c, l.buttonX, l.buttonY, l.buttonW, l.buttonH, clWhite, rgb(64, 64, 64));
    const std::u16string_view label = u"閉じる";
    const int tw = font::lineWidth(FontFace::PGothic, kFontPx, label);
    text(c, label, l.buttonX + (l.buttonW - tw) / 2, l.buttonY + (l.buttonH - lineH) / 2, clBlack, clip);
}

}  // namespace tk
