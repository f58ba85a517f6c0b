// SPDX-License-Identifier: MIT
#include "tests/data/ScriptLine.h"

#include <cctype>
#include <optional>

namespace qmdata {

namespace {

// Parses one script line into a LineInfo: its kind, its jump or choice targets, the commands it
// carries, the text left to show and any errors. analyseLine first sorts out the lines that are a
// directive as a whole, then lets commandPass cut inline commands from a working copy until none
// restarts the tests, and last takes off the end markers and splits the remaining text. The
// helpers change that copy in place, so the order of the tests decides what later ones can still
// find. Malformed input is recorded in errors and parsing goes on.
bool startsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

// Accepts an optional sign followed by digits only, with no spaces. The limit of 9 characters
// keeps std::stoi within a 32-bit int; "+12" gives 12, while "-" and "" give nothing.
std::optional<int> number(const std::string& s) {
    if (s.empty() || s.size() > 9) return std::nullopt;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return std::nullopt;
    for (size_t k = i; k < s.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(s[k]))) return std::nullopt;
    return std::stoi(s);
}

void cut(std::string& line, size_t pos, size_t len) { line.erase(pos, len); }

// Cuts a terminated command ("kw" arg "."); returns the argument, or nothing
// (and records an error) when the "." is missing.
std::optional<std::string> terminated(std::string& line, const std::string& kw, LineInfo& info) {
    // The keyword must be present, which the callers check first. The search for "." starts behind
    // it, so an earlier full stop does no harm: "a.winx12.b" yields "12" and leaves "a.b".
    const size_t p = line.find(kw);
    const size_t d = line.find('.', p + kw.size());
    if (d == std::string::npos) {
        info.errors.push_back("\"" + kw + "\" without its \".\"");
        // The keyword goes even on an error; otherwise the next pass would find it again.
        line.erase(p, kw.size());
        return std::nullopt;
    }
    std::string arg = line.substr(p + kw.size(), d - p - kw.size());
    line.erase(p, d + 1 - p);
    return arg;
}

// Nothing is returned both for a missing "." and for an argument that is no number; each case adds
// its own error.
std::optional<int> terminatedNumber(std::string& line, const std::string& kw, LineInfo& info) {
    auto arg = terminated(line, kw, info);
    if (!arg) return std::nullopt;
    auto n = number(*arg);
    if (!n) info.errors.push_back("\"" + kw + "\" with \"" + *arg + "\", not a number");
    return n;
}

// The picture commands: repeated until no "bg", "eg" or "ch" is left.
void pictureCommands(std::string& line, LineInfo& info) {
    for (;;) {
        // Searched by kind, not by position: in "ch001bg002" the bg002 is recorded first. The
        // letters count anywhere, so "much more" is read as the picture command "ch mo" and
        // reported.
        size_t p = line.find("bg");
        if (p == std::string::npos) p = line.find("eg");
        if (p == std::string::npos) p = line.find("ch");
        if (p == std::string::npos) return;
        const std::string name = line.substr(p, 5);
        // A name cut short by the end of the line fails here. Of the well-formed names, ch000 and
        // eg000 are accepted but not listed in pictures, while bg000 is.
        bool digits = name.size() == 5;
        for (size_t i = 2; digits && i < 5; ++i) digits = std::isdigit(static_cast<unsigned char>(name[i]));
        if (!digits) info.errors.push_back("picture command \"" + name + "\" without three digits");
        else if (name != "ch000" && name != "eg000" && !(startsWith(name, "ch") && name.substr(2) == "000"))
            info.pictures.push_back(name);
        // Cut whether well formed or not, so each round shortens the line and the loop ends.
        cut(line, p, std::min<size_t>(5, line.size() - p));
    }
}

void flagCommand(std::string& line, LineInfo& info) {
    auto arg = terminated(line, "flag", info);
    if (!arg) return;
    // The first sign splits the argument: "flag3+2." gives flag 3 and value 2. Only the flag
    // number is kept, and it must be from 1 to 50.
    size_t sign = arg->find_first_of("=+-");
    if (sign == std::string::npos) {
        info.errors.push_back("flag command \"" + *arg + "\" without a sign");
        return;
    }
    auto k = number(arg->substr(0, sign));
    auto v = number(arg->substr(sign + 1));
    if (!k || *k < 1 || *k > 50 || !v || (*arg)[sign + 1] == '-') {
        info.errors.push_back("flag command \"" + *arg + "\" is not k sign v");
        return;
    }
    info.flagsSet.push_back(*k);
}

// One pass over the inline commands in the interpreter's order. Returns true
// when a command that starts the tests again was carried out.
bool commandPass(std::string& line, LineInfo& info) {
    auto has = [&](const char* kw) { return line.find(kw) != std::string::npos; };
    auto drop = [&](const std::string& kw) { line.erase(line.find(kw), kw.size()); };
    // Returning true makes analyseLine start again from this test, because a cut can join the text
    // on both sides into a new keyword. "winx10.font_wHi" takes three passes: one cuts winx, one
    // cuts font_w, and the last finds nothing and leaves "Hi".
    if (has("winx")) return terminatedNumber(line, "winx", info), true;
    if (has("winy")) return terminatedNumber(line, "winy", info), true;
    if (has("font_w")) return drop("font_w"), true;
    if (has("font_b")) return drop("font_b"), true;
    // Must come before the "place" test, which would otherwise match the end of this word.
    if (has("clearplace")) return drop("clearplace"), true;
    pictureCommands(line, info);
    if (has("balloon")) {
        const size_t p = line.find("balloon");
        info.balloons.push_back(line.substr(p + 7, 1));
        cut(line, p, std::min<size_t>(8, line.size() - p));
        return true;
    }
    // Music, the fades and goto do not restart the tests; the pass simply continues with the
    // commands below.
    if (has("midi")) {
        const size_t p = line.find("midi");
        // The two characters after the keyword are taken as they stand, with no check that they
        // are digits.
        info.music.push_back(line.substr(p + 4, 2));
        cut(line, p, std::min<size_t>(6, line.size() - p));
    }
    if (has("fadein")) drop("fadein");
    if (has("fadeout")) drop("fadeout");
    if (has("atk")) return info.atk = true, drop("atk"), true;
    if (has("dmg")) return info.dmg = true, drop("dmg"), true;
    if (has("goto")) {
        if (auto n = terminatedNumber(line, "goto", info)) info.gotoTarget = *n;
    }
    if (has("place")) {
        if (auto n = terminatedNumber(line, "place", info)) info.places.push_back(*n);
        return true;
    }
    if (has("actorx")) return terminatedNumber(line, "actorx", info), true;
    if (has("actor_r")) return drop("actor_r"), true;
    if (has("actor_l")) return drop("actor_l"), true;
    if (has("actor_graphic=")) {
        if (auto a = terminated(line, "actor_graphic=", info)) info.actorGraphic = *a;
        return true;
    }
    if (has("getitem")) {
        if (auto n = terminatedNumber(line, "getitem", info)) info.itemsGot.push_back(*n);
        return true;
    }
    if (has("lostitem")) {
        if (auto n = terminatedNumber(line, "lostitem", info)) info.itemsLost.push_back(*n);
        return true;
    }
    if (has("story=")) {
        auto n = terminatedNumber(line, "story=", info);
        if (n && *n < 1) info.errors.push_back("story stages are positive");
        info.storySet = true;
        return true;
    }
    if (has("flag")) return flagCommand(line, info), true;
    if (has("showstage")) return drop("showstage"), true;
    return false;
}

// "if_story" op v "/" n, "if_flag" k op v "/" n, "if_item=" v "/" n.
void jumpLine(const std::string& line, LineInfo& info) {
    info.kind = LineKind::Jump;
    const size_t q = line.find('/');
    if (q == std::string::npos) {
        info.errors.push_back("jump line without \"/\"");
        return;
    }
    // The target is read before the condition, so it is listed even when the condition turns out
    // to be malformed. Everything after the first "/" must be the number.
    auto n = number(line.substr(q + 1));
    if (!n) info.errors.push_back("jump target \"" + line.substr(q + 1) + "\" is not a number");
    else info.targets.push_back(*n);
    std::string head = line.substr(0, q);
    if (startsWith(head, "if_story")) {
        info.condition = "story";
        // The operator stands at index 8 and the value from 9, so the shortest valid head has 10
        // characters. "if_story>3/12" gives operator ">", value 3 and target 12.
        if (head.size() < 10 || std::string("=<>").find(head[8]) == std::string::npos || !number(head.substr(9))) {
            info.errors.push_back("story jump \"" + head + "\" is not op v");
        } else {
            info.conditionOp = head[8];
            info.conditionValue = *number(head.substr(9));
        }
    } else if (startsWith(head, "if_flag")) {
        info.condition = "flag";
        // The flag number lies between index 7 and the operator: "if_flag12=1/40" gives flag 12
        // and target 40. The value 1 is checked but not stored.
        const size_t op = head.find_first_of("=<>", 7);
        auto k = op == std::string::npos ? std::nullopt : number(head.substr(7, op - 7));
        if (!k || !number(head.substr(op + 1))) info.errors.push_back("flag jump \"" + head + "\" is not k op v");
        else info.conditionFlag = *k;
    } else {
        // Only "if_item=" is left here, because analyseLine lets just three prefixes through.
        info.condition = "item";
        auto v = number(head.substr(8));
        if (!v) info.errors.push_back("item jump \"" + head + "\" is not a number");
        else info.conditionItem = *v;
    }
}

// Uses the conditions of jumpLine without a target. A story condition is only checked for form;
// for flags and items the number is kept as well.
void pageLine(const std::string& line, LineInfo& info) {
    info.kind = LineKind::Page;
    if (startsWith(line, "page_story")) {
        info.condition = "story";
        if (line.size() < 12 || std::string("=<>").find(line[10]) == std::string::npos || !number(line.substr(11)))
            info.errors.push_back("page line \"" + line + "\" is not op v");
    } else if (startsWith(line, "page_flag")) {
        info.condition = "flag";
        const size_t op = line.find_first_of("=<>", 9);
        auto k = op == std::string::npos ? std::nullopt : number(line.substr(9, op - 9));
        if (!k || !number(line.substr(op + 1))) info.errors.push_back("page line \"" + line + "\" is not k op v");
        else info.conditionFlag = *k;
    } else if (startsWith(line, "page_item=")) {
        info.condition = "item";
        auto v = number(line.substr(10));
        if (!v) info.errors.push_back("page line \"" + line + "\" is not a number");
        else info.conditionItem = *v;
    } else {
        info.errors.push_back("unknown page line \"" + line + "\"");
    }
}

// "slct" caption1 then "/" line "." caption per further choice.
void choiceLine(const std::string& line, LineInfo& info) {
    // "slctYes/12.No/15.Later" gives the captions Yes, No and Later and the targets 12 and 15. The
    // first caption has no target, so captions is one longer than targets on a well-formed line.
    info.kind = LineKind::Choice;
    std::string rest = line.substr(4);
    size_t p = rest.find('/');
    info.captions.push_back(rest.substr(0, p));
    while (p != std::string::npos) {
        rest = rest.substr(p + 1);
        const size_t d = rest.find('.');
        auto n = d == std::string::npos ? std::nullopt : number(rest.substr(0, d));
        if (!n) {
            info.errors.push_back("choice target in \"" + rest + "\" is not line \".\" caption");
            return;
        }
        info.targets.push_back(*n);
        rest = rest.substr(d + 1);
        p = rest.find('/');
        info.captions.push_back(rest.substr(0, p));
        // Only a "." before the next "/" belongs to this caption; a later one ends the next
        // target.
        if (rest.find('.') != std::string::npos && (p == std::string::npos || rest.find('.') < p))
            info.errors.push_back("choice caption \"" + rest + "\" holds a \".\"");
    }
    if (info.captions.size() > 8) info.errors.push_back("more than 8 choices");
}

}  // namespace

// Written out by hand: a keyword added to the parsing below or above has to be added here too. The
// list is built on the first call and the reference stays valid afterwards.
const std::vector<std::string>& scriptKeywords() {
    static const std::vector<std::string> kw{
        "messagemode", "winx",    "winy",     "font_w",  "font_b",  "clearplace", "bg",       "eg",
        "ch",          "balloon", "midi",     "fadein",  "fadeout", "atk",        "dmg",      "goto",
        "place",       "actorx",  "actor_r",  "actor_l", "actor_graphic=", "getitem", "lostitem", "story=",
        "flag",        "showstage", "demo",   "endcl",   "endmes",  "gameover",   "kg0",      "slct",
        "if_story",    "if_flag", "if_item=", "page_",   "/com",    "//"};
    return kw;
}

LineInfo analyseLine(const std::string& original) {
    LineInfo info;
    std::string line = original;
    if (line.empty()) return info;
    if (startsWith(line, "//")) return info.kind = LineKind::Comment, info;
    if (startsWith(line, "/com")) return info.kind = LineKind::Header, info;
    if (startsWith(line, "page_")) return pageLine(line, info), info;
    // An exact match, so "endcl" and "endmes" are not taken for an "end" line.
    if (line == "end") return info.kind = LineKind::End, info;

    // Cut before the jump and choice tests, so that a line with "messagemode" in front of "slct"
    // is still a choice.
    if (const size_t p = line.find("messagemode"); p != std::string::npos) {
        info.messagemode = true;
        line.erase(p, 11);
    }
    if (startsWith(line, "if_story") || startsWith(line, "if_flag") || startsWith(line, "if_item="))
        return jumpLine(line, info), info;
    if (startsWith(line, "slct")) return choiceLine(line, info), info;

    info.kind = LineKind::Text;
    // Stops at the first pass that restarts nothing, and after 64 passes at the latest.
    for (int guard = 0; guard < 64 && commandPass(line, info); ++guard) {
    }
    // The kind is already settled as text here: "winx10.slctA/5.B" starts with "slct" once winx is
    // cut, yet it is not parsed as a choice.
    if (startsWith(line, "//") || startsWith(line, "if_") || startsWith(line, "slct"))
        info.errors.push_back("a directive appears only after the commands are cut");

    if (const size_t p = line.find("demo"); p != std::string::npos) {
        const size_t d = line.find('.', p);
        if (d == std::string::npos) {
            info.errors.push_back("\"demo\" marker without \".\"");
            line.erase(p, 4);
        } else {
            // Keeps the keyword with its argument: "demo2." is stored as "demo2".
            info.demo = line.substr(p, d - p);
            line.erase(p, d + 1 - p);
        }
    }
    // Counts only at the start of what is left, which is why the demo marker is cut first. The
    // rest of the line is dropped, so markers behind it are not seen.
    if (startsWith(line, "endcl")) {
        info.endcl = true;
        line.clear();
    }
    if (const size_t p = line.find("endmes"); p != std::string::npos) {
        info.endmes = true;
        line.erase(p, 6);
    }
    if (const size_t p = line.find("gameover"); p != std::string::npos) {
        info.gameover = true;
        line.erase(p, 8);
    }
    // Each "kg0" ends a display line: "Akg0Bkg0" gives "A", "B" and an empty piece, which is
    // dropped below. Empty pieces in front of text stay, so "kg0A" keeps its blank first line.
    for (int i = 0; i < 8; ++i) {
        const size_t p = line.find("kg0");
        info.text.push_back(line.substr(0, p));
        if (p == std::string::npos) {
            line.clear();
            break;
        }
        line = line.substr(p + 3);
    }
    // Something is left only when all eight rounds found a "kg0" and more text follows the last
    // one.
    if (!line.empty()) info.errors.push_back("text after an 8th \"kg0\"");
    while (!info.text.empty() && info.text.back().empty()) info.text.pop_back();
    return info;
}

}  // namespace qmdata
