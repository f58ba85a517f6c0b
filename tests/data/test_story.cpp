// SPDX-License-Identifier: MIT
// Checks across the built-in scripts: the set of scripts, the shape of the
// first demo script, the chain of demo scripts to the end, and the items and
// flags that one script sets and another tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "tests/data/DataSet.h"
#include "tests/data/ScriptFlow.h"

using namespace qmdata;

namespace {

std::vector<AnalysedScript> all() {
    std::vector<AnalysedScript> v;
    for (const auto& n : scriptNames()) v.push_back(analyseScript(n));
    return v;
}

TEST(BuiltInScripts, ExactlyTheListedScriptsExist) {
    auto listed = scriptNames();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(scriptFilesPresent(), listed);
}

TEST(BuiltInScripts, EveryObjectAndPersonOfThePlaceTableHasAScript) {
    const auto names = scriptNames();
    for (const auto& n : placeTableScripts())
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
}

TEST(BuiltInScripts, FirstDemoScriptHasItsFixedShape) {
    const Script s = loadScript("demo1");
    ASSERT_GE(s.lines.size(), 3u);
    EXPECT_EQ(s.lines[0].rfind("//", 0), 0u) << "line 1 is a comment";
    const LineInfo second = analyseLine(s.lines[1]);
    EXPECT_NE(std::find(second.pictures.begin(), second.pictures.end(), "bg100"), second.pictures.end());
    EXPECT_NE(s.lines[1].find("winx146."), std::string::npos) << "the message window opens at 146, 160";
    EXPECT_NE(s.lines[1].find("winy160."), std::string::npos);
    EXPECT_FALSE(second.text.empty()) << "line 2 shows the first text";
    EXPECT_EQ(s.lines.back(), "midi01place1.actorx50.actor_ractor_graphic=actor1.winx18.winy390.endcl");
}

// The pipe's script keeps the look answer where the first page and the page of
// "the man has left" sit: line 2, and line 6 after the page line at line 5.
TEST(BuiltInScripts, PipeScriptKeepsItsLookPagesInPlace) {
    const Script s = loadScript("obj1_1");
    ASSERT_GE(s.lines.size(), 6u);
    EXPECT_EQ(s.lines[0], "/com1");
    EXPECT_EQ(s.lines[4], "page_flag2=5");
    EXPECT_NE(analyseLine(s.lines[1]).balloons, std::vector<std::string>{});
    EXPECT_EQ(analyseLine(s.lines[1]).balloons.front(), "1");
    EXPECT_EQ(analyseLine(s.lines[5]).balloons, std::vector<std::string>{"1"});
}

// Every demo script is reached from demo1 through the "demo" markers of the
// scripts, each enters action mode or chains on, and the last ends the game.
TEST(BuiltInScripts, DemoScriptsChainFromTheFirstToTheEnd) {
    const auto scripts = all();
    std::map<std::string, std::set<std::string>> chainsFrom;
    std::set<std::string> endsGame, entersActionMode;
    for (const auto& s : scripts)
        for (const auto& li : s.info) {
            if (!li.demo.empty()) chainsFrom[s.script.name].insert(li.demo);
            if (li.gameover) endsGame.insert(s.script.name);
            if (li.endcl && !li.places.empty()) entersActionMode.insert(s.script.name);
        }
    // Object scripts belong to the place their name gives; a demo that enters
    // place p hands over to the object scripts of place p.
    std::set<std::string> reached{"demo1"};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& s : scripts) {
            if (!reached.count(s.script.name)) continue;
            std::set<std::string> next = chainsFrom[s.script.name];
            for (const auto& li : s.info)
                if (li.endcl)
                    for (int p : li.places)
                        for (const auto& o : scripts)
                            if (o.script.name.size() > 4 && o.script.name[3] - '0' == p &&
                                o.script.name.rfind("demo", 0) != 0)
                                next.insert(o.script.name);
            for (const auto& n : next) grew |= reached.insert(n).second;
        }
    }
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(reached.count("demo" + std::to_string(i))) << "demo" << i;
    EXPECT_EQ(endsGame, std::set<std::string>{"demo8"});  // the credits, after demo7's "おわり"
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(entersActionMode.count("demo" + std::to_string(i)) ||
                    chainsFrom.count("demo" + std::to_string(i)))
            << "demo" << i << " neither enters a place nor chains on";
}

TEST(BuiltInScripts, ItemsTakenOrTestedAreGivenSomewhere) {
    std::set<int> given;
    std::vector<std::pair<std::string, int>> used;
    for (const auto& s : all())
        for (size_t i = 0; i < s.info.size(); ++i) {
            const LineInfo& li = s.info[i];
            given.insert(li.itemsGot.begin(), li.itemsGot.end());
            for (int n : li.itemsLost) used.emplace_back(s.script.name + " line " + std::to_string(i + 1), n);
            if (li.condition == "item") used.emplace_back(s.script.name + " line " + std::to_string(i + 1), li.conditionItem);
        }
    for (const auto& [at, n] : used) EXPECT_TRUE(given.count(n)) << at << ": item " << n << " is never given";
}

TEST(BuiltInScripts, FlagsTestedAreSetSomewhere) {
    std::set<int> set;
    std::vector<std::pair<std::string, int>> tested;
    for (const auto& s : all())
        for (size_t i = 0; i < s.info.size(); ++i) {
            const LineInfo& li = s.info[i];
            set.insert(li.flagsSet.begin(), li.flagsSet.end());
            if (li.condition == "flag") tested.emplace_back(s.script.name + " line " + std::to_string(i + 1), li.conditionFlag);
        }
    for (int placeFlag : {2, 6, 10, 28, 31}) tested.emplace_back("the place table", placeFlag);
    for (const auto& [at, k] : tested) EXPECT_TRUE(set.count(k)) << at << ": flag " << k << " is never set";
}

// The story is told with what the interpreter offers.
TEST(BuiltInScripts, StoryUsesTheInterpretersMeans) {
    std::set<std::string> music, balloons, conditions;
    size_t widestChoice = 0;
    bool atk = false, dmg = false, got = false, lost = false, storySet = false, conversation = false;
    for (const auto& s : all())
        for (size_t i = 0; i < s.info.size(); ++i) {
            const LineInfo& li = s.info[i];
            music.insert(li.music.begin(), li.music.end());
            balloons.insert(li.balloons.begin(), li.balloons.end());
            if (li.kind == LineKind::Choice) widestChoice = std::max(widestChoice, li.captions.size());
            if (!li.condition.empty())
                conditions.insert((li.kind == LineKind::Page ? "page_" : "if_") + li.condition);
            atk |= li.atk;
            dmg |= li.dmg;
            got |= !li.itemsGot.empty();
            lost |= !li.itemsLost.empty();
            storySet |= li.storySet;
            conversation |= li.messagemode && !s.isDemo;
        }
    EXPECT_EQ(music, (std::set<std::string>{"00", "01", "02", "03", "04"}));
    EXPECT_EQ(balloons, (std::set<std::string>{"1", "2", "3"}));
    EXPECT_GE(widestChoice, 5u);
    EXPECT_EQ(conditions, (std::set<std::string>{"page_story", "page_flag", "page_item", "if_story", "if_flag",
                                                 "if_item"}));
    EXPECT_TRUE(atk && dmg && got && lost && storySet && conversation);
}

}  // namespace
