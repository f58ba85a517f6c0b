// SPDX-License-Identifier: MIT
// Where the interpreter can go in a script: from every place where a run can
// start (line 1 of a demo script, the line after each header and page line of
// an object script) through jumps, choices and "goto", every path must come
// to an end (a caption line, "endcl", "endmes", a "demo" marker, "gameover")
// before it reaches an "end" line, another section or the end of the script.
#pragma once

#include <string>
#include <vector>

#include "tests/data/ScriptFile.h"
#include "tests/data/ScriptLine.h"

namespace qmdata {

struct AnalysedScript {
    Script script;
    std::vector<LineInfo> info;  // info[n - 1] for line n
    bool isDemo = false;
};

AnalysedScript analyseScript(const std::string& name);

// The line numbers where a run of the script can start.
std::vector<int> startLines(const AnalysedScript& s);

// Faults on the paths from every start line, one text per fault.
std::vector<std::string> flowFaults(const AnalysedScript& s);

// The sections of an object script: for "/com1".."/com4", the line of the header
// (0 when missing), in file order.
std::vector<int> sectionHeaders(const AnalysedScript& s);

}  // namespace qmdata
