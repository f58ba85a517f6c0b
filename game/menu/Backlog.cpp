// SPDX-License-Identifier: MIT
// The backlog: the last story lines and captions, read back over the whole window,
// newest at the bottom. Opening, scrolling and closing it change nothing of the game.
#include <algorithm>
#include <vector>

#include "game/Unit1.h"
#include "toolkit/Keys.h"

namespace {

constexpr std::size_t kKeptLines = 200;
constexpr int kRows = 28;       // rows of text the panel shows
constexpr int kWheelRows = 3;   // rows one notch of the wheel scrolls
constexpr int kPageRows = kRows - 1;

// The rows of every kept line, oldest first, an empty row between two lines.
std::vector<std::u16string> rowsOf(const std::deque<std::u16string>& lines) {
    std::vector<std::u16string> rows;
    for (const std::u16string& line : lines) {
        if (!rows.empty()) rows.emplace_back();
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = line.find(u"\r\n", start);
            rows.push_back(line.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
            if (end == std::u16string::npos) break;
            start = end + 2;
        }
    }
    return rows;
}

bool blank(std::u16string_view row) { return row.find_first_not_of(u' ') == std::u16string_view::npos; }

void showRows(TForm1& f) {
    const std::vector<std::u16string> rows = rowsOf(f.backlog);
    const int total = static_cast<int>(rows.size());
    f.backlogscrolled = std::clamp(f.backlogscrolled, 0, std::max(0, total - kRows));
    const int last = total - f.backlogscrolled;  // one past the newest row shown
    const int first = std::max(0, last - kRows);
    std::u16string text;
    // Newest at the bottom: a short backlog starts further down the panel.
    for (int i = last - first; i < kRows; ++i) text += u"\r\n";
    for (int i = first; i < last; ++i) {
        text += rows[static_cast<std::size_t>(i)];
        if (i + 1 < last) text += u"\r\n";
    }
    f.Backlogwin->setCaption(std::move(text));
}

}  // namespace

void TForm1::backlogadd(std::u16string text) {
    // Rows left empty (or holding only the indent of a speech) after the text are not kept.
    while (!text.empty()) {
        const std::size_t cut = text.rfind(u"\r\n");
        const std::size_t from = cut == std::u16string::npos ? 0 : cut + 2;
        if (!blank(std::u16string_view(text).substr(from))) break;
        text.erase(cut == std::u16string::npos ? 0 : cut);
    }
    if (text.empty()) return;
    backlog.push_back(std::move(text));
    if (backlog.size() > kKeptLines) backlog.pop_front();
}

void TForm1::openbacklog() {
    if ((bamen != u"mes" && bamen != u"koudou") || printchu != 0 || mousedown || panelshown()) return;
    backlogscrolled = 0;
    showRows(*this);
    Panelcover->setTransparent(false);
    for (tk::Label* panel : {Panelcover, Backlogwin}) {
        panel->show();
        panel->bringToFront();
    }
}

void TForm1::closebacklog() {
    Backlogwin->hide();
    Panelcover->hide();
}

void TForm1::backlogscroll(int rows) {
    backlogscrolled += rows;
    showRows(*this);
}

bool TForm1::backlogkey(int Key) {
    if (!Backlogwin->visible()) {
        if (Key != tk::key::PageUp && Key != 'B') return false;
        openbacklog();
        if (!Backlogwin->visible()) return false;
        panelkeyheld = Key;
        return true;
    }
    switch (Key) {
        case tk::key::Up: backlogscroll(1); break;
        case tk::key::Down: backlogscroll(-1); break;
        case tk::key::PageUp: backlogscroll(kPageRows); break;
        case tk::key::PageDown: backlogscroll(-kPageRows); break;
        case tk::key::Escape:
        case tk::key::Enter:
            closebacklog();
            panelkeyheld = Key;
            break;
        default: break;
    }
    return true;
}

void TForm1::FormMouseWheel(int Steps) {
    if (Helpwin->visible()) return;
    if (!Backlogwin->visible()) {
        if (Steps > 0) openbacklog();
        return;
    }
    if (Steps < 0 && backlogscrolled == 0)
        closebacklog();  // down past the newest line
    else
        backlogscroll(Steps * kWheelRows);
}
