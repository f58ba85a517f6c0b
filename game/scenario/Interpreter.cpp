// SPDX-License-Identifier: MIT
// The message interpreter: one step of the running script per call.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <exception>

#include "game/Unit1.h"
#include "game/form/TextFit.h"
#include "game/scenario/Step.h"
#include "game/scenario/TextOps.h"
#include "toolkit/Application.h"
#include "toolkit/font/Fonts.h"
#include "toolkit/Error.h"
#include "toolkit/Text.h"
#include "toolkit/Timer.h"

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
        if (f.exist_scenariofile && f.mesno > f.Memo1->count()) {
            // Past the last line: the story would show empty pages for ever. It ends here,
            // as an "endcl" would end it, and the fault is reported.
            s.ranOut = true;
            s.line = u"endcl";
            return;
        }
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

// Cuts the line into at most eight display lines at "kg0"; the lines that go on a speech
// (after a "「" that no "」" has closed yet) are indented by two spaces, and narration
// after the closing "」" starts at the margin again. Returns the number of rows past the
// eighth, which the message window has no room for and which are dropped.
int displayLines(std::u16string line, Lines& d) {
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
        const std::size_t opening = d[i].rfind(u'「');
        const std::size_t closing = d[i].rfind(u'」');
        if (opening != npos && (closing == npos || closing < opening))
            indent = true;
        else if (closing != npos)
            indent = false;
    }
    if (line.empty()) return 0;
    int rows = 1;
    for (std::size_t p = line.find(u"kg0"); p != npos; p = line.find(u"kg0", p + 3)) ++rows;
    return rows;
}

// Cuts each display line to what the message window can show across its width: typing
// text nobody can see would only hold the game.
// With `wrap` (the large text layout) the rest of a line too wide goes on in the next
// display line, the lines after it moving down, and only what falls past the eighth is
// cut. Returns the number of UTF-16 code units dropped.
std::size_t fitToWindow(const tk::Label& win, Lines& d, bool wrap) {
    std::size_t dropped = 0;
    for (int i = 1; i <= 8; ++i) {
        const std::u16string whole = d[i];
        const std::size_t cut = qm::cutToWidth(win, d[i], win.width());
        if (cut == 0) continue;
        if (wrap && !d[i].empty() && i < 8) {
            dropped += d[8].size();
            for (int k = 8; k > i + 1; --k) d[k] = std::move(d[k - 1]);
            d[i + 1] = whole.substr(d[i].size());
        } else {
            dropped += cut;
        }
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

// What of a line could not be shown, as the error box says it; empty when all was.
std::string notShown(int rows, std::size_t columns) {
    std::string said;
    if (rows > 0)
        said = "the line has more rows than the message window can show; " + std::to_string(rows) +
               " rows are not shown";
    if (columns > 0)
        said += (said.empty() ? "" : "; ") + std::string("the line is longer than the message window can show; ") +
                std::to_string(columns) + " characters are not shown";
    return said;
}

// The eight lines as the message window shows them: joined by CR LF.
std::u16string joined(const Lines& d) {
    std::u16string text = d[1];
    for (int k = 2; k <= 8; ++k) text += u"\r\n" + d[k];
    return text;
}

// Types the display lines into the message window at the chosen speed in characters a
// second, on the application clock: the first character at once, each next one when its
// time has come, the window processing its events in between. At the speed 0 (skipping,
// or "すぐ"), or once the player clicks or presses a key while the line types, the rest
// of the line appears at once. Stops when the window closes. Returns the characters typed.
int typeOut(TForm1& f, Lines& d) {
    Lines shown;
    auto& app = tk::Application::instance();
    f.typingrest = false;
    int typed = 0;
    int speed = -1;     // the speed the count since `from` was made at
    double from = 0;    // when typing at this speed began
    int typedFrom = 0;  // characters shown by then
    int i = 1;
    auto nextLine = [&] {
        while (i <= 8 && d[i].empty()) ++i;
    };
    nextLine();
    while (i <= 8) {
        if (f.closed()) return typed;
        const int now = f.typingrest ? 0 : f.typingspeed();
        if (now != speed) {
            speed = now;
            from = app.nowMs();
            typedFrom = typed;
        }
        const double elapsed = app.nowMs() - from;
        const int due = speed == 0 ? INT_MAX : typedFrom + 1 + static_cast<int>(elapsed * speed / 1000.0);
        while (typed < due && i <= 8) {
            // Whole characters: a surrogate pair is one.
            const std::size_t n = d[i].size() >= 2 && (d[i][0] & 0xFC00) == 0xD800 ? 2 : 1;
            shown[i] += d[i].substr(0, n);
            d[i].erase(0, n);
            ++typed;
            nextLine();
        }
        f.Meswin->setCaption(joined(shown));
        app.ProcessMessages();
        if (i > 8 || f.typingrest || f.typingspeed() == 0) continue;
        // Until the next character is due, a frame at most, so that input is taken in time.
        const double nextDue = from + (typed - typedFrom) * 1000.0 / speed;
        const double wait = std::clamp(nextDue - app.nowMs(), 1.0, tk::kTimerGranularityMs);
        app.sleepMs(static_cast<int>(std::ceil(wait)));
    }
    return typed;
}

void runStep(TForm1& f, Step& s, const std::u16string& script) {
    auto report = [&](const std::string& said) {
        if (!said.empty())
            tk::Application::instance().showError(tk::toUtf8(script) + ", line " + std::to_string(s.lineNo) + ": " +
                                                  said);
    };
    readAndWork(f, s);
    if (s.ranOut) report("the script ends without an end marker (\"endcl\" or \"endmes\"); the story stops here");
    endMarkers(f, s);
    if (f.closed()) {
        f.printchu = 0;
        return;
    }
    Lines d;
    const int rowsDropped = displayLines(std::move(s.line), d);

    if (f.act_caption_mode) {
        if (const std::size_t cut = f.fitcaption(d[1]))
            report("the caption is longer than the window can show; " + std::to_string(cut) +
                   " characters are not shown");
        f.backlogadd(d[1]);
        f.act_caption_entry(d[1]);
        f.printchu = 0;
        f.mesno = 0;
        f.act_caption_mode = false;
        f.mesmodeoff();
        return;
    }

    report(notShown(rowsDropped, fitToWindow(*f.Meswin, d, f.largetext())));
    if (f.largetext()) placeLargeWindow(f, d);
    f.backlogadd(joined(d));
    // A line with text is seen; skipping stops at one never seen before, unless unseen lines
    // are skipped too.
    if (std::any_of(d.begin() + 1, d.end(), [](const std::u16string& row) { return !row.empty(); }))
        f.noteshownline(script, s.lineNo);
    f.autolinechars = typeOut(f, d);
    f.autowaitfrom = tk::Application::instance().nowMs();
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
    // A click or key while a line types shows the rest of it at once.
    if (printchu != 0 && bamen == u"mes") {
        typingrest = true;
        return;
    }
    // A "demo" marker chains to the next script within the same click; the chain is
    // followed here, one step after another, never by calling back into this function.
    for (int chains = 0; bamen == u"mes" && printchu == 0; ++chains) {
        unsavedprogress = true;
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
