// SPDX-License-Identifier: MIT
// Runs a program in a child process and keeps what it prints.
#pragma once

#include <string>
#include <vector>

struct TChildResult {
    bool Ok = false;     // ran and exited with status 0
    std::string Output;  // its standard output; its errors go to ours
};

TChildResult RunChild(const std::vector<std::string>& Argv);
