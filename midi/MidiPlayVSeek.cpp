// SPDX-License-Identifier: MIT
// Seeking by time or by measure and beat, bringing the outputs to the song's
// state at the new position, and loop points.
#include <algorithm>

#include "midi/EventItems.h"
#include "midi/EventLong.h"
#include "midi/MidiPlayV.h"

namespace {
constexpr int DefaultTempo = 500000;  // microseconds per quarter note
}

namespace {

// Ticks and times grow along the list, so the first event whose Key is at or
// after Value is found by halving; -1 past the last.
template <class TKey>
int FirstIndexFrom(const TMidiEventItems& Events, int Value, TKey Key) {
    int lo = 0, hi = Events.Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (Key(Events[mid]) < Value)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < Events.Count() ? lo : -1;
}

}  // namespace

int TMidiPlayV::MsIndex(int ms) {
    return FirstIndexFrom(*FEvents, ms, [](const TMidiEventItemStanderd* e) { return e->Ms(); });
}

int TMidiPlayV::TickIndex(int aTick) {
    return FirstIndexFrom(*FEvents, aTick, [](const TMidiEventItemStanderd* e) { return e->Delta(); });
}

int TMidiPlayV::FirstIndexAtTick(int Index) {
    // A beat position sorts after the song's own events of its tick; a jump to
    // it must start before them, or the notes on the downbeat are skipped.
    const int tick = (*FEvents)[Index]->Delta();
    while (Index > 0 && (*FEvents)[Index - 1]->Delta() == tick) --Index;
    return Index;
}

int TMidiPlayV::VibrantIndex(int aVibrant, int aRhythm) {
    const auto& vs = *FVibrants;
    for (int i = 0; i < vs.Count(); ++i) {
        const auto* v = static_cast<const TMidiEventItemVibrant*>(vs[i]);
        if (v->Vibrant() == aVibrant && v->Rhythm() == aRhythm) return FirstIndexAtTick(v->FIndex);
        if (v->Vibrant() > aVibrant) return FirstIndexAtTick(vs[i == 0 ? 0 : i - 1]->FIndex);
    }
    return -1;
}

void TMidiPlayV::SetPlayMs(int Value) {
    Value = std::clamp(Value, 0, std::max(FMsLast, 0));
    FPlayMs = Value;
    FPlayMsCarry = 0.0;
    int index = MsIndex(Value);
    if (index < 0) index = 0;  // an empty song: the start is the only position
    FPlayIndex = index;
    FPlayDelta = index < FEvents->Count() ? (*FEvents)[index]->Delta() : 0;
    RefreshPosition();
}

bool TMidiPlayV::PlayVibrant(int aVibrant, int aRhythm) {
    int index = VibrantIndex(aVibrant, aRhythm);
    if (index < 0) index = std::max(FEvents->Count() - 1, 0);  // after the song: its end
    FPlayIndex = index;
    FPlayMsCarry = 0.0;
    if (index < FEvents->Count()) {
        FPlayDelta = (*FEvents)[index]->Delta();
        FPlayMs = (*FEvents)[index]->Ms();
    } else {
        FPlayDelta = 0;
        FPlayMs = 0;
    }
    RefreshPosition();
    return true;
}

void TMidiPlayV::RefreshPosition() {
    const int d = FPlayDelta.load();
    FVibrant = static_cast<TMidiEventItemVibrant*>(FVibrants->DeltaOf(d));
    FRhythm = static_cast<TMidiEventItemRhythm*>(FRhythms->DeltaOf(d));
    const auto* tempo = static_cast<const TMidiEventItemTempo*>(FTempos->DeltaOf(d));
    FTempo = tempo ? tempo->FTempo : DefaultTempo;
    const auto* lyric = static_cast<const TMidiEventItemLyric*>(FLyrics->DeltaOfZero(d));
    std::lock_guard<std::mutex> g(FTextLock);
    FLyric = lyric ? lyric->FLyric : std::string();
}

bool TMidiPlayV::PlaySetting(bool ExMode) {
    struct TSeekGuard {
        std::atomic<bool>& Flag;
        ~TSeekGuard() { Flag = false; }
    } guard{FSeeked};
    FSeeked = true;
    AllNotesOff();
    const int until = std::min(FPlayIndex.load(), FEvents->Count());
    int first = FPlayIndexOld.load();
    if (until < first) first = 0;

    // The replay walks the clock through the skipped stretch; playing on starts
    // at the position asked for, so the event standing on it sounds at once and
    // nothing after the last replayed event is heard late.
    const int targetMs = FPlayMs.load();
    const int targetDelta = FPlayDelta.load();
    ReplayAndChase(first, until, ExMode);
    FPlayMs = targetMs;
    FPlayDelta = targetDelta;
    FPlayMsCarry = 0.0;
    RefreshPosition();
    return true;
}

void TMidiPlayV::LoopAdd(int FromVibrant, int FromRhythm, int ToVibrant, int ToRhythm, bool Reset) {
    const int from = VibrantIndex(FromVibrant, FromRhythm);
    const int to = VibrantIndex(ToVibrant, ToRhythm);
    TMidiLoop* loop = FLoops->Add();
    loop->SetFromIndex(from);
    loop->SetToIndex(to);
    loop->SetReset(Reset);
    loop->SetEnabled(true);
}

TMidiLoop* TMidiPlayV::LoopAddTicks(int FromTick, int ToTick, bool Reset) {
    TMidiLoop* loop = FLoops->Add();
    loop->SetFromIndex(TickIndex(FromTick));
    loop->SetToIndex(TickIndex(ToTick));
    loop->SetReset(Reset);
    loop->SetEnabled(true);
    return loop;
}

bool TMidiPlayV::LoopPendingAt(int Index) const {
    const int li = FLoopIndex.load();
    if (li >= FLoops->Count()) return false;
    const TMidiLoop* loop = (*FLoops)[li];
    return loop->Enabled() && loop->FromIndex() == Index && loop->ToIndex() >= 0;
}

int TMidiPlayV::CheckLoop(int Index) {
    const int li = FLoopIndex.load();
    if (li >= FLoops->Count()) return -1;
    TMidiLoop* loop = (*FLoops)[li];
    if (Index != loop->FromIndex() || !loop->Enabled()) return -1;
    loop->SetTaken(loop->Taken() + 1);
    if (loop->Taken() >= loop->Repeat()) {
        loop->SetEnabled(false);
        FLoopIndex = li + 1;
        if (loop->Reset()) ResetLoops();
    }
    return loop->ToIndex();
}

void TMidiPlayV::ResetLoops() {
    for (int i = 0; i < FLoops->Count(); ++i) {
        (*FLoops)[i]->SetEnabled(true);
        (*FLoops)[i]->SetTaken(0);
    }
    FLoopIndex = 0;
}
