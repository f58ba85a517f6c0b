// Reading a Standard MIDI File into the song, and the timing map: the beat
// grid and the milliseconds of every event.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include "midi/Events.h"
#include "midi/FileStream.h"
#include "midi/LoadBudget.h"
#include "midi/MidiLoops.h"
#include "midi/MidiPlayV.h"
#include "midi/PortConfigs.h"

namespace {

// Microseconds per quarter note when the song names no tempo.
constexpr int DefaultTempo = 500000;
// Bytes malloc takes for a block of n bytes (its header, rounded to 16).
constexpr size_t HeapBlock(size_t n)
{
    return (n + 8 + 15) & ~size_t{15};
}

// Bytes a long event holds outside its own object: its byte list, the text
// made of it and the dots of a display, as the allocator hands them out.
size_t HeldOutside(const TMidiEventItemLong& Item)
{
    const size_t bytes = static_cast<size_t>(Item.FList.Count());
    size_t held = HeapBlock(bytes * sizeof(int32_t));
    switch (Item.FMode) {
    case emTrackName:
    case emLyric:
    case emMarker:
    case emLcdStr: held += HeapBlock(2 * bytes); break;  // at most two UTF-8 bytes a byte
    case emLcdDot: held += HeapBlock(256 * sizeof(int32_t)); break;
    default: break;
    }
    return held;
}

int ClampInt(int64_t v)
{
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// n / d brought to the nearest integer, ties to the even one (d > 0).
int64_t RoundDiv(int64_t n, int64_t d)
{
    if (n < 0)
        return -RoundDiv(-n, d);
    int64_t q = n / d;
    const int64_t r2 = (n % d) * 2;
    if (r2 > d || (r2 == d && (q & 1) != 0))
        ++q;
    return q;
}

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

bool TMidiPlayV::LoadFromFile(const std::string& FileName)
{
    // The events about to be freed must not be in the middle of being played.
    if (Playing())
        Stop();
    ClearSong();
    try {

        auto stm = std::make_unique<TMidiFileStream>();
        stm->LoadFromFile(FileName);
        FBudget.Start(stm->Size());

        try {
            ReadHeader(*stm);
        } catch (const EMidiFileError& e) {
            throw EMidiFileError(FileName + ": " + e.what());
        }
        // Room for an event every three bytes (up to four million; a larger song
        // grows the list as it goes); the spare is given back at the end.
        FEvents->Reserve(static_cast<int>(std::min<size_t>(stm->Size() / 3, 4u << 20)));
        for (int track = 0; track < FTrackCnt; ++track)
            ReadTrack(*stm, track);
        stm.reset();
        // The views were filled track after track; lookups by tick need them in
        // tick order across the tracks (a format-1 file may hold tempos, time
        // signatures and lyrics in several tracks).
        FTempos->SortByDelta();
        FRhythms->SortByDelta();
        FLyrics->SortByDelta();

        if (FEvents->Count() == 0) {
            ClearSong();
            throw EMidiFileError(FileName + ": the file holds no MIDI events");
        }
        // FDeltaLast, the tick of the last event once sorted, is the largest tick
        // read. The beat grid is appended after every event of the file, so one
        // sort puts each beat position after the file's events of its tick, as
        // sorting before and after making the grid would.
        FLoopMarkers = FindLoopMarkers(*FEvents, FDeltaLast);
        // The beat position where a loop ends with the song is not yet put in
        // the list (PlaceLoopMarkers does).
        TMidiEventItemVibrant* endBeat = MakeVibrants();
        FEvents->Sort();
        if (endBeat != nullptr)
            FEvents->InsertDelta(endBeat->FDelta, endBeat);
        if (FLoopMarkers.Found)
            PlaceLoopMarkers();
        CalcMs();  // also numbers the events by their place in the list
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
        FEvents->Pack();
        for (int i = 0; i < FTracks->Count(); ++i)
            FTracks->Items(i)->Items().Pack();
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
    stm.GetInt(4);  // header length: the tracks follow the next six bytes
    const int format = stm.GetInt(2);
    const int trackCnt = stm.GetInt(2);
    const int division = stm.GetInt(2);
    if (stm.PastEnd())
        throw EMidiFileError("the file ends inside its header");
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

    auto owned = std::make_unique<TMidiEventItemTrack>();
    TMidiEventItemTrack* track = owned.get();
    track->FOwner = FTracks.get();
    track->FIndex = aTrack;
    track->FTrack = aTrack;
    FTracks->Add(owned.release());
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
    // Room for the events the chunk can hold at three bytes each; bounded by
    // the data actually there, never by the length the file claims.
    const int64_t room = static_cast<int64_t>(chunkEnd - stm.Position()) / 3;
    if (room > 0)
        track->Items().Reserve(static_cast<int>(std::min<int64_t>(room, 4 << 20)));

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
            FEndFlag = FEvents->AddStatus(stm, aTrack, index, status, static_cast<int>(tick));
            if (status >= 0xF0)
                TakeLongEvent(static_cast<const TMidiEventItemLong&>(*FEvents->Items(FEvents->Count() - 1)));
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

TMidiEventItemVibrant* TMidiPlayV::MakeVibrants()
{
    TMidiEventItemVibrant* endBeat = nullptr;
    // A loop that ends with the song needs a beat position at its end.
    const int64_t end = FLoopMarkers.Found && FLoopMarkers.EndTick == FDeltaLast ? int64_t{FDeltaLast} + 1 : FDeltaLast;
    const int64_t beats = (end + FDivision - 1) / FDivision;
    if (!FBudget.Allows(SongBytes(), GridBytes(beats)))
        throw EMidiLoadBudget("the song is too long for its division (" + std::to_string(beats) +
                              " quarter notes)");
    FVibrants->Reserve(static_cast<int>(beats));
    if (FEvents->Count() + beats > FEvents->Capacity())
        FEvents->Reserve(static_cast<int>(FEvents->Count() + beats + FEvents->Count() / 8));
    int beat = 0;
    int measure = 0;
    for (int64_t d = 0; d < end; d += FDivision) {
        const auto* ts = static_cast<const TMidiEventItemRhythm*>(FRhythms->DeltaOf(static_cast<int>(d)));
        const int bunshi = ts != nullptr ? ts->FBunshi : 4;  // no time signature: 4/4
        TMidiEventItemVibrant* vibrant = FEvents->NewItem<TMidiEventItemVibrant>();
        vibrant->FOwner = FEvents.get();
        vibrant->FDelta = static_cast<int>(d);
        vibrant->FRhythm = beat;
        vibrant->FVibrant = measure;
        vibrant->FMode = emNon;
        FVibrants->Add(vibrant);
        if (d < FDeltaLast)
            FEvents->Add(vibrant);
        else
            endBeat = vibrant;
        if (beat + 1 < bunshi) {
            ++beat;
        } else {
            beat = 0;
            ++measure;
        }
    }
    return endBeat;
}

void TMidiPlayV::TakeLongEvent(const TMidiEventItemLong& Item)
{
    FBudget.Take(HeldOutside(Item));
    if (!FBudget.Allows(FEvents->ArenaBytes() + FEvents->SlotBytes(), 0))
        throw EMidiLoadBudget("the song needs more memory than a file of its size may take (more than " +
                              std::to_string(FBudget.Limit() >> 20) + " MB)");
}

size_t TMidiPlayV::SongBytes() const
{
    size_t bytes = FEvents->ArenaBytes() + FEvents->SlotBytes() + FVibrants->SlotBytes() + FTempos->SlotBytes() +
                   FRhythms->SlotBytes() + FLyrics->SlotBytes() + FMarkers->SlotBytes() + FTracks->SlotBytes();
    for (TMidiEventItemStanderd* track : *FTracks)
        bytes += HeapBlock(sizeof(TMidiEventItemTrack)) + static_cast<TMidiEventItemTrack*>(track)->Items().SlotBytes();
    return bytes;
}

size_t TMidiPlayV::GridBytes(int64_t Beats) const
{
    // Each beat position: its object, its slot in the grid and in the event
    // list (which may grow into a new array while the old one is held), and
    // the sort's scratch over every event of the list.
    const size_t beats = static_cast<size_t>(Beats);
    const size_t events = static_cast<size_t>(FEvents->Count());
    const size_t slot = sizeof(TMidiEventItemStanderd*);
    const size_t grown = (events + beats + events / 8) * slot;
    return beats * (((sizeof(TMidiEventItemVibrant) + 7) & ~size_t{7}) + slot) + grown + 3 * (events + beats) * sizeof(uint64_t);
}

void TMidiPlayV::PlaceLoopMarkers()
{
    // The beat position at or before a tick. One at the tick itself goes
    // before the song's events there: a jump to the loop's start then plays
    // them, and the jump at its end is taken before they sound (they belong to
    // the next time round, or end the song).
    const auto at = [this](int tick, int& aVibrant, int& aRhythm) {
        // A mark on the last tick a file can name has nothing after it.
        const int after = tick < std::numeric_limits<int>::max() ? tick + 1 : tick;
        auto* v = static_cast<TMidiEventItemVibrant*>(FVibrants->DeltaOf(after));
        aVibrant = v != nullptr ? v->FVibrant : 0;
        aRhythm = v != nullptr ? v->FRhythm : 0;
        if (v != nullptr && v->FDelta == tick)
            FEvents->MoveToTickStart(v);
    };
    at(FLoopMarkers.StartTick, FLoopMarkers.StartVibrant, FLoopMarkers.StartRhythm);
    at(FLoopMarkers.EndTick, FLoopMarkers.EndVibrant, FLoopMarkers.EndRhythm);
}

void TMidiPlayV::CalcMs()
{
    // Times are exact: each tempo segment adds ticks times microseconds per
    // quarter note (in units of 1/division microsecond, which a 64-bit sum
    // holds for any tick and tempo a file can give), and each event's time is
    // rounded to milliseconds once, ties to the even one.
    const int64_t unit = static_cast<int64_t>(FDivision) * 1000;
    int64_t base = 0;
    int64_t last = 0;
    int64_t tempo = DefaultTempo;
    int index = 0;
    for (TMidiEventItemStanderd* e : *FEvents) {
        if (e->FMode == emTempo) {
            base += (e->FDelta - last) * tempo;
            last = e->FDelta;
            auto* t = dynamic_cast<TMidiEventItemTempo*>(e);
            tempo = t != nullptr ? t->FTempo : DefaultTempo;
            if (t != nullptr)
                t->FTickUs = base;
        }
        e->FMs = ClampInt(RoundDiv(base + (e->FDelta - last) * tempo, unit));
        e->FIndex = index++;
    }
}

namespace {

// The tempo segment a position falls in: its start in ticks, in exact time
// and in milliseconds, and its tempo. Before the first tempo event the
// default tempo runs from 0.
struct TempoSegment {
    int64_t Tick = 0;
    int64_t TickUs = 0;
    int64_t Ms = 0;
    int64_t Tempo = DefaultTempo;
};

template <typename Key>
TempoSegment FindSegment(const TMidiEventExclusiveItems& Tempos, int64_t aValue, Key key)
{
    for (int i = Tempos.Count() - 1; i >= 0; --i) {
        const auto* t = static_cast<const TMidiEventItemTempo*>(Tempos.Items(i));
        if (key(t) <= aValue)
            return {t->FDelta, t->FTickUs, t->FMs, t->FTempo};
    }
    return {};
}

}  // namespace

int TMidiPlayV::TickToTime(int aTick)
{
    if (FDivision <= 0)
        return 0;
    const TempoSegment t = FindSegment(*FTempos, aTick, [](const TMidiEventItemTempo* e) { return e->FDelta; });
    return ClampInt(RoundDiv(t.TickUs + (aTick - t.Tick) * t.Tempo, static_cast<int64_t>(FDivision) * 1000));
}

int TMidiPlayV::TimeToTick(int aTime)
{
    if (FDivision <= 0)
        return 0;
    const TempoSegment t = FindSegment(*FTempos, aTime, [](const TMidiEventItemTempo* e) { return e->FMs; });
    if (t.Tempo <= 0)
        return ClampInt(t.Tick);  // a tempo of 0 stops time at its tick
    const int64_t exact = static_cast<int64_t>(aTime) * FDivision * 1000;
    return ClampInt(RoundDiv(exact - t.TickUs, t.Tempo) + t.Tick);
}

std::string TMidiPlayV::Title() const
{
    if (FTracks->Count() == 0)
        return {};
    const TMidiEventItemTrackName* name = FTracks->Items(0)->FName;
    return name != nullptr ? name->FName : std::string();
}
