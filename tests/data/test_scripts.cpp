// SPDX-License-Identifier: MIT
// Checks on each built-in script by itself: encoding, line structure, the
// names it asks for, and where its runs can go.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/data/DataSet.h"
#include "tests/data/ScriptFlow.h"

using namespace qmdata;

namespace {

// Runs line checks over the built-in scripts and reports a fault with the script name, the line
// number and the line itself. SetUp has the script named by the parameter analysed, and the tests
// walk s.info, whose entry i describes s.script.lines[i]. Indexes start at 0 while jump targets,
// section headers and messages count lines from 1, hence the i + 1 here. Three suites share the
// one fixture and differ in the list of scripts they are given.
std::string where(const AnalysedScript& s, size_t i) {
    return s.script.name + " line " + std::to_string(i + 1) + ": " + s.script.lines[i];
}

// With a start of 0, rfind can match only at the beginning, so this is a prefix test: demo1 gives
// 0 and returns false, obj1_1 gives npos and returns true.
bool isObjectScript(const std::string& name) { return name.rfind("demo", 0) != 0; }

class EachScript : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { s = analyseScript(GetParam()); }
    AnalysedScript s;
};

TEST_P(EachScript, IsCp932TextWithCrLfLineEnds) {
    std::string at;
    EXPECT_TRUE(convertsToCp932(s.script.raw, at)) << s.script.name << ": " << at;
    EXPECT_TRUE(s.script.crlf) << s.script.name << ": every line must end with CR LF";
    EXPECT_FALSE(s.script.lines.empty());
}

TEST_P(EachScript, CommandsAndDirectivesAreWellFormed) {
    for (size_t i = 0; i < s.info.size(); ++i)
        for (const auto& e : s.info[i].errors) ADD_FAILURE() << where(s, i) << "\n  " << e;
}

TEST_P(EachScript, JumpChoiceAndGotoTargetsAreLinesOfTheScript) {
    const int count = static_cast<int>(s.info.size());
    for (size_t i = 0; i < s.info.size(); ++i) {
        // A copy, so the goto target can join the list without changing s. A gotoTarget of 0 means
        // the line has none; adding it would fail the lower bound of 1.
        std::vector<int> targets = s.info[i].targets;
        if (s.info[i].gotoTarget) targets.push_back(s.info[i].gotoTarget);
        for (int t : targets) {
            EXPECT_GE(t, 1) << where(s, i);
            EXPECT_LE(t, count) << where(s, i);
        }
        if (s.info[i].kind == LineKind::Choice) {
            EXPECT_LE(s.info[i].captions.size(), 8u) << where(s, i);
        }
    }
}

TEST_P(EachScript, StoryTextHoldsNoScriptKeyword) {
    for (size_t i = 0; i < s.info.size(); ++i) {
        std::vector<std::string> texts = s.info[i].text;
        // Captions are held apart from the display text, so they have to be added for the keyword
        // search to cover them.
        texts.insert(texts.end(), s.info[i].captions.begin(), s.info[i].captions.end());
        for (const auto& t : texts)
            for (const auto& kw : scriptKeywords())
                EXPECT_EQ(t.find(kw), std::string::npos) << where(s, i) << "\n  text holds \"" << kw << "\": " << t;
    }
}

// Japanese text takes a full-width space after a full-width ！ or ？ inside a line; a
// half-width one looks like a gap of the wrong size.
TEST_P(EachScript, NoHalfWidthSpaceAfterAFullWidthMark) {
    for (size_t i = 0; i < s.script.lines.size(); ++i)
        for (const char* mark : {"\xEF\xBC\x81 ", "\xEF\xBC\x9F "})  // "！ ", "？ "
            EXPECT_EQ(s.script.lines[i].find(mark), std::string::npos) << where(s, i);
}

TEST_P(EachScript, EveryNameItAsksForExists) {
    const auto jpegs = jpegNames();
    const auto bitmaps = bitmapNames();
    const auto scripts = scriptNames();
    const auto music = musicNumbers();
    for (size_t i = 0; i < s.info.size(); ++i) {
        const LineInfo& li = s.info[i];
        for (const auto& p : li.pictures) {
            // The prefix picks the set: bg101 must be among the JPEG names, while ch001 must be
            // among the bitmaps.
            const bool known = p.rfind("bg", 0) == 0 ? jpegs.count(p) > 0 : bitmaps.count(p) > 0;
            EXPECT_TRUE(known) << where(s, i) << "\n  no built-in picture " << p;
        }
        for (const auto& b : li.balloons)
            EXPECT_TRUE(b == "0" || bitmaps.count("balloon" + b)) << where(s, i) << "\n  no balloon " << b;
        for (const auto& m : li.music) {
            EXPECT_TRUE(music.count(m)) << where(s, i) << "\n  no tune " << m;
            // Tune 00 must be in the music list like the others but needs no file; 01 needs
            // midi01.mid in the files directory.
            const bool fileThere =
                m == "00" || std::filesystem::exists(std::filesystem::path(QM_FILES_DIR) / ("midi" + m + ".mid"));
            EXPECT_TRUE(fileThere) << where(s, i) << "\n  no files/midi" << m << ".mid";
        }
        if (!li.demo.empty()) {
            EXPECT_NE(std::find(scripts.begin(), scripts.end(), li.demo), scripts.end())
                << where(s, i) << "\n  no script " << li.demo;
        }
        if (!li.actorGraphic.empty()) {
            // The script gives only the stem, so actor1 requires eight bitmaps, from actor1_l to
            // actor1_r3.
            for (const char* suffix : {"_l", "_r", "_l1", "_l2", "_l3", "_r1", "_r2", "_r3"})
                EXPECT_TRUE(bitmaps.count(li.actorGraphic + suffix)) << where(s, i);
        }
        for (int p : li.places) {
            EXPECT_GE(p, 1) << where(s, i);
            EXPECT_LE(p, 6) << where(s, i);
        }
    }
}

TEST_P(EachScript, EveryRunComesToAnEnd) {
    for (const auto& f : flowFaults(s)) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, EachScript, ::testing::ValuesIn(scriptNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

using EachObjectScript = EachScript;

// The suite name is an alias of the fixture, but GoogleTest registers tests under the name written
// in TEST_P, so these run for the list instantiated under that name and not for the full script
// list.
TEST_P(EachObjectScript, HasFourSectionsWithADefaultPage) {
    const auto headers = sectionHeaders(s);
    for (int k = 0; k < 4; ++k) {
        // Stops the test on a missing header, since the number serves as an index below.
        ASSERT_GT(headers[k], 0) << s.script.name << ": no /com" << k + 1;
        if (k > 0) {
            EXPECT_GT(headers[k], headers[k - 1]) << s.script.name << ": /com" << k + 1 << " out of order";
        }
        const LineInfo& first = s.info[headers[k]];  // the line after the header
        EXPECT_TRUE(first.kind == LineKind::Text || first.kind == LineKind::Jump)
            << s.script.name << ": /com" << k + 1 << " has no default page";
    }
    // Written as i + 1 < size so that info[i + 1] exists and an empty script does not wrap an
    // unsigned size below zero.
    for (size_t i = 0; i + 1 < s.info.size(); ++i)
        if (s.info[i].kind == LineKind::Page) {
            EXPECT_GT(static_cast<int>(i) + 1, headers[0]) << where(s, i) << "\n  page line before /com1";
            const LineKind next = s.info[i + 1].kind;
            EXPECT_TRUE(next == LineKind::Text || next == LineKind::Jump) << where(s, i) << "\n  empty page";
        }
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, EachObjectScript, ::testing::ValuesIn(placeTableScripts()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

using EachDemoScript = EachScript;

TEST_P(EachDemoScript, HasNoSectionsOrPages) {
    for (size_t i = 0; i < s.info.size(); ++i) {
        EXPECT_NE(s.info[i].kind, LineKind::Header) << where(s, i);
        EXPECT_NE(s.info[i].kind, LineKind::Page) << where(s, i);
    }
}

std::vector<std::string> demoNames() {
    std::vector<std::string> v;
    for (const auto& n : scriptNames())
        if (!isObjectScript(n)) v.push_back(n);
    return v;
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, EachDemoScript, ::testing::ValuesIn(demoNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
