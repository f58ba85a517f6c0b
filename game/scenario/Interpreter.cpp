// The message interpreter: one step of the running script per call.
#include <algorithm>
#include <array>
#include <climits>
#include <exception>
#include <thread>

#include "game/Unit1.h"
#include "game/scenario/Step.h"
#include "game/scenario/TextOps.h"
#include "toolkit/Application.h"
#include "toolkit/font/Fonts.h"
#include "toolkit/Error.h"
#include "toolkit/Text.h"

namespace scenario {
namespace {

// Lines one step may read without reaching text: more means the script jumps in a circle.
constexpr int kMaxReadsPerStep = 10000;
// Scripts one click may chain through: a story chains once or twice; more means the
// "demo" markers lead in a circle.
constexpr int kMaxChainsPerClick = 100;

// Reads lines and works through them until a line is left for output (R and W).
void readAndWork(TForm1& f, Step& s) {
    int reads = 0;
    for (;;) {  // R
        if (++reads > kMaxReadsPerStep)
            throw tk::Error("the script jumps in a circle without reaching a line of text");
        if (f.mesno < INT_MAX) ++f.mesno;
        s.lineNo = f.mesno;
        s.line = f.readstory();
        bool readNext = false;
        for (;;) {  // W
            if (startsWith(s.line, u"//")) { readNext = true; break; }
            if (s.line.find(u"messagemode") != npos) { messagemodeCommand(f, s); continue; }
            if (startsWith(s.line, u"if_story")) { storyJump(f, s); readNext = true; break; }
            if (startsWith(s.line, u"if_flag")) { flagJump(f, s); readNext = true; break; }
            if (startsWith(s.line, u"if_item=")) { itemJump(f, s); readNext = true; break; }
            if (startsWith(s.line, u"slct")) choiceLine(f, s);
            if (!inlineCommands(f, s)) break;
        }
        if (!readNext) return;
    }
}

using Lines = std::array<std::u16string, 9>;  // 1..8

// Cuts the line into at most eight display lines at "kg0"; after a "「" the following
// lines are indented by two spaces.
Lines displayLines(std::u16string line) {
    Lines d;
    bool indent = false;
    for (int i = 1; i <= 8; ++i) {
        const std::size_t p = line.find(u"kg0");
        if (p != npos) {
            d[i] = line.substr(0, p);
            line.erase(0, p + 3);
        } else {
            d[i] = std::move(line);
            line.clear();
        }
        if (indent) d[i] = u"  " + d[i];
        if (d[i].find(u'「') != npos) indent = true;
    }
    return d;
}

// Cuts each display line to what the message window can show across its width. Typing
// costs a repaint per two characters, so text nobody can see would only hold the game.
// With `wrap` (the large text layout) the rest of a line too wide goes on in the next
// display line, the lines after it moving down, and only what falls past the eighth is
// cut. Returns the number of UTF-16 code units dropped.
std::size_t fitToWindow(const tk::Label& win, Lines& d, bool wrap) {
    const int width = win.width();
    auto fits = [&](std::u16string_view text) {
        return tk::font::lineWidth(win.fontFace(), win.fontHeight(), text) <= width;
    };
    std::size_t dropped = 0;
    for (int i = 1; i <= 8; ++i) {
        if (fits(d[i])) continue;
        // The longest prefix that fits.
        std::size_t lo = 0, hi = d[i].size();
        while (lo < hi) {
            const std::size_t m = (lo + hi + 1) / 2;
            if (fits(std::u16string_view(d[i]).substr(0, m)))
                lo = m;
            else
                hi = m - 1;
        }
        if (lo > 0 && (d[i][lo - 1] & 0xFC00) == 0xD800) --lo;  // keep whole characters
        if (wrap && lo > 0 && i < 8) {
            dropped += d[8].size();
            for (int k = 8; k > i + 1; --k) d[k] = std::move(d[k - 1]);
            d[i + 1] = d[i].substr(lo);
        } else {
            dropped += d[i].size() - lo;
        }
        d[i].resize(lo);
    }
    return dropped;
}

// The large layout keeps the message window inside the picture: as tall as its lines
// need, raised where they would run past the bottom edge.
void placeLargeWindow(TForm1& f, const Lines& d) {
    int used = 1;
    for (int i = 1; i <= 8; ++i) {
        if (!d[i].empty()) used = i;
    }
    tk::Label& win = *f.Meswin;
    const int h = used * tk::font::lineHeight(win.fontFace(), win.fontHeight());
    win.setBounds(win.left(), std::min(win.top(), f.clientHeight() - 2 - h), win.width(), std::max(h, 69));
}

// The eight lines as the message window shows them: joined by CR LF.
std::u16string joined(const Lines& d) {
    std::u16string text = d[1];
    for (int k = 2; k <= 8; ++k) text += u"\r\n" + d[k];
    return text;
}

// Types the display lines into the message window a few UTF-16 code units at a time
// (two at the normal pace), letting the window process its events after every few.
// At the pace 0 (skipping, or the fastest setting) the rest of the line appears at once.
// Stops when the window closes.
void typeOut(TForm1& f, Lines& d) {
    Lines shown;
    auto& app = tk::Application::instance();
    for (int i = 1; i <= 8; ++i) {
        while (!d[i].empty()) {
            if (f.closed()) return;
            const std::size_t pace = f.typingpace();
            for (int k = i; k <= 8; ++k) {
                const std::size_t n = pace == 0 ? d[k].size() : std::min(d[k].size(), pace);
                shown[k] += d[k].substr(0, n);
                d[k].erase(0, n);
                if (pace != 0) break;
            }
            f.Meswin->setCaption(joined(shown));
            app.ProcessMessages();
            std::this_thread::yield();
        }
    }
}

void runStep(TForm1& f, Step& s, const std::u16string& script) {
    readAndWork(f, s);
    endMarkers(f, s);
    if (f.closed()) {
        f.printchu = 0;
        return;
    }
    Lines d = displayLines(std::move(s.line));

    if (f.act_caption_mode) {
        f.backlogadd(d[1]);
        f.act_caption_entry(d[1]);
        f.printchu = 0;
        f.mesno = 0;
        f.act_caption_mode = false;
        f.mesmodeoff();
        return;
    }

    if (const std::size_t dropped = fitToWindow(*f.Meswin, d, f.largetext())) {
        tk::Application::instance().showError(tk::toUtf8(script) + ", line " + std::to_string(s.lineNo) +
                                              ": the line is longer than the message window can show; " +
                                              std::to_string(dropped) + " characters are not shown");
    }
    if (f.largetext()) placeLargeWindow(f, d);
    f.backlogadd(joined(d));
    typeOut(f, d);
    f.printchu = 0;
    if (f.closed()) return;
    if (s.end == Step::End::None && f.nowcommand != u"sentaku") f.Pagecursor->show();
    if (s.end == Step::End::End) {
        f.Chara->clearPicture();
        f.Eg->clearPicture();
        f.mesno = 0;
    }
}

// After a faulty line the game must stay playable: a script started by an action returns
// to action mode; one that stays in message mode shows the page cursor for the next click.
void recover(TForm1& f) {
    f.printchu = 0;
    if (f.act_caption_mode) {
        f.act_caption_mode = false;
        if (f.bamen == u"mes") f.mesmodeoff();
    } else if (f.bamen == u"mes" && f.nowcommand != u"sentaku") {
        f.Pagecursor->show();
    }
}

}  // namespace
}  // namespace scenario

void TForm1::clickmes() {
    auto& app = tk::Application::instance();
    // A "demo" marker chains to the next script within the same click; the chain is
    // followed here, one step after another, never by calling back into this function.
    for (int chains = 0; bamen == u"mes" && printchu == 0; ++chains) {
        nowcommand.clear();
        printchu = 1;
        Pagecursor->hide();
        const std::u16string script = mesdemo;
        scenario::Step step;
        try {
            scenario::runStep(*this, step, script);
        } catch (const std::exception& e) {
            // The rest of the line is dropped; the next click reads the line after it.
            app.showError(tk::toUtf8(script) + ", line " + std::to_string(step.lineNo) + ": " + e.what());
            try {
                scenario::recover(*this);
            } catch (const std::exception& again) {
                printchu = 0;
                app.showError(again.what());
            }
            return;
        }
        if (step.end != scenario::Step::End::Chain || closed()) return;
        if (chains == scenario::kMaxChainsPerClick) {
            app.showError(tk::toUtf8(script) + ", line " + std::to_string(step.lineNo) +
                          ": the scripts chain in a circle without reaching a line of text");
            scenario::recover(*this);
            return;
        }
        if (!startscript()) return;
    }
}
