// SPDX-License-Identifier: MIT
// Construction, destruction, the read-only properties and the notifications.
#include "midi/MidiPlayV.h"

#include "midi/EventItems.h"
#include "midi/EventLong.h"
#include "midi/EventTrack.h"
#include "midi/PortConfigs.h"
#include "midi/WaitItems.h"

// Builds the player's parts, takes them down again, and passes on what playback reports. The
// default constructor delegates to the one that takes a setup. During playback each Do method
// first stores the new value, where it has one, and then calls the program's handler, so a handler
// that reads the matching property already sees the new value.
TMidiPlayV::TMidiPlayV() : TMidiPlayV(TMidiPlayVSetup{}) {}

// The back-ends are moved out of Setup here, before the body runs; the body lists the devices from
// FBackends and takes only the timer driver from Setup.
TMidiPlayV::TMidiPlayV(TMidiPlayVSetup Setup) : FBackends(std::move(Setup.Backends)) {
    // The handler captures this, which holds because the component can be neither copied nor
    // moved. The queue also records the constructing thread as the one allowed to dispatch.
    FHandle = std::make_unique<TMidiNoticeWindow>(
        [this](uint32_t Msg, uintptr_t WParam, uintptr_t LParam) { WndProc(Msg, WParam, LParam); });
    FMetronome = std::make_unique<TMidiMetronome>();
    FMetronomeSound = std::make_unique<TMidiMetronomeSound>();
    FVolume = 128;
    FPanpot = 64;
    FPlaySpeed = 1.0;
    FEvents = std::make_unique<TMidiEventItems>();
    FEvents->FOwner = this;
    FTempos = std::make_unique<TMidiEventExclusiveItems>();
    FTimer = std::make_unique<TMMTimer>(this, Setup.TimerDriver);
    // The timer stays off during construction: the lists made further down are still null, and a
    // playback step must not meet them.
    FTimer->SetEnabled(false);
    FTimer->SetInterval(5);
    FTimer->OnTimer() = [this](TMMTimer* Sender) { TimerEvent(Sender); };
    FInterval = 5;
    FOutMidiBufList = std::make_unique<TMidiLongMsgBufItems>();
    FOutMidiBufPortList = std::make_unique<TListIntItems>();
    FDevices = std::make_unique<TMidiDevices>(FBackends);
    FLoops = std::make_unique<TMidiLoops>();
    FVibrants = std::make_unique<TMidiEventExclusiveItems>();
    FRhythms = std::make_unique<TMidiEventExclusiveItems>();
    FLyrics = std::make_unique<TMidiEventExclusiveItems>();
    FTracks = std::make_unique<TMidiEventItemTracks>(this);
    FMarkers = std::make_unique<TMidiEventExclusiveItems>();
    FLoopEvents = std::make_unique<TMidiEventExclusiveItems>();
    FPlayDevices = std::make_unique<TMidiPlayDevices>();
    FOutMidiPorts = std::make_unique<TListIntItems>();
    FPortConfigs = std::make_unique<TMidiPortConfigs>();
    // The list stays empty until a song is loaded; the storage of its first
    // port's state is made now, with the component.
    FPortConfigs->Add();
    FPortConfigs->Clear();
    FWaits = std::make_unique<TMidiWaitItems>();
    FWaits->Add("f04110421240007f0041f7", emGSReset, 100);  // GS reset
    FWaits->Add("f04110421200007f0001f7", emGSReset, 100);  // GS system mode
    FWaits->Add("f043104c00007e00f7", emGMReset, 100);      // XG system on
    FWaits->Add("f041104512100100", emLcdDot, 1);           // display dots
    FWaits->Add("f041104512100000", emLcdStr, 1);           // display text
}

TMidiPlayV::~TMidiPlayV() {
    // The timer goes first, so that no playback step runs while the rest is freed.
    FTimer->SetEnabled(false);
    // A song still sounding is silenced, and the outputs are closed.
    if (FPlaying.load()) {
        // Silencing needs the outputs, so it comes before FOutputs is cleared.
        EndClick();
        ResetOutputs();
    }
    {
        std::lock_guard<std::mutex> g(FOutputsLock);
        FOutputs.clear();
    }
    FTimer.reset();
    FMetronomeSound.reset();
    FMetronome.reset();
    FWaits.reset();
    FPortConfigs.reset();
    FOutMidiPorts.reset();
    FPlayDevices.reset();
    FMarkers.reset();
    FTracks.reset();
    FLyrics.reset();
    FRhythms.reset();
    FVibrants.reset();
    FLoops.reset();
    FDevices.reset();
    {
        // Both buffer lists go under one lock, so LongMsgBufCount sees either a live list or a
        // null pointer, for which it returns 0.
        std::lock_guard<std::mutex> g(FBufLock);
        FOutMidiBufPortList.reset();
        FOutMidiBufList.reset();
    }
    FTempos.reset();
    FEvents.reset();
    FHandle.reset();
}

// FTempo holds microseconds per quarter note: 500000 gives 60000000 / 500000 = 120 beats per
// minute. Zero means no tempo is known and must not reach the division. The value is loaded once,
// so the test and the division use the same number.
double TMidiPlayV::Tempo() const {
    const int t = FTempo.load();
    return t == 0 ? 0.0 : 60000000.0 / t;
}

int TMidiPlayV::MsLast() const { return FKaraokeMode ? FMsMarkerLast : FMsLast; }

// Returns a copy made under the lock, because DoLyric may replace the string on the timer's
// thread.
std::string TMidiPlayV::Lyric() const {
    std::lock_guard<std::mutex> g(FTextLock);
    return FLyric;
}

std::string TMidiPlayV::LcdStr() const {
    std::lock_guard<std::mutex> g(FTextLock);
    return FLcdStr;
}

int TMidiPlayV::LongMsgBufCount() const {
    std::lock_guard<std::mutex> g(FBufLock);
    return FOutMidiBufList ? FOutMidiBufList->Count() : 0;
}

// Calling an empty std::function throws std::bad_function_call, so each Do method tests its
// handler first.
void TMidiPlayV::DoStop() {
    if (FOnStop) FOnStop(this);
}

void TMidiPlayV::DoVibrant(TMidiEventItemVibrant* Item) {
    FVibrant = Item;
    if (FOnVibrant) FOnVibrant(this, Item->Vibrant(), Item->Rhythm());
    // Tested after the handler has run, so a handler that switches the metronome off gets no click
    // for this beat. Beat 0 of a measure takes SoundA, beats 1, 2 and 3 take SoundB.
    if (FMetronome->Enabled() && FPlaying.load() && FWait.load() == 0)
        MetronomeNote(Item->Rhythm() == 0 ? FMetronome->SoundA() : FMetronome->SoundB(), true);
}

void TMidiPlayV::DoRhythm(TMidiEventItemRhythm* Item) {
    FRhythm = Item;
    if (FOnRhythm) FOnRhythm(this, Item->Bunshi(), Item->Bunbo(), Item->Division());
}

void TMidiPlayV::DoTempo(int aTempo) {
    FTempo = aTempo;
    if (FOnTempo) FOnTempo(this, aTempo == 0 ? 0.0 : 60000000.0 / aTempo);
}

void TMidiPlayV::DoLyric(const std::string& Str) {
    {
        // The lock ends with this block, before the handler is called: a handler that calls
        // Lyric() takes the same non-recursive mutex and would otherwise deadlock. DoLcdStr keeps
        // the same rule.
        std::lock_guard<std::mutex> g(FTextLock);
        FLyric = Str;
    }
    if (FOnLyric) FOnLyric(this, Str);
}

void TMidiPlayV::DoLcdStr(const std::string& Str) {
    {
        std::lock_guard<std::mutex> g(FTextLock);
        FLcdStr = Str;
    }
    if (FOnLcdStr) FOnLcdStr(this, Str);
}

void TMidiPlayV::DoLcdDot(TListIntItems* Dots) {
    // Only the pointer is kept, so the list must stay alive for as long as LcdDots() may hand it
    // out.
    FLcdDots = Dots;
    if (FOnLcdDot) FOnLcdDot(this, Dots);
}
