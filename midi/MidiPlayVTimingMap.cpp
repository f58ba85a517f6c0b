// SPDX-License-Identifier: MIT
// The song's timing map: the beat grid, the one list of every event in tick
// order with each event's exact time, and the conversions between ticks and
// milliseconds.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "midi/EventMerge.h"
#include "midi/Events.h"
#include "midi/LoadBudget.h"
#include "midi/MidiPlayV.h"

namespace {

// Microseconds per quarter note when the song names no tempo.
constexpr int DefaultTempo = 500000;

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

// The exact time of the song's ticks, met in ascending order. Each tempo
// segment adds ticks times microseconds per quarter note (in units of
// 1/division microsecond, which a 64-bit sum holds for any tick and tempo a
// file can give); a time is rounded to milliseconds once, ties to the even one.
class TSongClock {
public:
    explicit TSongClock(int Division) : FUnit(static_cast<int64_t>(Division) * 1000) {}

    // The milliseconds of e, the next event in tick order; a tempo event
    // starts its segment.
    int Ms(TMidiEventItemStanderd& e)
    {
        if (e.FMode == emTempo) {
            FBase += (e.FDelta - FLast) * FTempo;
            FLast = e.FDelta;
            auto* t = dynamic_cast<TMidiEventItemTempo*>(&e);
            FTempo = t != nullptr ? t->FTempo : DefaultTempo;
            if (t != nullptr)
                t->FTickUs = FBase;
        }
        // A tick's time does not change where a tempo begins: events of one
        // tick share it.
        if (e.FDelta != FTick) {
            FTick = e.FDelta;
            FMs = ClampInt(RoundDiv(FBase + (FTick - FLast) * FTempo, FUnit));
        }
        return FMs;
    }

private:
    int64_t FUnit;
    int64_t FBase = 0;
    int64_t FLast = 0;
    int64_t FTempo = DefaultTempo;
    int64_t FTick = -1;
    int FMs = 0;
};

}  // namespace

void TMidiPlayV::MakeVibrants(TSongRuns& Runs)
{
    // A loop that ends with the song needs a beat position at its end; it is
    // made last.
    const int64_t end = FLoopMarkers.Found && FLoopMarkers.EndTick == FDeltaLast ? int64_t{FDeltaLast} + 1 : FDeltaLast;
    const int64_t beats = (end + FDivision - 1) / FDivision;
    if (!FBudget.Allows(SongBytes(), GridBytes(beats)))
        throw EMidiLoadBudget("the song is too long for its division (" + std::to_string(beats) +
                              " quarter notes)");
    FVibrants->Reserve(static_cast<int>(beats));
    Runs.Grid = FEvents->ArenaMark();
    bool endBeat = false;
    int beat = 0;
    int measure = 0;
    for (int64_t d = 0; d < end; d += FDivision) {
        const auto* ts = static_cast<const TMidiEventItemRhythm*>(FRhythms->DeltaOf(static_cast<int>(d)));
        const int bunshi = ts != nullptr ? ts->FBunshi : 4;  // no time signature: 4/4
        if (d >= FDeltaLast) {
            Runs.EndBeat = FEvents->ArenaMark();
            endBeat = true;
        }
        TMidiEventItemVibrant* vibrant = FEvents->NewItem<TMidiEventItemVibrant>();
        vibrant->FDelta = static_cast<int>(d);
        vibrant->FRhythm = beat;
        vibrant->FVibrant = measure;
        vibrant->FMode = emNon;
        FVibrants->Add(vibrant);
        if (beat + 1 < bunshi) {
            ++beat;
        } else {
            beat = 0;
            ++measure;
        }
    }
    Runs.End = FEvents->ArenaMark();
    if (!endBeat)
        Runs.EndBeat = Runs.End;
}

void TMidiPlayV::MergeSong(const TSongRuns& Runs)
{
    // The runs in the order their events go at one tick: a beat position
    // where a loop ends with the song before the song's events there (the
    // jump at the loop's end is taken before they sound), the tracks in file
    // order, then the beat grid after the file's events of each tick.
    std::vector<TMidiEventMadeRun> runs;
    runs.reserve(Runs.Tracks.size() + 2);
    runs.push_back({FEvents->Made(Runs.EndBeat, Runs.End)});
    for (size_t i = 0; i < Runs.Tracks.size(); ++i)
        runs.push_back({FEvents->Made(Runs.Tracks[i], i + 1 < Runs.Tracks.size() ? Runs.Tracks[i + 1] : Runs.Grid)});
    // (the grid's run ends where the end beat's begins)
    runs.push_back({FEvents->Made(Runs.Grid, Runs.EndBeat)});

    TMidiEventList merged;
    merged.reserve(static_cast<size_t>(FReadCount) + static_cast<size_t>(FVibrants->Count()));
    TSongClock clock(FDivision);
    int index = 0;
    MergeEventRuns(runs, [&](TMidiEventItemStanderd* e) {
        e->FMs = clock.Ms(*e);
        e->FIndex = index++;
        merged.push_back(e);
    });
    FEvents->Swap(merged);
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
    int index = 0;
    for (TMidiEventItemStanderd* e : *FEvents)
        e->FIndex = index++;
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

