// SPDX-License-Identifier: MIT
#include "game/form/Names.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/form/GameFiles.h"
#include "toolkit/Error.h"
#include "toolkit/Text.h"

// Vets names before they become paths, and finds the file behind a name whatever its letter case.
// Callers run checkPlainName first, as ImagefromRS does, because findFileIgnoringCase makes no
// such check itself.
void checkPlainName(std::u16string_view name, std::string_view what) {
    if (name.find(u'/') == std::u16string_view::npos && name.find(u'\\') == std::u16string_view::npos &&
        name.find(u"..") == std::u16string_view::npos && name.find(u'\0') == std::u16string_view::npos)
        return;
    std::u16string shown(name);
    // A NUL could cut the message short where it is read as a C string.
    for (auto& c : shown)
        if (c == u'\0') c = u'?';
    throw tk::Error(std::string(what) + " \"" + tk::toUtf8(shown) + "\" is not a plain name: it may not hold \"/\", \"\\\" or \"..\"");
}

namespace {

// Folds A to Z only, whatever the locale; the bytes of other letters must match exactly.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

}  // namespace

std::optional<std::string> findFileIgnoringCase(const std::string& folder, std::string_view fileName) {
    std::error_code ec;
    const std::string exact = qm::gamefiles::gamefile(folder + "/" + std::string(fileName));
    if (std::filesystem::is_regular_file(exact, ec)) return exact;
    // Where the file would be: the working folder's, or an installed game's player folder.
    const std::filesystem::path where = std::filesystem::path(exact).parent_path();
    std::optional<std::string> found;
    // A folder that cannot be opened sets ec, so the loop is skipped and nothing is found.
    for (std::filesystem::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Directory order is unspecified, so the smallest name wins: of BG1.JPG and Bg1.jpg,
        // BG1.JPG is kept, as "G" sorts before "g".
        if (!sameIgnoringCase(name, fileName) || (found && name >= *found)) continue;
        std::error_code typeEc;
        if (std::filesystem::is_regular_file(it->path(), typeEc)) found = name;
    }
    if (!found) return std::nullopt;
    return (where / *found).string();
}
