// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <string>
#include <vector>

namespace scenario {

// Where an object script starts: the header of the section of the action used last,
// or the last page line after it whose condition holds.
struct PageScanResult {
    int start = 0;            // the line that won (0: none, start at line 1)
    bool pageItemSeen = false;
};

// Throws tk::Error naming the line when a page line's number is not a number.
// Flag numbers outside 1..50 make the condition false.
PageScanResult scanPages(const std::vector<std::u16string>& lines, int comSelect, int story,
                         const std::array<int, 51>& flag, int equipitem);

}  // namespace scenario
