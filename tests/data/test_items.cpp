// SPDX-License-Identifier: MIT
// The built-in item table as the game reads it (the embedded copy of data/items.txt,
// decoded and parsed by the game's own code): no line the game would refuse, and for
// every item a script gives, a name and a description that fit where the game shows them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/menu/ItemTable.h"
#include "tests/data/DataSet.h"
#include "tests/data/ScriptFlow.h"
#include "toolkit/Resources.h"
#include "toolkit/Text.h"
#include "toolkit/font/Fonts.h"

using namespace qmdata;

namespace {

// The item list: "　k." and the name in a label 160 wide (PGothic 13), k = 1..8 on a page.
constexpr int kListLabelWidth = 160;
// The use message in the message window (595 wide, PGothic 13): "<name>を使う。", an empty
// line, then "　<name>…<description>".
constexpr int kMeswinWidth = 595;

std::vector<std::u16string> builtInLines() {
    const auto bytes = tk::findResource("TEXT", "items");
    if (!bytes) throw std::runtime_error("the built-in data holds no item table");
    return tk::splitLines(tk::decodeText(*bytes, "items"));
}

int width(const std::u16string& text) { return tk::font::lineWidth(tk::FontFace::PGothic, 13, text); }

TEST(BuiltInItemTable, HoldsNoLineTheGameRefuses) {
    std::vector<std::string> faults;
    qm::ItemTable::parse(builtInLines(), [&faults](int lineNo, const std::string& fault) {
        faults.push_back("items line " + std::to_string(lineNo) + ": " + fault);
    });
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST(BuiltInItemTable, NamesAndDescribesEveryItemAScriptGives) {
    const qm::ItemTable table = qm::ItemTable::parse(builtInLines(), [](int, const std::string&) {});
    int given = 0;
    for (const auto& name : scriptNames()) {
        const AnalysedScript s = analyseScript(name);
        for (size_t i = 0; i < s.info.size(); ++i) {
            for (int n : s.info[i].itemsGot) {
                ++given;
                SCOPED_TRACE(name + " line " + std::to_string(i + 1) + " gives item " + std::to_string(n));
                const qm::ItemTable::Entry* e = table.find(n);
                ASSERT_NE(e, nullptr) << "the table has no line for it";
                EXPECT_FALSE(e->name.empty());
                EXPECT_FALSE(e->text.empty()) << "no description";
                for (char16_t k = u'1'; k <= u'8'; ++k)
                    EXPECT_LE(width(std::u16string(u"　") + k + u"." + e->name), kListLabelWidth) << "list entry " << char(k);
                EXPECT_LE(width(e->name + u"を使う。"), kMeswinWidth);
                EXPECT_LE(width(u"　" + e->name + u"…" + e->text), kMeswinWidth) << "use message";
            }
        }
    }
    EXPECT_GT(given, 0) << "the scripts give items; reading them found none";
}

}  // namespace
