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

// The bytes of a save file holding these values.
std::string format(const Values& values);

// Reads the values from the bytes of a save file. Lines end at CR LF, a lone CR or a
// lone LF; lines after the 103rd are ignored. Throws tk::Error naming `what` and the
// first bad line when there are fewer lines or a line is not a 32-bit decimal integer.
Values parse(std::string_view bytes, const std::string& what);

// Reads the start of a file, enough for every line a save file needs. Throws tk::Error
// when the file cannot be read.
std::string readHead(const std::string& path);

// Writes the bytes to a temporary file beside `path`, flushes it to the disk and renames
// it over `path`, so that `path` always holds either the old or the new contents.
// Throws tk::Error when the file cannot be written; the old file is then untouched.
void writeReplacing(const std::string& path, std::string_view bytes);

// Where the save file is read from, or written to (its folder created first).
std::string path(gamefiles::Use use = gamefiles::Use::Read);

// A save file exists where the game reads it.
bool exists();

}  // namespace qm::savefile
