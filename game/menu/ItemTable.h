// SPDX-License-Identifier: MIT
#pragma once
// The item table: the display name and description of each item number, read from
// the text resource "items" (text/items.txt when that file exists). One item a line:
// the number, the name and the description, separated by tabs.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qm {

class ItemTable {
public:
    struct Entry {
        std::u16string name;
        std::u16string text;
    };
    // Called for a faulty line with its 1-based number and what is wrong with it.
    using Report = std::function<void(int lineNo, const std::string& fault)>;

    // Builds the table from the lines of the file. Empty lines and "//" comment lines
    // are skipped silently; a faulty line (not three fields, a number that is not a
    // positive integer, an empty name, a number listed before) is reported and skipped.
    static ItemTable parse(const std::vector<std::u16string>& lines, const Report& report);

    // The entry of an item number, or nullptr when the table has none.
    const Entry* find(int itemno) const;

private:
    std::map<int, Entry> entries_;
};

// Loads the table of the game ("items"): faulty lines and a table that cannot be read
// are shown in the error box like a faulty script line; what was readable is kept.
ItemTable loadItemTable();

}  // namespace qm
