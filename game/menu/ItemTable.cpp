// SPDX-License-Identifier: MIT
#include "game/menu/ItemTable.h"

#include <algorithm>
#include <exception>

#include "game/form/Convert.h"
#include "game/scenario/ScriptSource.h"
#include "toolkit/Application.h"
#include "toolkit/Error.h"

namespace qm {

namespace {

// Turns the lines of the item script into a map from item number to name and description.
// loadItemTable fetches the lines and hands them to parse, which splits each at its tabs, checks
// the fields and stores what passes; find then looks numbers up in the result. A faulty line goes
// to the report callback and parsing moves on, while a failure to load the script leaves the table
// empty.
constexpr const char16_t* kTableName = u"items";
// No place in the game shows more of a name or a description than this; the rest is
// dropped as the table is read, before anything measures or lays it out.
constexpr std::size_t kMostNameUnits = 256;
constexpr std::size_t kMostTextUnits = 1024;

// Empty fields are kept: "5", tab, "Lamp", tab gives three fields, the last one empty. An item
// without a description therefore still needs its second tab.
std::vector<std::u16string> splitFields(const std::u16string& line) {
    std::vector<std::u16string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find(u'\t', start);
        fields.push_back(line.substr(start, tab == std::u16string::npos ? std::u16string::npos : tab - start));
        if (tab == std::u16string::npos) return fields;
        start = tab + 1;
    }
}

}  // namespace

ItemTable ItemTable::parse(const std::vector<std::u16string>& lines, const Report& report) {
    ItemTable table;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u16string& line = lines[i];
        // Taken from the index before anything is skipped, so blank and comment lines count too.
        const int lineNo = static_cast<int>(i + 1);
        if (line.empty() || line.rfind(u"//", 0) == 0) continue;
        std::vector<std::u16string> fields = splitFields(line);
        if (fields.size() != 3) {
            report(lineNo, "an item line holds a number, a name and a description separated by two tabs; this one has " +
                               std::to_string(fields.size()) + " fields");
            continue;
        }
        int itemno = 0;
        try {
            itemno = strtoint(fields[0]);
        } catch (const tk::Error& e) {
            report(lineNo, e.what());
            continue;
        }
        if (itemno < 1) {
            report(lineNo, "item number " + std::to_string(itemno) + " is not a positive number");
            continue;
        }
        if (fields[1].empty()) {
            report(lineNo, "item " + std::to_string(itemno) + " has no name");
            continue;
        }
        // Unlike the faults above, this one does not drop the line: the shortened entry goes on to
        // be stored.
        if (fields[1].size() > kMostNameUnits || fields[2].size() > kMostTextUnits) {
            report(lineNo, "item " + std::to_string(itemno) +
                               ": the name or description is longer than the game can show; it is cut");
            fields[1].resize(std::min(fields[1].size(), kMostNameUnits));
            fields[2].resize(std::min(fields[2].size(), kMostTextUnits));
        }
        // try_emplace leaves an existing entry untouched. A line rejected earlier never claimed
        // its number, so a later line may still use it.
        if (!table.entries_.try_emplace(itemno, Entry{fields[1], fields[2]}).second)
            report(lineNo, "item " + std::to_string(itemno) + " is listed twice; the first line is kept");
    }
    return table;
}

// The pointer refers into the map, so it must not outlive the table.
const ItemTable::Entry* ItemTable::find(int itemno) const {
    const auto it = entries_.find(itemno);
    return it == entries_.end() ? nullptr : &it->second;
}

ItemTable loadItemTable() {
    auto& app = tk::Application::instance();
    try {
        return ItemTable::parse(scenario::loadScript(kTableName, qm::fileio::limit::kTable), [&app](int lineNo, const std::string& fault) {
            app.showError("items, line " + std::to_string(lineNo) + ": " + fault);
        });
    } catch (const std::exception& e) {
        app.showError(std::string("items: ") + e.what());
        return {};
    }
}

}  // namespace qm
