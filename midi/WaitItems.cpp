// SPDX-License-Identifier: MIT
#include "midi/WaitItems.h"

#include <stdexcept>

#include "midi/EventLong.h"

namespace {

// Turns hexadecimal text into byte patterns and stamps a long event with the pause and mode of a
// pattern its bytes begin with. Add fills the list through HexDigit, which gives -1 for a
// character that is no digit, and MatchWaits later compares the patterns in list order.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

TMidiWaitItem* TMidiWaitItems::Add(const std::string& Msg, TMidiEventMode Mode, int Wait)
{
    // Listed before parsing, so a pattern cut short by a bad pair stays in the list.
    FItems.push_back(std::make_unique<TMidiWaitItem>());
    TMidiWaitItem* item = FItems.back().get();
    // An odd last digit is ignored: "F04" yields the single byte 15 * 16 + 0 = 240.
    for (size_t i = 0; i + 1 < Msg.size(); i += 2) {
        const int hi = HexDigit(Msg[i]);
        const int lo = HexDigit(Msg[i + 1]);
        if (hi < 0 || lo < 0)
            return item;
        item->FMsgs.Add(hi * 16 + lo);
    }
    item->FWait = Wait;
    item->FMode = Mode;
    return item;
}

void TMidiWaitItems::Delete(int i)
{
    if (i < 0 || i >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
    FItems.erase(FItems.begin() + i);
}

TMidiWaitItem* TMidiWaitItems::Items(int i) const
{
    if (i < 0 || i >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
    return FItems[static_cast<size_t>(i)].get();
}

void TMidiWaitItems::MatchWaits(TMidiEventItemLong& Item) const
{
    const TListIntItems& bytes = Item.FList;
    for (const auto& pattern : FItems) {
        const TListIntItems& msgs = pattern->FMsgs;
        if (msgs.Count() > bytes.Count())
            continue;
        // A pattern without bytes matches any event. When nothing matches, the event keeps its own
        // pause and mode.
        bool match = true;
        for (int i = 0; i < msgs.Count() && match; ++i)
            match = msgs[i] == bytes[i];
        if (match) {
            Item.FWait = pattern->FWait;
            Item.FMode = pattern->FMode;
        }
    }
}
