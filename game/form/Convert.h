// SPDX-License-Identifier: MIT
#pragma once
#include <string_view>

// Text to integer as the scripts and the save file write numbers: an optional sign
// and decimal digits, within the 32-bit range. Anything else throws tk::Error
// "'…' is not a valid integer value".
int strtoint(std::u16string_view text);
