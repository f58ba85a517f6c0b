// SPDX-License-Identifier: MIT
#include "midi/MidiLoopMarkers.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "midi/EventItems.h"
#include "midi/EventLong.h"
#include "midi/EventShort.h"

namespace {

// The first tick at which each mark appears, INT_MAX when it does not.
struct MarkTicks {
    int Start = INT_MAX;
    int End = INT_MAX;
};

std::string Folded(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    std::string out;
    for (size_t i = b; i < e; ++i)
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(s[i]))));
    return out;
}

// A start before its end, else nothing; a missing end is the song's end.
bool MakeLoop(const MarkTicks& m, int LastTick, const char* Source, TMidiLoopMarkers& Out)
{
    if (m.Start == INT_MAX && m.End == INT_MAX)
        return false;
    const int start = m.Start == INT_MAX ? 0 : m.Start;
    const int end = m.End == INT_MAX ? LastTick : m.End;
    if (start >= end)
        return false;
    Out.Found = true;
    Out.StartTick = start;
    Out.EndTick = end;
    Out.Source = Source;
    return true;
}

}  // namespace

TMidiLoopMarkers FindLoopMarkers(const TMidiEventExclusiveItems& Events, int LastTick)
{
    MarkTicks markers, cc116, cc111;
    // Ends count only after the first start; events come in track order, so
    // the starts are found first and the ends in a second pass.
    for (const TMidiEventItemStanderd* e : Events) {
        if (e->Mode() == emMarker) {
            if (Folded(static_cast<const TMidiEventItemMarker*>(e)->Text()) == "loopstart")
                markers.Start = std::min(markers.Start, e->Delta());
        } else if (e->Mode() == emCtrlChange) {
            const int ctrl = static_cast<const TMidiEventItemShort*>(e)->Tbl(1);
            if (ctrl == 116)
                cc116.Start = std::min(cc116.Start, e->Delta());
            else if (ctrl == 111)
                cc111.Start = std::min(cc111.Start, e->Delta());
        }
    }
    const auto after = [](const MarkTicks& m, int tick) { return m.Start == INT_MAX || tick > m.Start; };
    for (const TMidiEventItemStanderd* e : Events) {
        if (e->Mode() == emMarker) {
            if (Folded(static_cast<const TMidiEventItemMarker*>(e)->Text()) == "loopend" && after(markers, e->Delta()))
                markers.End = std::min(markers.End, e->Delta());
        } else if (e->Mode() == emCtrlChange && static_cast<const TMidiEventItemShort*>(e)->Tbl(1) == 117 &&
                   after(cc116, e->Delta())) {
            cc116.End = std::min(cc116.End, e->Delta());
        }
    }
    TMidiLoopMarkers out;
    if (!MakeLoop(markers, LastTick, "marker", out) && !MakeLoop(cc116, LastTick, "cc116", out))
        MakeLoop(cc111, LastTick, "cc111", out);
    return out;
}
