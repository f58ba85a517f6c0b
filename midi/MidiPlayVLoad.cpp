// SPDX-License-Identifier: MIT
// Reading a Standard MIDI File into the song: the header, the tracks and
// their events; the timing map is made from them at the end.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "midi/Events.h"
#include "midi/FileStream.h"
#include "midi/LoadBudget.h"
#include "midi/MidiLoops.h"
#include "midi/MidiPlayV.h"
#include "midi/PortConfigs.h"

namespace {

// System common and real-time messages (F1-F6, F8-FE) have no place in a
// file, but damaged and converted files carry them: the number of data bytes
// each is skipped with, or -1 for a status that is read as an event.
int StrayMessageLength(int aStatus)
{
    switch (aStatus) {
    case 0xF1:
    case 0xF3: return 1;
    case 0xF2: return 2;
    case 0xF0:
    case 0xF7:
    case 0xFF: return -1;
    default: return aStatus > 0xF0 ? 0 : -1;
    }
}

}  // namespace

void TMidiPlayV::ClearSong()
{
    FLoops->Clear();
    FLoopMarkers = {};
    FTempos->Clear();
    FVibrants->Clear();
    FRhythms->Clear();
    // Nothing may keep pointing into the events about to be freed.
    FVibrant.store(nullptr);
    FRhythm.store(nullptr);
    FLcdDots.store(nullptr);
    FTrack = nullptr;
    FCompression = false;  // tells of the file being loaded, not of an earlier one
    FSkippedBytes = 0;
    FReadCount = 0;
    FLoopEvents->Clear();
    FEvents->Clear();
    FTracks->Clear();
    FLyrics->Clear();
    FMarkers->Clear();
    FPortConfigs->Clear();
    FPortConfigs->Add();
    FPlayMs = 0;
    FPlayIndex = 0;
    FPlayDelta = 0;
    FPlayIndexOld = 0;
    FLoopIndex = 0;
    FDeltaLast = 0;
    FMsLast = 0;
    FMsMarkerLast = 0;
}

bool TMidiPlayV::LoadFromFile(const std::string& FileName, int64_t MaxSize)
{
    // The events about to be freed must not be in the middle of being played.
    if (Playing())
        Stop();
    ClearSong();
    try {

        auto stm = std::make_unique<TMidiFileStream>();
        stm->LoadFromFile(FileName, MaxSize);
        FBudget.Start(stm->Size());

        try {
            ReadHeader(*stm);
        } catch (const EMidiFileError& e) {
            throw EMidiFileError(FileName + ": " + e.what());
        }
        // Each track's events, read one after the other, are a run in tick
        // order where they lie in the arena; they are listed once merged.
        TSongRuns runs;
        runs.Tracks.reserve(static_cast<size_t>(FTrackCnt));
        for (int track = 0; track < FTrackCnt; ++track) {
            runs.Tracks.push_back(FEvents->ArenaMark());
            ReadTrack(*stm, track);
        }
        runs.Grid = FEvents->ArenaMark();
        stm.reset();
        // The views were filled track after track; lookups by tick need them in
        // tick order across the tracks (a format-1 file may hold tempos, time
        // signatures and lyrics in several tracks).
        FTempos->SortByDelta();
        FRhythms->SortByDelta();
        FLyrics->SortByDelta();

        if (FReadCount == 0) {
            ClearSong();
            throw EMidiFileError(FileName + ": the file holds no MIDI events");
        }
        // FDeltaLast is the largest tick read: the tick of the song's last event.
        FLoopMarkers = FindLoopMarkers(*FLoopEvents, FDeltaLast);
        FLoopEvents->Clear();
        MakeVibrants(runs);
        MergeSong(runs);
        if (FLoopMarkers.Found)
            PlaceLoopMarkers();
        FMsLast = FEvents->Items(FEvents->Count() - 1)->FMs;
        FMsMarkerLast = 0;
        if (FKaraokeMode) {
            for (TMidiEventItemStanderd* item : *FMarkers) {
                const auto* marker = static_cast<const TMidiEventItemMarker*>(item);
                if (marker->FText.compare(0, 4, "E-06") == 0)
                    FMsMarkerLast = marker->FMs;
            }
        }

        // The lists are complete: give back the room they grew into.
        FVibrants->Pack();

        FPlayMs = 0;
        FPlayIndex = 0;
        FPlayDelta = 0;
        FPlayIndexOld = 0;
        FLoopIndex = 0;
        RefreshPosition();
        return true;
    } catch (const std::bad_alloc&) {
        // The song is dropped whole; what was read is given back.
        ClearSong();
        throw EMidiFileError(FileName + ": not enough memory to load the song");
    } catch (const EMidiLoadBudget& e) {
        ClearSong();
        throw EMidiFileError(FileName + ": " + e.what());
    }
}

void TMidiPlayV::ReadHeader(TMidiFileStream& stm)
{
    if (stm.GetStr(4) != "MThd")
        throw EMidiFileError("not a Standard MIDI File (it does not begin with \"MThd\")");
    // The header's length: six bytes known to us; a longer header (a later
    // version of the format may add fields) is skipped to its end.
    const int64_t length = static_cast<uint32_t>(stm.GetInt(4));
    const int format = stm.GetInt(2);
    const int trackCnt = stm.GetInt(2);
    const int division = stm.GetInt(2);
    if (stm.PastEnd() || (length > 6 && static_cast<uint64_t>(length - 6) > stm.Size() - stm.Position()))
        throw EMidiFileError("the file ends inside its header");
    if (length > 6)
        stm.Skip(length - 6);
    if (division == 0)
        throw EMidiFileError("the division (ticks per quarter note) is 0");
    if (division & 0x8000)
        throw EMidiFileError("time-code division (frames per second) is not supported");
    FFormatMode = format;
    FTrackCnt = trackCnt;
    FDivision = division;
    FDeltaDiv = division / 48;
}

void TMidiPlayV::ReadTrack(TMidiFileStream& stm, int aTrack)
{
    stm.ClearPastEnd();
    // Chunks of other kinds are skipped by their length.
    for (;;) {
        const std::string id = stm.GetStr(4);
        if (stm.PastEnd())
            return;
        if (id == "MTrk")
            break;
        stm.Skip(static_cast<uint32_t>(stm.GetInt(4)));
        if (stm.PastEnd())
            return;
    }

    TMidiEventItemTrack* track = FTracks->NewItem<TMidiEventItemTrack>();
    track->FIndex = aTrack;
    track->FTrack = static_cast<uint16_t>(aTrack);
    FTracks->Add(track);
    FTrack = track;

    // The chunk length is an unsigned 32-bit number. Reading stops at the
    // chunk's declared end (or the end of the data), whatever an event claims.
    const int64_t n = static_cast<uint32_t>(stm.GetInt(4));
    const size_t chunkStart = stm.Position();
    const size_t chunkEnd =
        chunkStart + static_cast<size_t>(std::min<int64_t>(n, static_cast<int64_t>(stm.Size() - chunkStart)));
    FEndFlag = n == 0;
    stm.SetCount(n);
    stm.SetLimit(chunkEnd);
    int64_t tick = 0;
    int index = 0;
    // The last channel status of the track: meta and system-exclusive events
    // do not take it over, so data bytes after them continue the channel's run.
    int running = 0;
    try {
        while (!FEndFlag && stm.FCnt > 0) {
            tick += stm.GetDelt();
            if (tick > std::numeric_limits<int>::max())
                tick = std::numeric_limits<int>::max();
            int status = stm.ReadByte();
            if (stm.PastEnd())
                break;
            if (status < 0x80) {
                if (running == 0) {
                    ++FSkippedBytes;  // a data byte with no status before it
                    continue;
                }
                FCompression = true;
                stm.BackBuf();
                status = running;
            } else if (const int length = StrayMessageLength(status); length >= 0) {
                SkipStrayMessage(stm, length);
                continue;
            }
            TMidiEventItemStanderd* item =
                FEvents->MakeStatus(stm, aTrack, index, status, static_cast<int>(tick), FEndFlag);
            ++FReadCount;
            if (status >= 0xF0)
                TakeLongEvent(static_cast<const TMidiEventItemLong&>(*item));
            if (MayMarkLoop(*item))
                FLoopEvents->Add(item);
            if (tick > FDeltaLast)
                FDeltaLast = static_cast<int>(tick);
            ++index;
            if (status < 0xF0)
                running = status;
            // A read past the end of the chunk ends the track.
            if (stm.PastEnd())
                break;
        }
    } catch (const std::bad_alloc&) {
        stm.ClearLimit();
        FTrack = nullptr;
        throw;  // the whole load fails
    } catch (const EMidiLoadBudget&) {
        stm.ClearLimit();
        FTrack = nullptr;
        throw;
    } catch (const std::exception&) {
        // An error inside a track ends that track; the next one is read.
    }
    // Whatever follows the end of the track inside the chunk is skipped. A
    // chunk that claims more bytes than the file holds has no end to skip to:
    // the next chunk is looked for right after the track's last event.
    stm.ClearLimit();
    if (n <= static_cast<int64_t>(chunkEnd - chunkStart)) {
        FSkippedBytes += static_cast<int64_t>(chunkEnd - stm.Position());
        stm.SetPosition(chunkEnd);
    }
    FTrack = nullptr;
}

void TMidiPlayV::SkipStrayMessage(TMidiFileStream& stm, int aLength)
{
    ++FSkippedBytes;  // the status byte
    for (int i = 0; i < aLength; ++i) {
        stm.ReadByte();
        if (stm.PastEnd())
            return;
        ++FSkippedBytes;
    }
}

std::string TMidiPlayV::Title() const
{
    if (FTracks->Count() == 0)
        return {};
    const TMidiEventItemTrackName* name = FTracks->Items(0)->FName;
    return name != nullptr ? name->FName : std::string();
}
