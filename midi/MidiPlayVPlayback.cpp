// SPDX-License-Identifier: MIT
// Playback: the timer's step, the end of play, play speed and the metronome.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "midi/EventItems.h"
#include "midi/EventLong.h"
#include "midi/MidiPlayV.h"

namespace {
// Past this a step of 5 ms would skip whole seconds of the song.
constexpr double MaxPlaySpeed = 100.0;
}  // namespace

bool TMidiPlayV::Play() {
    std::unique_lock<std::mutex> lk(FControlLock, std::defer_lock);
    if (!OnTimerThread()) lk.lock();
    try {
        ResetOutputs();
        FPlaying = true;
        FTimer->SetEnabled(true);
        return true;
    } catch (...) {
        return false;
    }
}

bool TMidiPlayV::Stop() {
    std::unique_lock<std::mutex> lk(FControlLock, std::defer_lock);
    if (!OnTimerThread()) lk.lock();
    try {
        FTimer->SetEnabled(false);
        EndClick();
        FPlaying = false;
        ResetOutputs();
        return true;
    } catch (...) {
        return false;
    }
}

void TMidiPlayV::SetPlaySpeed(double Value) {
    if (!std::isfinite(Value) || Value <= 0.0 || Value > MaxPlaySpeed) {
        char text[96];
        std::snprintf(text, sizeof text, "play speed %g refused: it must be above 0 and at most %g", Value, MaxPlaySpeed);
        throw std::invalid_argument(text);
    }
    FPlaySpeed = Value;
}

void TMidiPlayV::SetInterval(int Value) {
    if (Value < 1 || Value > 100) return;
    FInterval = Value;
    FTimer->SetInterval(static_cast<uint32_t>(Value));
}

void TMidiPlayV::TimerEvent(TMMTimer* /*Sender*/) {
    std::lock_guard<std::mutex> g(FStepLock);
    DoTimer(static_cast<int>(FTimer->LapTime()));
}

bool TMidiPlayV::IsEnd(int Index) {
    const int n = FEvents->Count();
    if (Index < 0 || Index >= n) return true;
    if (FKaraokeMode && (*FEvents)[Index]->Ms() > MsLast()) return true;
    return Index >= n - 1 && !LoopPendingAt(Index);
}

void TMidiPlayV::EndOfPlay() {
    // The timer is disabled before Playing turns False, so that a caller who
    // sees the end and plays again cannot have its timer stopped by this step.
    FTimer->SetEnabled(false);
    EndClick();
    FPlaying = false;
    FPlayMs = FMsLast;
    try {
        DoStop();
    } catch (const std::exception& ex) {
        ReportError(ex.what());
    } catch (...) {
        ReportError("unknown error");
    }
}

void TMidiPlayV::ReportError(const char* What) {
    const std::string message = std::string("while playing: ") + What;
    try {
        if (FOnError)
            FOnError(this, message);
        else
            std::fprintf(stderr, "midi: %s\n", message.c_str());
    } catch (...) {
        // The report itself failed; nothing is left to tell it to.
    }
}

int64_t TMidiPlayV::DueUs(int EventMs, int64_t StepUs, int64_t EarliestUs) const {
    // The play clock (with the part of a millisecond the step carries) reached
    // the event's time (clock - EventMs) / PlaySpeed ago.
    const double ago = (FPlayMs.load() + FPlayMsCarry - EventMs) * 1000.0 / FPlaySpeed.load();
    const int64_t due = StepUs - static_cast<int64_t>(std::llround(ago));
    return std::clamp(due, EarliestUs, StepUs);
}

void TMidiPlayV::DoTimer(int Elapsed) {
    // What this step sends is stamped with its due time (ports that schedule
    // sound it then); nothing sent after the step is.
    struct TSendAtGuard {
        std::atomic<int64_t>& At;
        ~TSendAtGuard() { At = -1; }
    } sendAt{FSendAtUs};
    const int64_t stepUs = FTimer->Driver().ClockUs();
    // Nothing played in this step was due before the previous step, nor before a pending pause ran out.
    int64_t earliestUs = stepUs - static_cast<int64_t>(Elapsed) * 1000;
    if (FWait.load() > 0)
        earliestUs += static_cast<int64_t>(std::llround(FWait.load() * 1000.0 / FPlaySpeed.load()));
    earliestUs = std::min(earliestUs, stepUs);

    // The scaled lap is rounded to the nearest millisecond (ties to even) and
    // what the rounding left out is carried to the next step, so that any
    // speed keeps its exact rate however short the period.
    const double scaled = static_cast<double>(Elapsed) * FPlaySpeed.load() + FPlayMsCarry;
    const int step = static_cast<int>(std::nearbyint(scaled));
    FPlayMsCarry = scaled - step;
    if (FWait.load() > 0) {
        const int w = FWait.load() - step;
        FWait = w < 0 ? 0 : w;
    }
    FPlayMs += step;

    int index = FPlayIndex.load();
    if (IsEnd(index)) {
        EndOfPlay();
        return;
    }
    for (;;) {
        TMidiEventItemStanderd* e = (*FEvents)[index];
        if (e->Ms() >= FPlayMs.load() || FWait.load() != 0) break;
        FSendAtUs = DueUs(e->Ms(), stepUs, earliestUs);
        const int target = CheckLoop(index);
        if (target >= 0) {
            // The clock has run past the loop point by some milliseconds; they
            // are counted from the target, so repeated loops do not drift.
            const int overshoot = FPlayMs.load() - e->Ms();
            AllNotesOff();
            index = target;
            FPlayIndex = index;
            e = (*FEvents)[index];
            FPlayMs = e->Ms() + overshoot;
            FSendAtUs = DueUs(e->Ms(), stepUs, earliestUs);
        }
        // An event that fails (its handler threw) is passed all the same:
        // left in place it would be played again every period.
        try {
            e->PutData();
            e->OutData();
        } catch (const std::exception& ex) {
            ReportError(ex.what());
        } catch (...) {
            ReportError("unknown error");
        }
        FPlayIndex = ++index;
        if (IsEnd(index)) {
            EndOfPlay();
            return;
        }
        // A handler stopped or closed the player: nothing more goes out.
        if (OnTimerThread() && !FTimer->Enabled()) return;
    }
    FPlayIndexOld = index;

    FSendAtUs = stepUs;
    if (!FPlaying.load() || !FMetronomeNoteOn) return;
    if (!FMetronome->Enabled()) {
        MetronomeNote(*FMetronomeSound, false);
        return;
    }
    FMetronomeSound->SetMs(FMetronomeSound->Ms() - Elapsed);
    if (FMetronomeSound->Ms() < 0) MetronomeNote(*FMetronomeSound, false);
}

void TMidiPlayV::EndClick() {
    if (FMetronomeNoteOn) MetronomeNote(*FMetronomeSound, false);
}

void TMidiPlayV::MetronomeNote(const TMidiMetronomeSound& Sound, bool On) {
    // A click still sounding (beats closer than its length) ends before the next.
    if (On) EndClick();
    int channel;
    if (On) {
        channel = FMetronome->Channel();
        FOldMetronomeChannel = channel;
    } else {
        channel = FOldMetronomeChannel;
    }
    const int port = FMetronome->Port();
    if (port >= 0 && port < FOutMidiPorts->Count()) SendShortMsg(port, On ? 9 : 8, channel, Sound.Key(), Sound.Vel());
    FMetronomeSound->Assign(Sound);
    FMetronomeNoteOn = On;
}
