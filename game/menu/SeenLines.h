// SPDX-License-Identifier: MIT
#pragma once
// The story lines the player has seen, per script and line, kept across sessions and new
// games in a small file beside the settings: one row a script, its name, a tab and the
// numbers of its seen lines as ranges ("demo1\t1-12,15,18-20"), rows ending at LF.
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace qm::seenlines {

// Found through gamefiles::gamefile, like the settings; read and written whole through
// fileio (at most fileio::limit::kSeenLines bytes; written to a new file renamed over the
// old one, so that it is never half-written).
inline constexpr const char* kPath = "files/seen.txt";
// Line numbers past this are not kept (no script of the game comes near it).
inline constexpr int kMaxLine = 1000000;

// (script name, line number from 1); the script name as the game keys it (see key()).
using Set = std::set<std::pair<std::u16string, int>>;

// The name a script is kept under: its name with the letters A-Z made small, since
// scripts are found without regard to case.
std::u16string key(std::u16string_view script);

// The bytes of the file holding `seen`, scripts in order of name.
std::string format(const Set& seen);

// Reads the bytes of the file (rows end at LF or CR LF; empty rows are skipped). Throws
// tk::Error naming the first bad row: no tab or an empty name, a range that is not "n"
// or "n-m" with 1 <= n <= m <= kMaxLine, a script given twice.
Set parse(std::string_view bytes);

}  // namespace qm::seenlines
