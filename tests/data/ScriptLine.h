// SPDX-License-Identifier: MIT
// What one script line does, worked out in the order the message interpreter
// reads it: directive lines, then the inline commands (cut out of the line as
// they are found), then the end markers; what is left is the story text.
#pragma once

#include <string>
#include <vector>

namespace qmdata {

enum class LineKind { Empty, Comment, Header, Page, End, Jump, Choice, Text };

struct LineInfo {
    LineKind kind = LineKind::Empty;
    bool messagemode = false;

    // Jump lines: the target; choice lines: every target, the next line first.
    std::vector<int> targets;
    std::vector<std::string> captions;  // choice captions
    int gotoTarget = 0;

    // Names the line asks for.
    std::vector<std::string> pictures;  // "bg101", "ch001", "eg..." (ch000 / eg000 hide and are kept out)
    std::vector<std::string> balloons;  // "1", "2", "3", "0"
    std::vector<std::string> music;     // "01", "00", ...
    std::string actorGraphic;
    std::string demo;                   // script chained to by a "demo" marker

    // State the line changes or tests.
    std::vector<int> places, itemsGot, itemsLost, flagsSet;
    bool storySet = false;
    bool atk = false, dmg = false;
    std::string condition;              // "story", "flag", "item" for page and jump lines
    int conditionFlag = 0;              // the flag number tested
    int conditionItem = 0;              // the item number tested
    char conditionOp = 0;               // '=', '<' or '>'
    int conditionValue = 0;             // the value compared with

    // A story jump that every run takes: the story stage starts at 1 and the
    // scripts only ever set it to positive stages.
    bool alwaysTaken() const {
        return kind == LineKind::Jump && condition == "story" && conditionOp == '>' && conditionValue < 1;
    }

    bool endcl = false, endmes = false, gameover = false;

    std::vector<std::string> text;      // the display lines that remain
    std::vector<std::string> errors;    // malformed commands

    bool endsStep() const { return !demo.empty() || endcl || endmes || gameover; }
};

LineInfo analyseLine(const std::string& line);

// The keywords that story text must not contain.
const std::vector<std::string>& scriptKeywords();

}  // namespace qmdata
