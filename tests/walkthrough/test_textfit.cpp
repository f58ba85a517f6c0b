// SPDX-License-Identifier: MIT
// Every text line of the built-in scripts, measured with the game's own font metrics
// where the game shows it:
// - in the message window (595 x 69 at PGothic 13, moved by "winx" / "winy" and cut off
//   by the window's edges), as display lines split at "kg0" with the two-space indent
//   after a "「";
// - as an action caption (the first display line between two ideographic spaces, Tahoma
//   13, from Left 112) when it is the first line an action command prints, and in the
//   older rows of the rack (Tahoma 11 at Lefts 96, 79, 62);
// - as the entries of a choice (PGothic 13 in a label 240 wide, "　k." before the
//   caption; the choice layout places five labels).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/data/DataSet.h"
#include "tests/data/ScriptFlow.h"
#include "toolkit/Text.h"
#include "toolkit/font/Fonts.h"

using namespace qmdata;

namespace {

constexpr int kWindowWidth = 660;
constexpr int kWindowHeight = 440;
constexpr int kMeswinWidth = 595;
constexpr int kMeswinHeight = 69;
constexpr int kCaptionLeft = 112;
constexpr int kRackLefts[] = {96, 79, 62};
constexpr int kChoiceWidth = 240;
constexpr size_t kChoiceLabels = 5;

struct WinPos {
    int x, y;
};

// Where the message window stands when a script starts: the window's design position for
// the opening, and where every demo script leaves it on entering action mode (18, 390)
// for the rest.
WinPos startPosition(const std::string& name) { return name == "demo1" ? WinPos{24, 80} : WinPos{18, 390}; }

// The numbers of every "winx" / "winy" on a line; the last one wins.
void applyWindowMoves(const std::string& line, WinPos& pos) {
    for (const char* kw : {"winx", "winy"}) {
        for (size_t p = line.find(kw); p != std::string::npos; p = line.find(kw, p + 4)) {
            size_t q = p + 4;
            int v = 0;
            bool any = false;
            while (q < line.size() && line[q] >= '0' && line[q] <= '9') v = v * 10 + (line[q++] - '0'), any = true;
            if (any) (kw[3] == 'x' ? pos.x : pos.y) = v;
        }
    }
}

// The lines an action command shows as a caption: the first line each start line of an
// object script reaches through comments and jumps without a "messagemode" on the way.
std::set<int> captionLines(const AnalysedScript& s) {
    std::set<int> captions;
    if (s.isDemo) return captions;
    const int count = static_cast<int>(s.info.size());
    for (int start : startLines(s)) {
        std::vector<int> todo{start};
        std::set<int> seen;
        while (!todo.empty()) {
            const int n = todo.back();
            todo.pop_back();
            if (n < 1 || n > count || !seen.insert(n).second) continue;
            const LineInfo& li = s.info[static_cast<size_t>(n - 1)];
            if (li.messagemode || li.kind == LineKind::Choice) continue;
            if (li.kind == LineKind::Comment) {
                todo.push_back(n + 1);
            } else if (li.kind == LineKind::Jump) {
                todo.push_back(n + 1);
                for (int t : li.targets) todo.push_back(t);
            } else {
                captions.insert(n);
            }
        }
    }
    return captions;
}

// The display lines as the interpreter builds them: the indent of two spaces on every line
// after one that holds "「", empty lines included, down to the last line with text.
std::vector<std::u16string> displayLines(const LineInfo& li) {
    std::vector<std::u16string> out;
    bool indent = false;
    for (const auto& t : li.text) {
        std::u16string d = tk::fromUtf8(t);
        if (indent) d = u"  " + d;
        if (d.find(u'「') != std::u16string::npos) indent = true;
        out.push_back(d);
    }
    return out;
}

class ScriptText : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptText, FitsWhereTheGameShowsIt) {
    const AnalysedScript s = analyseScript(GetParam());
    const std::set<int> captions = captionLines(s);
    const int lineHeight = tk::font::lineHeight(tk::FontFace::PGothic, 13);
    WinPos pos = startPosition(s.script.name);

    for (size_t i = 0; i < s.info.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const LineInfo& li = s.info[i];
        applyWindowMoves(s.script.lines[i], pos);
        const std::string where = s.script.name + " line " + std::to_string(n) + ": " + s.script.lines[i];
        if (li.kind == LineKind::Choice) {
            EXPECT_LE(li.captions.size(), kChoiceLabels) << where << "\n  only five choice labels are laid out";
            for (size_t k = 0; k < li.captions.size(); ++k) {
                const std::u16string entry = u"　" + tk::fromUtf8(std::to_string(k + 1) + ".") + tk::fromUtf8(li.captions[k]);
                const int w = tk::font::lineWidth(tk::FontFace::PGothic, 13, entry);
                EXPECT_LE(w, kChoiceWidth) << where << "\n  choice " << k + 1 << " is " << w << " px wide";
            }
        }
        if (li.kind != LineKind::Text || li.text.empty()) continue;

        if (captions.count(n)) {
            const std::u16string text = u"　" + tk::fromUtf8(li.text.front()) + u"　";
            const int w = tk::font::lineWidth(tk::FontFace::Tahoma, 13, text);
            EXPECT_LE(kCaptionLeft + w, kWindowWidth)
                << where << "\n  caption " << w << " px wide from Left " << kCaptionLeft << " ends at "
                << kCaptionLeft + w;
            for (int left : kRackLefts) {
                const int w11 = tk::font::lineWidth(tk::FontFace::Tahoma, 11, text);
                EXPECT_LE(left + w11, kWindowWidth) << where << "\n  older caption " << w11 << " px from Left " << left;
            }
            continue;
        }

        const int width = std::min(pos.x + kMeswinWidth, kWindowWidth) - pos.x;
        const int height = std::min(pos.y + kMeswinHeight, kWindowHeight) - pos.y;
        const std::vector<std::u16string> lines = displayLines(li);
        for (size_t k = 0; k < lines.size(); ++k) {
            const int w = tk::font::lineWidth(tk::FontFace::PGothic, 13, lines[k]);
            EXPECT_LE(w, width) << where << "\n  display line " << k + 1 << " is " << w
                                << " px wide; the message window at " << pos.x << "," << pos.y << " shows " << width;
        }
        const int h = static_cast<int>(lines.size()) * lineHeight;
        EXPECT_LE(h, height) << where << "\n  " << lines.size() << " display lines are " << h
                             << " px high; the message window at " << pos.x << "," << pos.y << " shows " << height;
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, ScriptText, ::testing::ValuesIn(scriptNames()),
                         [](const auto& info) { return info.param; });

// The measuring itself: a wider text measures wider, and the fonts were found.
TEST(TextMetrics, GameFontsAreFoundAndMeasure) {
    EXPECT_FALSE(tk::font::fontFile(tk::FontFace::PGothic).empty());
    EXPECT_GT(tk::font::lineHeight(tk::FontFace::PGothic, 13), 0);
    const int one = tk::font::lineWidth(tk::FontFace::PGothic, 13, u"あ");
    EXPECT_GT(one, 0);
    EXPECT_GT(tk::font::lineWidth(tk::FontFace::PGothic, 13, u"ああああ"), 3 * one);
    EXPECT_GT(tk::font::lineWidth(tk::FontFace::Tahoma, 13, u"　あ　"), 0);
}

}  // namespace
