// SPDX-License-Identifier: MIT
#include "tools/qmidi/Dump.h"

#include <cstdio>
#include <exception>
#include <ostream>
#include <string>

#include "midi/Events.h"
#include "midi/MidiPlayV.h"

namespace {

// Loads a song through TMidiPlayV and prints it as text: the header values, the loop markers, the
// tracks, then a table with a row for each event. Row formats the column titles as well as the
// events, which keeps them aligned, and Kind supplies the kind column. Loading and printing share
// one try block, so a std::exception from either becomes one line on Err and exit code 1, even
// when part of the text is already out.
std::string Kind(const TMidiEventItemStanderd& e)
{
    // The class is tested before the mode, so a beat position is labelled "Beat" whatever its
    // Mode() returns.
    if (dynamic_cast<const TMidiEventItemVibrant*>(&e) != nullptr)
        return "Beat";
    return std::string(MidiEventModeName(e.Mode())).substr(2);  // without the "em"
}

// The widths are minimums: a longer value pushes the later columns right. They add up to 44
// characters of the 63 that fit in head, and snprintf cuts off what goes beyond. Data is appended
// outside the buffer, so its length has no limit.
std::string Row(const char* Tick, const char* Ms, const char* Track, const std::string& Kind, const std::string& Data)
{
    char head[64];
    std::snprintf(head, sizeof head, "%10s %10s %5s  %-14s ", Tick, Ms, Track, Kind.c_str());
    return head + Data;
}

}  // namespace

int QmidiDump(const std::string& FileName, std::ostream& Out, std::ostream& Err)
{
    try {
        TMidiPlayVSetup setup;
        setup.Backends = {};  // reading needs no output device
        TMidiPlayV midi(setup);
        midi.LoadFromFile(FileName);

        Out << "File: " << FileName << "\n"
            << "Format: " << midi.FormatMode() << "\n"
            << "Tracks: " << midi.TrackCnt() << " in the header, " << midi.Tracks().Count() << " read\n"
            << "Running status: " << (midi.Compression() ? "used" : "not used") << "\n"
            << "Damaged: " << midi.SkippedBytes() << " bytes skipped\n"
            << "Division: " << midi.Division() << " ticks per quarter note\n"
            << "Title: " << midi.Title() << "\n"
            << "Events: " << midi.Events().Count() << " (" << midi.Vibrants().Count() << " beat positions)\n"
            << "Length: " << midi.Events()[midi.Events().Count() - 1]->Ms() << " ms\n";
        // The ticks are printed from start to end, the beats from end to start. That is the order
        // of --loop, whose FROM is the place the song jumps from and whose TO is the earlier place
        // it returns to.
        const TMidiLoopMarkers& loop = midi.LoopMarkers();
        if (loop.Found)
            Out << "Loop: ticks " << loop.StartTick << " to " << loop.EndTick << ", beats " << loop.EndVibrant << ":"
                << loop.EndRhythm << "-" << loop.StartVibrant << ":" << loop.StartRhythm << " (" << loop.Source << ")\n";
        else
            Out << "Loop: none marked\n";
        for (int i = 0; i < midi.Tracks().Count(); ++i) {
            const TMidiEventItemTrack* t = midi.Tracks()[i];
            // A track without a name event has a null Name(), and its line then ends after the
            // message count.
            Out << "Track " << i << ": port " << t->FPort << ", " << t->Items().Count() << " channel messages"
                << (t->Name() != nullptr ? ", name " + t->Name()->Name() : std::string()) << "\n";
        }
        Out << "\n" << Row("tick", "ms", "track", "kind", "data") << "\n";
        for (const TMidiEventItemStanderd* e : midi.Events()) {
            const bool beat = dynamic_cast<const TMidiEventItemVibrant*>(e) != nullptr;
            const std::string tick = std::to_string(e->Delta());
            const std::string ms = std::to_string(e->Ms());
            const std::string track = beat ? "-" : std::to_string(e->Track());
            Out << Row(tick.c_str(), ms.c_str(), track.c_str(), Kind(*e), e->DataToStr()) << "\n";
        }
        Out.flush();
        return 0;
    } catch (const std::exception& e) {
        Err << "qmidi: " << e.what() << "\n";
        return 1;
    }
}
