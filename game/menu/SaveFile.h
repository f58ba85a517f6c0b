// SPDX-License-Identifier: MIT
#pragma once
// The save file: 103 lines of decimal integers (story, place, 50 flags, 50 item slots,
// the item in hand), each line ended by CR LF.
#include <array>
#include <string>
#include <string_view>

#include "game/form/GameFiles.h"

namespace qm::savefile {

// The save file's name under the game's folders; path() says where it is.
inline constexpr const char* kPath = "files/save.dat";
inline constexpr int kLines = 103;
using Values = std::array<int, kLines>;
// The ranges a saved game is checked against.
inline constexpr int kLastPlace = 6;
inline constexpr int kLastItem = 9998;

// The bytes of a save file holding these values.
std::string format(const Values& values);

// Reads the values from the bytes of a save file. Lines end at CR LF, a lone CR or a
// lone LF; lines after the 103rd are ignored. Throws tk::Error naming `what` and the
// first bad line when there are fewer lines, a line is not a 32-bit decimal integer, or a
// value lies outside the game's range (a place 0 to 6, item numbers 0 to 9998 in the
// slots, and an item in hand that the inventory holds, or 0).
Values parse(std::string_view bytes, const std::string& what);

// The values of the save file at `path`, read through the one file reader (at most
// fileio::limit::kSave bytes, a regular file); throws tk::Error or fileio::Error naming it.
Values load(const std::string& path);

// Writes the values to `path` through the one file writer: it holds the old save or the
// new one, never a part. Throws fileio::Error naming the cause.
void store(const std::string& path, const Values& values);

// Where the save file is read from, or written to (its folder created first).
std::string path(gamefiles::Use use = gamefiles::Use::Read);

// A save file exists where the game reads it.
bool exists();

}  // namespace qm::savefile
