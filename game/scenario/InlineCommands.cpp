// SPDX-License-Identifier: MIT
// The inline commands, looked for in this order at their first occurrence anywhere
// in the line. Most start the tests again on the shortened line ("again"); the
// picture commands, "midi", "fadein", "fadeout" and "goto" go on with the next
// command of the list ("next").
#include <cstdint>

#include "game/Unit1.h"
#include "game/form/Convert.h"
#include "game/menu/SaveFile.h"
#include "game/scenario/Step.h"
#include "game/scenario/TextOps.h"
#include "game/stage/Portrait.h"
#include "toolkit/Error.h"
#include "toolkit/Text.h"

namespace scenario {
namespace {

constexpr bool kAgain = true;

// Cuts a terminated command ("winx" x ".") out of the line and returns its argument.
std::u16string takeTerminated(std::u16string& line, std::size_t p, std::u16string_view kw) {
    const std::size_t from = p + kw.size();
    const std::size_t d = line.find(u'.', from);
    if (d == npos) throw tk::Error("\"" + tk::toUtf8(kw) + "\" needs a \".\" after its value");
    std::u16string arg = line.substr(from, d - from);
    line.erase(p, d + 1 - p);
    return arg;
}

int takeNumber(std::u16string& line, std::size_t p, std::u16string_view kw) {
    return strtoint(takeTerminated(line, p, kw));
}

// A value the save file keeps is checked where the script gives it: a value the save
// could not hold would be saved and then refused when it is loaded again.
int takeSaved(std::u16string& line, std::size_t p, std::u16string_view kw, int last, const char* what) {
    const int n = takeNumber(line, p, kw);
    if (n < 0 || n > last)
        throw tk::Error("\"" + tk::toUtf8(kw) + std::to_string(n) + ".\": " + std::to_string(n) + " is not " + what +
                        " (0 to " + std::to_string(last) + ")");
    return n;
}

// Two's-complement wrap, as 32-bit integers of the scripts do.
int wrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
int wrapSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

void pictureCommands(TForm1& f, std::u16string& line) {
    for (;;) {
        std::size_t p;
        if ((p = line.find(u"bg")) != npos) {
            f.ImagefromRS("Bg", line.substr(p, 5), "jpg");
        } else if ((p = line.find(u"eg")) != npos) {
            const std::u16string name = line.substr(p, 5);
            if (name == u"eg000") {
                f.Eg->hide();
            } else {
                f.Eg->show();
                f.ImagefromRS("Eg", name, "bmp");
            }
        } else if ((p = line.find(u"ch")) != npos) {
            const std::u16string name = line.substr(p, 5);
            if (name.size() >= 3 && name.compare(name.size() - 3, 3, u"000") == 0) {
                f.Chara->hide();
            } else {
                f.Chara->show();
                stage::liftportrait(f);
                f.ImagefromRS("Chara", name, "bmp");
            }
        } else {
            return;
        }
        cut(line, p, 5);
    }
}

// "flag" k sign v ".": sign "=", "+" or "-".
void flagCommand(TForm1& f, Step& s, std::size_t p) {
    const std::size_t d = s.line.find(u'.', p + 4);
    if (d == npos) throw tk::Error("\"flag\" needs a \".\" after its value");
    std::u16string cmd = s.line.substr(p, d + 1 - p);
    s.line.erase(p, d + 1 - p);
    char16_t op = 0;
    for (char16_t sign : {u'=', u'+', u'-'}) {
        const std::size_t q = cmd.find(sign);
        if (q == npos) continue;
        op = sign;
        s.op = sign;
        s.flagNo = strtoint(mid(cmd, 4, q));
        cmd.erase(0, q + 1);
    }
    const int v = strtoint(mid(cmd, 0, cmd.find(u'.')));
    if (op == 0 || !validFlag(s.flagNo)) return;
    int& slot = f.flag[static_cast<std::size_t>(s.flagNo)];
    if (op == u'=') slot = v;
    else if (op == u'+') slot = wrapAdd(slot, v);
    else slot = wrapSub(slot, v);
}

}  // namespace

bool inlineCommands(TForm1& f, Step& s) {
    std::u16string& line = s.line;
    std::size_t p;
    if ((p = line.find(u"winx")) != npos) {
        f.Meswin->setLeft(takeNumber(line, p, u"winx"));
        return kAgain;
    }
    if ((p = line.find(u"winy")) != npos) {
        f.Meswin->setTop(takeNumber(line, p, u"winy"));
        return kAgain;
    }
    if ((p = line.find(u"font_w")) != npos) {
        f.Meswin->setFontColor(tk::clWhite);
        cut(line, p, 6);
        return kAgain;
    }
    if ((p = line.find(u"font_b")) != npos) {
        f.Meswin->setFontColor(tk::clBlack);
        cut(line, p, 6);
        return kAgain;
    }
    if ((p = line.find(u"clearplace")) != npos) {
        cut(line, p, 10);
        f.clearplace();
        return kAgain;
    }
    pictureCommands(f, line);  // then next
    if ((p = line.find(u"balloon")) != npos) {
        if (p + 7 >= line.size()) throw tk::Error("\"balloon\" needs the balloon's character after it");
        const char16_t c = line[p + 7];
        f.balloon_place(c);
        cut(line, p, 8);
        return kAgain;
    }
    if ((p = line.find(u"midi")) != npos) {
        const std::u16string nn = line.substr(p + 4, 2);
        cut(line, p, 6);
        f.stopmidi();
        if (nn != u"00") f.playmidi(nn);
    }
    if ((p = line.find(u"fadein")) != npos) {
        cut(line, p, 6);
        f.midifadein();
    }
    if ((p = line.find(u"fadeout")) != npos) {
        cut(line, p, 7);
        f.midifadeout();
    }
    if ((p = line.find(u"atk")) != npos) {
        cut(line, p, 3);
        f.atkeffect();
        return kAgain;
    }
    if ((p = line.find(u"dmg")) != npos) {
        cut(line, p, 3);
        f.dmgeffect();
        return kAgain;
    }
    if ((p = line.find(u"goto")) != npos) {
        const int n = takeNumber(line, p, u"goto");
        if (n >= 1) f.mesno = n - 1;  // read at the next step
    }
    if ((p = line.find(u"place")) != npos) {
        const int to = takeSaved(line, p, u"place", qm::savefile::kLastPlace, "a place of the game");
        // A balloon stands over someone of the place it was put up in; a skip can reach
        // the next place before its time is up.
        if (to != f.place) stage::takedownballoon(f);
        f.place = to;
        return kAgain;
    }
    if ((p = line.find(u"actorx")) != npos) {
        f.actor_x = takeNumber(line, p, u"actorx");
        return kAgain;
    }
    if ((p = line.find(u"actor_r")) != npos) {
        f.actor_dir = u"right";
        cut(line, p, 7);
        return kAgain;
    }
    if ((p = line.find(u"actor_l")) != npos) {
        f.actor_dir = u"left";
        cut(line, p, 7);
        return kAgain;
    }
    if ((p = line.find(u"actor_graphic=")) != npos) {
        const std::size_t from = p + 14;
        const std::size_t d = line.find(u'.', from);
        // Without its "." the rest of the line is the name.
        f.actor_graphic = mid(line, from, d);
        line.erase(p, d == npos ? npos : d + 1 - p);
        return kAgain;
    }
    if ((p = line.find(u"getitem")) != npos) {
        f.getitem(takeSaved(line, p, u"getitem", qm::savefile::kLastItem, "an item number"));
        return kAgain;
    }
    if ((p = line.find(u"lostitem")) != npos) {
        f.lostitem(takeNumber(line, p, u"lostitem"));
        return kAgain;
    }
    if ((p = line.find(u"story=")) != npos) {
        f.story = takeNumber(line, p, u"story=");
        return kAgain;
    }
    if ((p = line.find(u"flag")) != npos) {
        flagCommand(f, s, p);
        return kAgain;
    }
    if ((p = line.find(u"showstage")) != npos) {
        cut(line, p, 9);
        f.showplace();
        f.showactor();
        return kAgain;
    }
    return false;
}

}  // namespace scenario
