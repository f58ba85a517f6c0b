// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>
#include <string_view>

// Names that reach the file system from scripts (pictures, scripts, music numbers)
// must be plain names. Throws tk::Error naming `what` when the name holds "/", "\",
// ".." or a NUL character, so that nothing outside the data folders is ever opened.
void checkPlainName(std::u16string_view name, std::string_view what);

// The regular file in `folder` whose name is `fileName` without regard to letter case
// (the exact name first, else the first match in name order), as the path found through
// the game's file lookup ("files/BG101.JPG" in the working folder); nothing
// when there is none. Override files are matched like the built-in names.
std::optional<std::string> findFileIgnoringCase(const std::string& folder, std::string_view fileName);
