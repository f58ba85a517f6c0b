#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

// The lines of the script `name`: "text/<name>.txt" when that file exists (read
// afresh every time), else the built-in script. CP932, or UTF-8 / UTF-16 with a
// byte-order mark. Throws tk::Error when there is neither or the bytes do not decode.
std::vector<std::u16string> loadScript(std::u16string_view name);

}  // namespace scenario
