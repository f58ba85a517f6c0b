// SPDX-License-Identifier: MIT
#include "game/scenario/PageScan.h"

#include "game/form/Convert.h"
#include "game/scenario/Step.h"
#include "game/scenario/TextOps.h"
#include "toolkit/Error.h"

namespace scenario {
namespace {

bool isOp(char16_t c) { return c == u'=' || c == u'<' || c == u'>'; }

}  // namespace

PageScanResult scanPages(const std::vector<std::u16string>& lines, int c, int story, const std::array<int, 51>& flag,
                         int equipitem) {
    PageScanResult r;
    char16_t op = 0;  // carried from one page line to the next
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u16string& line = lines[i];
        const int n = static_cast<int>(i) + 1;
        try {
            if (startsWith(line, u"/com1")) {
                if (c == 1) r.start = n;
            } else if (startsWith(line, u"/com2")) {
                if (c == 2) r.start = n;
                if (c == 1) break;
            } else if (startsWith(line, u"/com3")) {
                if (c == 3) r.start = n;
                if (c == 1 || c == 2) break;
            } else if (startsWith(line, u"/com4")) {
                if (c == 4) r.start = n;
                if (c >= 1 && c <= 3) break;
            } else if (startsWith(line, u"page_story")) {
                if (line.size() > 10 && isOp(line[10])) op = line[10];
                const int v = strtoint(mid(line, 11, npos));
                if (compare(story, op, v)) r.start = n;
            } else if (startsWith(line, u"page_flag")) {
                std::u16string t = line;
                int k = 0;
                for (char16_t sign : {u'=', u'<', u'>'}) {
                    const std::size_t q = t.find(sign);
                    if (q == npos) continue;
                    op = sign;
                    k = strtoint(mid(t, 9, q));
                    t.erase(0, q + 1);
                }
                const int v = strtoint(t);
                if (validFlag(k) && compare(flag[static_cast<std::size_t>(k)], op, v)) r.start = n;
            } else if (startsWith(line, u"page_item=")) {
                const int v = strtoint(mid(line, 10, npos));
                if (equipitem == v) r.start = n;
                r.pageItemSeen = true;
            }
        } catch (const tk::Error& e) {
            throw tk::Error("line " + std::to_string(n) + ": " + e.what());
        }
    }
    return r;
}

}  // namespace scenario
