// SPDX-License-Identifier: MIT
// TMidiPlayV: a MIDI sequencer component. It lists the system's MIDI outputs,
// reads a Standard MIDI File into an event model, plays it on its own
// millisecond timer, seeks, loops and reports tempo, lyrics, beats and the
// sound module's display.
//
// Threads: construction, Open, Close, loading, seeking and the master controls
// run on the caller's thread; the playback step and the notifications run on
// the timer's thread. A notification handler may call Stop or Close of the
// same component (nothing more of the song goes out after it); it must not
// call Play or wait for the caller's thread. The output-done notices are
// handled on the creating thread by ProcessNotices().
#pragma once

#include "MidiExport.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "EventArena.h"
#include "FileStream.h"
#include "ListIntItems.h"
#include "LoadBudget.h"
#include "MMTimer.h"
#include "MidiDevices.h"
#include "MidiLongMsgBufItems.h"
#include "MidiLoopMarkers.h"
#include "MidiLoops.h"
#include "MidiMetronome.h"
#include "MidiNoticeWindow.h"
#include "MidiPlayDevices.h"
#include "backend/MidiOutBackend.h"

class TMidiEventItems;
class TMidiEventExclusiveItems;
class TMidiEventItemTracks;
class TMidiEventItemTrack;
class TMidiEventItemStanderd;
class TMidiEventItemShort;
class TMidiEventItemLong;
class TMidiEventItemVibrant;
class TMidiEventItemRhythm;
class TMidiPortConfigs;
class TMidiPortConfigControl;
class TMidiWaitItems;
class TMidiFileStream;
class TMidiPlayV;

using TMidiNotifyEvent = std::function<void(TMidiPlayV* Sender)>;
using TMidiOutVibrantEvent = std::function<void(TMidiPlayV* Sender, int aVibrant, int aRhythm)>;
using TMidiOutRhythmEvent = std::function<void(TMidiPlayV* Sender, int aBunshi, int aBunbo, int aDivision)>;
using TMidiOutTempoEvent = std::function<void(TMidiPlayV* Sender, double aTempo)>;
using TMidiOutLyricEvent = std::function<void(TMidiPlayV* Sender, const std::string& aStr)>;
using TMidiOutLcdStrEvent = std::function<void(TMidiPlayV* Sender, const std::string& aStr)>;
using TMidiOutLcdDotEvent = std::function<void(TMidiPlayV* Sender, TListIntItems* aDots)>;
using TMidiOutErrorEvent = std::function<void(TMidiPlayV* Sender, const std::string& aMessage)>;

// Where a component gets its outputs and its timer from. The defaults are the
// system's: the built-in synthesizer and the ALSA sequencer, and the steady clock.
struct QM_MIDI_API TMidiPlayVSetup {
    TMidiBackendList Backends = DefaultMidiBackends();
    TMMTimerDriver* TimerDriver = nullptr;  // nullptr: SteadyTimerDriver()
};

// Ownership: the component owns its song, lists, devices and outputs; the
// references and pointers its accessors return stay valid until the next load
// (the song's lists) or the component's end. It is neither copied nor moved.
class QM_MIDI_API TMidiPlayV {
public:
    // The system's outputs and the steady clock. The thread that makes the
    // component is its owner: ProcessNotices() belongs to it.
    TMidiPlayV();
    // The outputs and the timer of Setup (a driver given there must outlive
    // the component).
    explicit TMidiPlayV(TMidiPlayVSetup Setup);
    // Stops playback, turns the notes off and closes the outputs.
    virtual ~TMidiPlayV();
    TMidiPlayV(const TMidiPlayV&) = delete;
    TMidiPlayV& operator=(const TMidiPlayV&) = delete;

    // ---- properties (the caller's thread unless said otherwise)
    // The loaded song's events in play order, beat positions included.
    TMidiEventItems& Events() { return *FEvents; }
    // The output devices the back-ends offer, listed when the component was made.
    TMidiDevices& Devices() { return *FDevices; }
    // The devices to play on: entry N is the song's port N. Set before Open.
    TMidiPlayDevices& PlayDevices() { return *FPlayDevices; }
    // Ticks a quarter note, from the file's header.
    int Division() const { return FDivision; }
    // The jumps playback takes (LoopAdd adds one).
    TMidiLoops& Loops() { return *FLoops; }
    // The loop the loaded song marks for itself (controller 111, controllers
    // 116/117, "loopStart"/"loopEnd" markers; see MidiLoopMarkers.h). To play
    // it, exact to the tick: LoopAddTicks(m.EndTick, m.StartTick, true).
    const TMidiLoopMarkers& LoopMarkers() const { return FLoopMarkers; }
    TMidiWaitItems& Waits() { return *FWaits; }
    TMidiEventExclusiveItems& Vibrants() { return *FVibrants; }
    TMidiEventItemVibrant* Vibrant() const { return FVibrant.load(); }
    double Tempo() const;  // beats per minute; 0 when no tempo is known
    TMidiEventItemTracks& Tracks() { return *FTracks; }
    std::string Title() const;
    TMidiEventExclusiveItems& Markers() { return *FMarkers; }
    TMidiEventExclusiveItems& Rhythms() { return *FRhythms; }
    TMidiEventItemRhythm* Rhythm() const { return FRhythm.load(); }
    TMidiEventExclusiveItems& Tempos() { return *FTempos; }
    TMidiEventExclusiveItems& Lyrics() { return *FLyrics; }
    // The play position: the index into Events() of the next event. Any thread.
    int PlayIndex() const { return FPlayIndex.load(); }
    // 1 is the song's own tempo. Any thread.
    double PlaySpeed() const { return FPlaySpeed.load(); }
    // Above 0 and at most 100; anything else (0, negative, not finite) throws
    // std::invalid_argument and leaves the speed as it was.
    void SetPlaySpeed(double Value);
    // The play position in milliseconds of the song at speed 1. Any thread.
    int PlayMs() const { return FPlayMs.load(); }
    // Moves the play position to a time; PlaySetting then restores the state there.
    void SetPlayMs(int Value);
    int PlayDelta() const { return FPlayDelta.load(); }
    // The song's length in milliseconds (its last event).
    int MsLast() const;
    // The last lyric played. Any thread.
    std::string Lyric() const;
    // The master volume: a gain on every channel's volume, 0 to 255 (127
    // leaves the song's values as they are). Read on any thread.
    int Volume() const { return FVolume.load(); }
    void SetVolume(int Value);
    // The master pan: below 64 pulls every channel's pan left, above 64
    // right; 64 leaves the song's. Read on any thread.
    int Panpot() const { return FPanpot.load(); }
    void SetPanpot(int Value);
    TListIntItems* LcdDots() const { return FLcdDots.load(); }
    std::string LcdStr() const;
    // Whether the timer is playing the song. Any thread.
    bool Playing() const { return FPlaying.load(); }
    // The playback step's period in milliseconds (5 by default).
    int Interval() const { return FInterval.load(); }
    void SetInterval(int Value);
    // Whether Open succeeded and Close has not been called since. Any thread.
    bool Opened() const { return FOpened.load(); }
    int FormatMode() const { return FFormatMode; }
    int TrackCnt() const { return FTrackCnt; }
    bool Compression() const { return FCompression; }
    // Bytes of the loaded file the reader skipped as damaged: data bytes with
    // no status before them, system common and real-time messages inside a
    // track, and whatever follows a track's end-of-track inside its chunk.
    int64_t SkippedBytes() const { return FSkippedBytes; }
    int DeltaLast() const { return FDeltaLast; }
    TMidiPortConfigs& PortConfigs() { return *FPortConfigs; }
    TMidiMetronome& Metronome() { return *FMetronome; }
    int DirectVolume() const { return FDirectVolume.load(); }
    void SetDirectVolume(int Value);
    int DirectExpression() const { return FDirectExpression.load(); }
    void SetDirectExpression(int Value);
    bool KaraokeMode() const { return FKaraokeMode; }
    void SetKaraokeMode(bool Value) { FKaraokeMode = Value; }
    TMidiNoticeWindow* Handle() const { return FHandle.get(); }
    TMMTimer& Timer() { return *FTimer; }
    // The track being read by the loader.
    TMidiEventItemTrack* CurrentTrack() const { return FTrack; }
    const TListIntItems& OutMidiPorts() const { return *FOutMidiPorts; }
    // Number of system-exclusive buffers not yet returned.
    int LongMsgBufCount() const;

    // ---- events (assign before playing; an empty one is skipped). They are
    // called on the timer's thread: keep them short and hand what they report
    // to your own thread; never wait in them for the caller's thread.
    TMidiOutVibrantEvent& OnVibrant() { return FOnVibrant; }
    TMidiOutRhythmEvent& OnRhythm() { return FOnRhythm; }
    TMidiOutTempoEvent& OnTempo() { return FOnTempo; }
    TMidiOutLyricEvent& OnLyric() { return FOnLyric; }
    TMidiOutLcdDotEvent& OnLcdDot() { return FOnLcdDot; }
    TMidiOutLcdStrEvent& OnLcdStr() { return FOnLcdStr; }
    TMidiNotifyEvent& OnStop() { return FOnStop; }
    // An error raised while an event played (a handler that threw, mostly).
    // The event counts as played and playback goes on; each failing event is
    // reported once, on the timer's thread. Unassigned: the message goes to stderr.
    TMidiOutErrorEvent& OnError() { return FOnError; }

    // ---- devices and output (the caller's thread)
    // Opens the devices of PlayDevices(); false when one cannot be opened
    // (those that opened stay open until Close).
    bool Open();
    // Stops playback, turns the notes off and closes every output.
    bool Close();
    void SendControlChange(int ControlNo);
    void ClearControlChange();
    void SetControlGain(int CtrlNo, int Gain, int Mode);
    void SendShortMsg(int Port, int Status, int Channel, int Data1, int Data2);
    // On every opened output and channel: the hold pedals up, then all notes off.
    void AllNotesOff();
    void ResetOutputs();
    // Output handle for a track's events; 0 when the message is to be dropped.
    int32_t TrackOutput(int Track) const;
    // Handles the pending output-done notices; call on the creating thread.
    int ProcessNotices();

    // ---- file (reader, the caller's thread)
    // Reads a Standard MIDI File in place of the current song and sets the
    // play position to its start. A file that cannot be read throws
    // EMidiFileError naming the file and the reason (EMidiLoadBudget when it
    // would take too much memory); a damaged one is read as far as it makes
    // sense (SkippedBytes).
    // A file larger than MaxSize bytes is refused (a program may set a lower limit).
    bool LoadFromFile(const std::string& FileName, int64_t MaxSize = TMidiFileStream::MaxFileSize);
    // Milliseconds of the song (at speed 1) at a tick, and the tick at a time.
    int TickToTime(int aTick);
    int TimeToTick(int aTime);

    // ---- playback (the caller's thread)
    // Starts the timer from the play position; false when no timer can be had.
    // OnStop is called (on the timer's thread) when the song ends.
    bool Play();
    // Stops the timer and turns the sounding notes off; the play position stays.
    bool Stop();

    // ---- seeking and loops (the caller's thread, while stopped)
    // Moves the play position to a measure and beat (both from 0).
    bool PlayVibrant(int aVibrant, int aRhythm);
    // Brings the outputs to the song's state at the play position (programs,
    // controllers, pitch bends, resets), replaying what lies before it;
    // ExMode true updates only the component's model and sends nothing.
    bool PlaySetting(bool ExMode);
    // Adds a jump: at FromVibrant:FromRhythm playback goes on from
    // ToVibrant:ToRhythm. Taken once; with Reset, every time (for ever).
    void LoopAdd(int FromVibrant, int FromRhythm, int ToVibrant, int ToRhythm, bool Reset);
    // A loop by ticks, exact to the tick: when playback reaches the first event
    // at or after FromTick (the events of FromTick belong to the next time
    // round) it goes on at the first event at or after ToTick, with the time
    // past FromTick carried. Taken once, or as often as the returned loop's
    // SetRepeat says; Reset: for ever (see LoopAdd). A loop may end at the
    // song's very end. Call while stopped, after loading.
    TMidiLoop* LoopAddTicks(int FromTick, int ToTick, bool Reset);
    void RefreshPosition();
    int CheckLoop(int Index);

    // ---- called by the events during playback (the timer's thread); a
    // program does not call these, a derived class may override the virtual ones
    virtual void OutShortMsg(int Track, TMidiEventItemShort* Item);
    virtual void OutLongMsg(int Track, TMidiEventItemLong* Item);
    virtual void OutCtrlChange(int Track, int Status, int CtrlNo, int Value);
    virtual void DoTimer(int Elapsed);
    virtual void DoStop();
    virtual void DoVibrant(TMidiEventItemVibrant* Item);
    virtual void DoTempo(int aTempo);
    virtual void DoLyric(const std::string& Str);
    virtual void DoLcdStr(const std::string& Str);
    virtual void DoLcdDot(TListIntItems* Dots);
    void DoRhythm(TMidiEventItemRhythm* Item);
    void StoreCtrlChange(int Track, int Status, int CtrlNo, int Value);
    void StoreProgram(int Track, int Status, int Program);
    void StorePitchBend(int Track, int Status, int Data1, int Data2);
    void ResetPortConfig(int Track);
    int OutValue(const TMidiPortConfigControl& Control) const;

    // The timer's handler: one playback step with the lap time.
    void TimerEvent(TMMTimer* Sender);
    virtual bool IsEnd(int Index);
    // The index of the first event at or after a tick; -1 past the last.
    int TickIndex(int aTick);
    void MetronomeNote(const TMidiMetronomeSound& Sound, bool On);

private:
    // reader helpers (the loader's files)
    void ClearSong();
    void ReadHeader(TMidiFileStream& stm);
    // Reads a track's events into the arena of the song's list (not yet
    // into the list).
    void ReadTrack(TMidiFileStream& stm, int aTrack);
    void SkipStrayMessage(TMidiFileStream& stm, int aLength);
    // Counts what a long event just read holds; refuses a song past its budget.
    void TakeLongEvent(const TMidiEventItemLong& Item);
    // Bytes the song's lists, events and tracks hold.
    size_t SongBytes() const;
    // Bytes a beat grid of Beats quarter notes takes until the load is done.
    size_t GridBytes(int64_t Beats) const;
    // Where the events of the song were made in its list's arena: each
    // track's from its mark to the next one's, then the beat grid, then the
    // beat position at the end of a loop that ends with the song (if any).
    struct TSongRuns {
        std::vector<TMidiEventArena::TMark> Tracks;
        TMidiEventArena::TMark Grid;
        TMidiEventArena::TMark EndBeat;
        TMidiEventArena::TMark End;
    };
    // Makes the beat grid after the tracks' events.
    void MakeVibrants(TSongRuns& Runs);
    // Makes the one list of the song in tick order from the tracks' events
    // and the beat grid, and gives every event its time and its place in the
    // list.
    void MergeSong(const TSongRuns& Runs);
    // Puts the beat positions a loop names before the song's events of their tick.
    void PlaceLoopMarkers();

    // seeking helpers
    int MsIndex(int ms);
    // The first event of the tick of the event at Index.
    int FirstIndexAtTick(int Index);
    int VibrantIndex(int aVibrant, int aRhythm);
    void ResetLoops();
    // An armed loop jumps from Index next: the song's last event is then a
    // place to pass, not its end.
    bool LoopPendingAt(int Index) const;
    void SendConfigDiff(TMidiPortConfigs& Old, TMidiPortConfigs& New);
    // Replays events First..Until-1 into the controller model (ExMode) or to
    // the outputs as well, and brings the outputs to the song's state there.
    void ReplayAndChase(int First, int Until, bool ExMode);
    void SendResetAllControllers(int Track, int Status);

    // output helpers
    // Silences and closes the outputs FOutMidiPorts names (the handles stay listed).
    void CloseOutputs();
    void WndProc(uint32_t Msg, uintptr_t WParam, uintptr_t LParam);
    void SendToHandle(int32_t Handle, uint32_t Msg);
    void EndOfPlay();
    void ReportError(const char* What);
    // Sends the note-off of a metronome click that is sounding.
    void EndClick();
    bool OnTimerThread() const;
    // When an event of the step at StepUs fell due, on the timer driver's microsecond clock.
    int64_t DueUs(int EventMs, int64_t StepUs, int64_t EarliestUs) const;
    // The due time the playback step gives what it sends; -1 (outside a step): at once.
    int64_t SendAtUs() const;

    std::unique_ptr<TMidiEventItems> FEvents;
    std::unique_ptr<TMidiNoticeWindow> FHandle;
    int FTrackCnt = 0;
    int FFormatMode = 0;
    int FDivision = 0;
    int FDeltaDiv = 0;
    bool FEndFlag = false;
    bool FCompression = false;
    int64_t FSkippedBytes = 0;
    // While loading: the events read, and those that may mark a loop.
    int FReadCount = 0;
    std::unique_ptr<TMidiEventExclusiveItems> FLoopEvents;
    TMidiLoadBudget FBudget;
    std::unique_ptr<TMMTimer> FTimer;
    std::atomic<int> FPlayIndex{0};
    std::atomic<int> FPlayIndexOld{0};
    std::atomic<int> FPlayMs{0};
    std::atomic<int> FPlayDelta{0};
    // The part of a millisecond the play clock has run but not yet counted
    // (a speed such as 1.1 advances it by fractions); written by the step.
    double FPlayMsCarry = 0.0;
    std::unique_ptr<TMidiDevices> FDevices;
    std::unique_ptr<TMidiLoops> FLoops;
    TMidiLoopMarkers FLoopMarkers;
    std::atomic<int> FLoopIndex{0};
    int FDeltaLast = 0;
    int FMsLast = 0;
    int FMsMarkerLast = 0;
    std::unique_ptr<TMidiEventExclusiveItems> FVibrants;
    std::atomic<TMidiEventItemVibrant*> FVibrant{nullptr};
    std::unique_ptr<TMidiEventExclusiveItems> FTempos;
    std::atomic<int> FTempo{0};
    std::unique_ptr<TMidiEventExclusiveItems> FRhythms;
    std::atomic<TMidiEventItemRhythm*> FRhythm{nullptr};
    std::unique_ptr<TMidiEventExclusiveItems> FLyrics;
    std::string FLyric;
    std::unique_ptr<TMidiEventItemTracks> FTracks;
    TMidiEventItemTrack* FTrack = nullptr;
    std::unique_ptr<TMidiEventExclusiveItems> FMarkers;
    std::unique_ptr<TMidiPlayDevices> FPlayDevices;
    std::unique_ptr<TListIntItems> FOutMidiPorts;
    std::unique_ptr<TMidiLongMsgBufItems> FOutMidiBufList;
    std::unique_ptr<TListIntItems> FOutMidiBufPortList;
    std::unique_ptr<TMidiPortConfigs> FPortConfigs;
    std::unique_ptr<TMidiWaitItems> FWaits;
    std::atomic<int> FInterval{5};
    std::atomic<bool> FOpened{false};
    std::atomic<int> FWait{0};
    std::atomic<int> FVolume{128};
    std::atomic<int> FPanpot{64};
    std::string FLcdStr;
    std::atomic<TListIntItems*> FLcdDots{nullptr};
    std::atomic<bool> FSeeked{false};
    std::atomic<double> FPlaySpeed{1.0};
    std::atomic<int64_t> FSendAtUs{-1};
    std::atomic<bool> FPlaying{false};
    TMidiNotifyEvent FOnStop;
    TMidiOutTempoEvent FOnTempo;
    TMidiOutLyricEvent FOnLyric;
    TMidiOutRhythmEvent FOnRhythm;
    TMidiOutVibrantEvent FOnVibrant;
    TMidiOutLcdStrEvent FOnLcdStr;
    TMidiOutLcdDotEvent FOnLcdDot;
    TMidiOutErrorEvent FOnError;
    std::unique_ptr<TMidiMetronome> FMetronome;
    bool FMetronomeNoteOn = false;
    std::unique_ptr<TMidiMetronomeSound> FMetronomeSound;
    std::atomic<int> FDirectVolume{0};
    std::atomic<int> FDirectExpression{0};
    bool FKaraokeMode = false;
    int FOldMetronomeChannel = 0;

    // Platform side: the back-ends, the opened ports by handle, and the locks.
    TMidiBackendList FBackends;
    mutable std::mutex FOutputsLock;   // the opened ports
    std::vector<std::pair<int32_t, std::unique_ptr<TMidiOutPort>>> FOutputs;
    int32_t FNextHandle = 1;
    mutable std::mutex FBufLock;       // FOutMidiBufList and FOutMidiBufPortList together
    mutable std::mutex FTextLock;      // FLyric and FLcdStr
    std::mutex FControlLock;           // caller-side operations that stop and restart the timer
    std::mutex FStepLock;              // held by a playback step, and by SendControlChange to keep steps out
};
