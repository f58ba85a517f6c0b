// SPDX-License-Identifier: MIT
// A built-in script source as the data check reads it: UTF-8 text with CR LF
// line ends, split into its numbered lines.
#pragma once

#include <string>
#include <vector>

namespace qmdata {

struct Script {
    std::string name;
    std::string raw;                 // the file's bytes
    std::vector<std::string> lines;  // line n is lines[n - 1]
    bool crlf = true;                // every line ends with CR LF
};

// Reads data/scripts/<name>.txt; throws std::runtime_error when it is missing.
Script loadScript(const std::string& name);

// True when the whole UTF-8 text converts to CP932; otherwise false and
// `where` tells the byte offset of the first character that does not.
bool convertsToCp932(const std::string& utf8, std::string& where);

// The script names found in the source folder (file names without ".txt").
std::vector<std::string> scriptFilesPresent();

}  // namespace qmdata
