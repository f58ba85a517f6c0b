#pragma once
#include <string_view>

// Names that reach the file system from scripts (pictures, scripts, music numbers)
// must be plain names. Throws tk::Error naming `what` when the name holds "/", "\",
// ".." or a NUL character, so that nothing outside the data folders is ever opened.
void checkPlainName(std::u16string_view name, std::string_view what);
