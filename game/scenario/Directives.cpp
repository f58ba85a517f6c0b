// SPDX-License-Identifier: MIT
// Directive lines: "messagemode", the story, flag and item jumps and the choice line.
#include <climits>

#include "game/Unit1.h"
#include "game/form/Convert.h"
#include "game/scenario/Step.h"
#include "game/scenario/TextOps.h"
#include "toolkit/Error.h"

namespace scenario {

// Handles the lines that steer the script, called by the reading loop in readAndWork once it has
// recognised their keyword. The if_ handlers compare the story value, a flag or the item in hand
// with a number and, on a match, move mesno; the loop then reads another line either way.
// messagemodeCommand only shortens its line, which is tested again, while choiceLine fills the
// choice arrays and leaves nothing to type.
bool compare(int field, char16_t op, int v) {
    switch (op) {
        case u'=': return field == v;
        case u'<': return field < v;
        case u'>': return field > v;
        default: return false;
    }
}

namespace {

// Sets the next line to read to n; a target below 1 is not taken.
void jumpTo(TForm1& f, int n) {
    // One less than the target, because readAndWork raises mesno before it reads: 20 stores 19.
    if (n >= 1) f.mesno = n - 1;
}

std::size_t slashOf(const std::u16string& line, const char* what) {
    const std::size_t q = line.find(u'/');
    if (q == npos) throw tk::Error(std::string(what) + ": the target line needs a \"/\" in front of it");
    return q;
}

}  // namespace

void messagemodeCommand(TForm1& f, Step& s) {
    // Without this cut the reading loop would find the word again and never get past it.
    cut(s.line, s.line.find(u"messagemode"), 11);
    f.clear_act_caption();
    f.balloon->hide();
    f.act_caption_mode = false;
}

// "if_story" op v "/" n
void storyJump(TForm1& f, Step& s) {
    if (s.line.size() > 8 && (s.line[8] == u'=' || s.line[8] == u'<' || s.line[8] == u'>')) s.op = s.line[8];
    const std::size_t q = slashOf(s.line, "if_story");
    const int v = strtoint(mid(s.line, 9, q));
    s.line.erase(0, q + 1);
    const int n = strtoint(s.line);
    if (compare(f.story, s.op, v)) jumpTo(f, n);
}

// "if_flag" k op v "/" n
void flagJump(TForm1& f, Step& s) {
    // Each sign found cuts the line behind it: "if_flag3=1/20" gives flagNo 3 and leaves "1/20".
    for (char16_t sign : {u'=', u'<', u'>'}) {
        const std::size_t q = s.line.find(sign);
        if (q == npos) continue;
        s.op = sign;
        s.flagNo = strtoint(mid(s.line, 7, q));
        s.line.erase(0, q + 1);
    }
    const std::size_t q = slashOf(s.line, "if_flag");
    const int v = strtoint(mid(s.line, 0, q));
    s.line.erase(0, q + 1);
    const int n = strtoint(s.line);
    if (validFlag(s.flagNo) && compare(f.flag[static_cast<std::size_t>(s.flagNo)], s.op, v)) jumpTo(f, n);
}

// "if_item=" v "/" n
void itemJump(TForm1& f, Step& s) {
    const std::size_t q = slashOf(s.line, "if_item=");
    const int v = strtoint(mid(s.line, 8, q));
    const int n = strtoint(mid(s.line, q + 1, npos));
    if (f.equipitem == v) jumpTo(f, n);
}

// "slct" caption1 { "/" line "." caption }: up to eight choices; surplus ones are ignored.
void choiceLine(TForm1& f, Step& s) {
    std::u16string t = s.line.substr(4);
    f.select[1] = f.mesno < INT_MAX ? f.mesno + 1 : INT_MAX;
    f.selectcaption[1] = t;
    for (std::size_t k = 2;; ++k) {
        const std::size_t p = t.find(u'/');
        if (p == npos || p == 0) break;
        f.selectcaption[k - 1] = t.substr(0, p);
        // Tested after the trim, so the eighth caption loses the surplus choices.
        if (k > 8) break;
        const std::size_t d = t.find(u'.');
        if (d == npos || d < p)
            throw tk::Error("choice " + std::to_string(k) + ": the line number after \"/\" needs a \".\" after it");
        f.select[k] = strtoint(mid(t, p + 1, d));
        f.selectcaption[k] = t.substr(d + 1);
        t = f.selectcaption[k];
    }
    f.nowcommand = u"sentaku";
    f.showselect();
    // Emptied so that inlineCommands, which runs next, finds no commands inside the captions.
    s.line.clear();
}

}  // namespace scenario
