// SPDX-License-Identifier: MIT
#include "game/scenario/ScriptSource.h"

#include "fileio/ReadWhole.h"
#include "game/form/Names.h"
#include "toolkit/Error.h"
#include "toolkit/Resources.h"
#include "toolkit/Text.h"

namespace scenario {

std::vector<std::u16string> loadScript(std::u16string_view name, std::uint64_t limit) {
    if (name.empty()) throw tk::Error("no script to load: a \"demo\" marker without its \".\" names none");
    checkPlainName(name, "script");
    const std::string utf8 = tk::toUtf8(name);
    if (const auto found = findFileIgnoringCase("text", utf8 + ".txt")) {
        const std::string& path = *found;
        const std::vector<std::uint8_t> bytes = qm::fileio::readWhole(path, limit);
        return tk::splitLines(tk::decodeText(bytes, path));
    }
    auto res = tk::findResource("TEXT", utf8);
    if (!res) throw tk::Error("script \"" + utf8 + "\" not found in text/ or in the built-in data");
    return tk::splitLines(tk::decodeText(*res, utf8));
}

}  // namespace scenario
