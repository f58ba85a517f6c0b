// SPDX-License-Identifier: MIT
// Faulty script lines: every one gives a clear error or a harmless result, never a
// crash or a hang, and the interpreter is ready for the next click afterwards.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/game/ScenarioFixture.h"

namespace qmtest {
namespace {

// Line 1 makes action mode possible, so that end markers have somewhere to go.
const std::string kOpening = "place1.actorx50.actor_ractor_graphic=actor1.前";

class BadLines : public ScenarioFixture {
protected:
    // Runs `line` as line 2 of a fresh game and a few steps after it.
    void runLine(const std::string& line) {
        SCOPED_TRACE("line: " + line);
        clearErrors();
        writeScript("demo1", {kOpening, line, "後", "後二"});
        auto f = std::make_unique<TForm1>();
        app().setMainForm(f.get());
        click(330, 200);
        EXPECT_EQ(f->printchu, 0);
        for (const std::string& e : errors())
            EXPECT_TRUE(e.find("line") != std::string::npos || e.find("script") != std::string::npos) << e;
        // The game goes on: later steps, or a pick when a choice is up.
        for (int i = 0; i < 3 && !f->closed(); ++i) {
            if (f->nowcommand == u"sentaku" && f->labelNamed("Select1").visible())
                clickOn(f->labelNamed("Select1"));
            else
                click(330, 200);
            EXPECT_EQ(f->printchu, 0);
        }
        tick(3);
        app().setMainForm(nullptr);
        f.reset();
        app().pump();
    }
};

// Lines that are plainly faulty: exactly one error naming the line, and the next click
// reads the line after it.
TEST_F(BadLines, FaultyLineShowsOneErrorAndTheNextClickGoesOn) {
    const char* faulty[] = {
        "winxあ",          "winx.あ",          "winyabc.あ",        "winx99999999999.あ", "goto.",
        "gotox3.",         "place-.",          "actorx+.",          "getitem.",           "lostitem1e3.",
        "story=",          "flag5=x.",         "flag5=-1.",         "flag5.",             "flagx=1.",
        "flag5=1",         "if_story=1",       "if_story=x/3",      "if_story=1/x",       "if_flag3=0",
        "if_flagx=0/3",    "if_flag3=0/",      "if_item=/3",        "if_item=1/3x",       "slctA/x.B",
        "slctA/3B",        "slctA.x/3.B",      "bg999",             "bg1",                "egabc",
        "ch00",            "balloon",          "midi99",             "midi0",
        "winx2147483648.", "story=-2147483649.", "actor_graphic=.showstage",
    };
    for (const char* line : faulty) {
        SCOPED_TRACE(line);
        clearErrors();
        writeScript("demo1", {kOpening, line, "後"});
        auto f = std::make_unique<TForm1>();
        app().setMainForm(f.get());
        click(330, 200);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find("demo1, line 2: "), std::string::npos) << errors()[0];
        EXPECT_EQ(f->printchu, 0);
        EXPECT_EQ(f->mesno, 2);
        click(330, 200);
        EXPECT_EQ(tk::toUtf8(f->Meswin->caption()).substr(0, 3), "後");
        app().setMainForm(nullptr);
        f.reset();
        app().pump();
    }
}

// Valid pieces of every keyword, then taken apart at random.
const std::vector<std::string> kPieces = {
    "messagemode", "winx100.", "winy50.",  "font_w",     "font_b",    "clearplace", "bg100",
    "eg000",       "ch000",    "ch001",    "balloon1",   "balloon0",  "midi00",     "fadein",
    "fadeout",     "atk",      "dmg",      "goto3.",     "place2.",   "actorx100.", "actor_r",
    "actor_l",     "actor_graphic=actor1.", "getitem5.", "lostitem5.", "story=2.",  "flag3=1.",
    "flag3+1.",    "flag3-1.", "showstage", "if_story=1/3", "if_story>0/4", "if_flag3=0/3", "if_flag3<1/4",
    "if_item=0/4", "slctA/3.B/4.C", "//comment", "kg0", "endmes", "endcl", "demo2.", "「", "gameover",
    "テキスト",
};

const std::vector<std::string> kNumbers = {"",  "x", "99999999999", "-2147483649", "2147483647", "-2147483648",
                                           "+7", "0", "-1",          "1e3",         " 5",         "５"};

std::string mutate(std::mt19937& rng) {
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    std::string line;
    const std::size_t parts = 1 + pick(3);
    for (std::size_t i = 0; i < parts; ++i) line += kPieces[pick(kPieces.size())];
    switch (pick(6)) {
        case 0:  // truncated
            line.resize(pick(line.size() + 1));
            break;
        case 1: {  // a number replaced
            const std::size_t p = line.find_first_of("0123456789");
            if (p != std::string::npos) {
                const std::size_t e = line.find_first_not_of("0123456789", p);
                line.replace(p, (e == std::string::npos ? line.size() : e) - p, kNumbers[pick(kNumbers.size())]);
            }
            break;
        }
        case 2:  // no "/" or no "."
            std::erase(line, pick(2) ? '/' : '.');
            break;
        case 3: {  // stray characters
            const char stray[] = "./=<>+-0123456789abcdegklmort_ ";
            for (std::size_t n = pick(4) + 1; n > 0; --n) {
                std::size_t at = pick(line.size() + 1);
                while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) ++at;
                line.insert(at, 1, stray[pick(sizeof stray - 1)]);
            }
            break;
        }
        case 4:  // a keyword cut off at its end
            line += kPieces[pick(kPieces.size())].substr(0, 3);
            break;
        default:
            break;
    }
    // Keep whole UTF-8 characters: a cut may have split one.
    while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80) line.pop_back();
    if (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0xC0) line.pop_back();
    return line;
}

TEST_F(BadLines, RandomAndMutatedLinesNeverCrashOrHang) {
    std::mt19937 rng(20261216);
    for (int i = 0; i < 300; ++i) runLine(mutate(rng));
}

}  // namespace
}  // namespace qmtest
