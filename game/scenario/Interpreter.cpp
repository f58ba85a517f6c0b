// The message interpreter: one step of the running script per call.
#include <array>
#include <climits>
#include <exception>
#include <thread>

#include "game/Unit1.h"
#include "game/scenario/Step.h"
#include "game/scenario/TextOps.h"
#include "toolkit/Application.h"
#include "toolkit/Error.h"
#include "toolkit/Text.h"

namespace scenario {
namespace {

// Lines one step may read without reaching text: more means the script jumps in a circle.
constexpr int kMaxReadsPerStep = 10000;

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

// Types the display lines into the message window two UTF-16 code units at a time,
// letting the window process its events after every pair.
void typeOut(TForm1& f, Lines& d) {
    Lines shown;
    auto& app = tk::Application::instance();
    for (int i = 1; i <= 8; ++i) {
        while (!d[i].empty()) {
            const std::size_t n = d[i].size() < 2 ? d[i].size() : 2;
            shown[i] += d[i].substr(0, n);
            d[i].erase(0, n);
            std::u16string text = shown[1];
            for (int k = 2; k <= 8; ++k) text += u"\r\n" + shown[k];
            f.Meswin->setCaption(std::move(text));
            app.ProcessMessages();
            std::this_thread::yield();
        }
    }
}

void runStep(TForm1& f, Step& s) {
    readAndWork(f, s);
    endMarkers(f, s);
    Lines d = displayLines(std::move(s.line));

    if (f.act_caption_mode) {
        f.act_caption_entry(d[1]);
        f.printchu = 0;
        f.mesno = 0;
        f.act_caption_mode = false;
        f.mesmodeoff();
        return;
    }

    typeOut(f, d);
    f.printchu = 0;
    if (s.end == Step::End::None && f.nowcommand != u"sentaku") f.Pagecursor->show();
    if (s.end == Step::End::End) {
        f.Chara->clearPicture();
        f.Eg->clearPicture();
        f.mesno = 0;
    }
    if (s.end == Step::End::Chain) f.messagestart();
}

}  // namespace
}  // namespace scenario

void TForm1::clickmes() {
    if (bamen != u"mes" || printchu != 0) return;
    nowcommand.clear();
    printchu = 1;
    Pagecursor->hide();
    const std::u16string script = mesdemo;
    scenario::Step step;
    try {
        scenario::runStep(*this, step);
    } catch (const std::exception& e) {
        // The rest of the line is dropped; the next click reads the line after it.
        printchu = 0;
        tk::Application::instance().showError(tk::toUtf8(script) + ", line " + std::to_string(step.lineNo) + ": " +
                                              e.what());
    }
}
