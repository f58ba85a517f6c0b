// SPDX-License-Identifier: MIT
#pragma once
// One step of the message interpreter: the line being worked on and what the step
// remembers while it works through it.
#include <string>

class TForm1;

namespace scenario {

struct Step {
    enum class End { None, End, Chain };
    std::u16string line;
    int lineNo = 0;  // the line read last, for error messages
    End end = End::None;
    char16_t op = 0;  // operator of the last jump line or flag command
    int flagNo = 0;   // flag number of the last flag jump or flag command
    bool ranOut = false;  // the script ended without an end marker
};

// Directive lines (Directives.cpp); each works on step.line.
void messagemodeCommand(TForm1& f, Step& s);
void storyJump(TForm1& f, Step& s);
void flagJump(TForm1& f, Step& s);
void itemJump(TForm1& f, Step& s);
void choiceLine(TForm1& f, Step& s);

// The inline commands in their order (InlineCommands.cpp). Returns true when a command
// asks for the tests to start again on the shortened line.
bool inlineCommands(TForm1& f, Step& s);

// The end markers after the line has been worked through (EndMarkers.cpp).
void endMarkers(TForm1& f, Step& s);

// Shared by the jumps and the page lines.
bool compare(int field, char16_t op, int v);
// A flag number the game holds.
inline bool validFlag(int k) { return k >= 1 && k <= 50; }

}  // namespace scenario
