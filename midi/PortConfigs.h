// SPDX-License-Identifier: MIT
// Per-port, per-channel model of what the song has set: controller values,
// program and bank, pitch bend. The master controls attach a gain and a mode
// to a controller; the value sent is formed from the song's value, the gain
// and the mode. Every datum is an independent integer read and written
// without a lock by the timer thread and the caller's thread, so each one is
// a relaxed atomic.
#pragma once

#include "MidiExport.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

enum TMidiPortConfigControlMode : int { pmNormal, pmRatio, pmDirect, pmPanpod };

// The effective value of a controller with song value V, gain G and Mode,
// limited to 0..127.
QM_MIDI_API int MidiOutValue(int V, int G, TMidiPortConfigControlMode Mode);

// One controller of one channel.
class QM_MIDI_API TMidiPortConfigControl {
public:
    TMidiPortConfigControl() = default;
    TMidiPortConfigControl(const TMidiPortConfigControl&) = delete;
    TMidiPortConfigControl& operator=(const TMidiPortConfigControl&) = delete;

    int Value() const { return FValue.load(std::memory_order_relaxed); }
    void SetValue(int aValue) { FValue.store(aValue, std::memory_order_relaxed); }
    int Gain() const { return FGain.load(std::memory_order_relaxed); }
    // Accepts 0..127; any other value is ignored.
    void SetGain(int aGain);
    // Writes any gain (the master volume and pan use 0..255).
    void SetGainUnchecked(int aGain) { FGain.store(aGain, std::memory_order_relaxed); }
    TMidiPortConfigControlMode Mode() const { return FMode.load(std::memory_order_relaxed); }
    void SetMode(TMidiPortConfigControlMode aMode) { FMode.store(aMode, std::memory_order_relaxed); }

    int OutValue() const { return MidiOutValue(Value(), Gain(), Mode()); }
    void Assign(const TMidiPortConfigControl& Source);
    void Refresh() {}

private:
    std::atomic<int> FValue{127};
    std::atomic<int> FGain{0};
    std::atomic<TMidiPortConfigControlMode> FMode{pmNormal};
};

// Controllers 120 to 127 are the channel-mode messages: they act on the
// channel (sound off, reset, local control, mono and poly) and are no state of it.
inline constexpr int MidiChannelModeFirst = 120;
inline constexpr int MidiResetAllControllers = 121;
inline constexpr int MidiPitchBendCentre = 8192;
struct QM_MIDI_API TMidiControllerValue {
    int CtrlNo;
    int Value;
};
// What "reset all controllers" puts back (besides the pitch bend): modulation,
// expression, the pedals, and no parameter selected.
inline constexpr TMidiControllerValue MidiResetControllerValues[] = {
    {1, 0}, {11, 127}, {64, 0}, {65, 0}, {66, 0}, {67, 0}, {69, 0}, {98, 127}, {99, 127}, {100, 127}, {101, 127}};

// A 14-bit value made of two 7-bit halves: Msb is bits 0..6, Lsb bits 7..13.
class QM_MIDI_API TMidiPortConfigControlData {
public:
    TMidiPortConfigControlData() = default;
    TMidiPortConfigControlData(const TMidiPortConfigControlData&) = delete;
    TMidiPortConfigControlData& operator=(const TMidiPortConfigControlData&) = delete;

    int Value() const { return FValue.load(std::memory_order_relaxed); }
    void SetValue(int aValue) { FValue.store(aValue, std::memory_order_relaxed); }
    int Msb() const { return Value() & 0x7F; }
    int Lsb() const { return (Value() >> 7) & 0x7F; }
    void SetMsb(int aByte) { SetValue((Value() & ~0x7F) | (aByte & 0x7F)); }
    void SetLsb(int aByte) { SetValue((Value() & ~(0x7F << 7)) | ((aByte & 0x7F) << 7)); }
    void Assign(const TMidiPortConfigControlData& Source) { SetValue(Source.Value()); }

private:
    std::atomic<int> FValue{0};
};

// A channel's sound: program number and bank select.
class QM_MIDI_API TMidiPortConfigTone {
public:
    int No() const { return FNo.load(std::memory_order_relaxed); }
    void SetNo(int aNo) { FNo.store(aNo, std::memory_order_relaxed); }
    TMidiPortConfigControlData& Bank() { return FBank; }
    const TMidiPortConfigControlData& Bank() const { return FBank; }
    // The bank that was selected when the program last changed: a bank select
    // takes effect with the next program change, so the two go out together.
    TMidiPortConfigControlData& ProgramBank() { return FProgramBank; }
    const TMidiPortConfigControlData& ProgramBank() const { return FProgramBank; }
    void Assign(const TMidiPortConfigTone& Source);

private:
    std::atomic<int> FNo{0};
    TMidiPortConfigControlData FBank;
    TMidiPortConfigControlData FProgramBank;
};

class QM_MIDI_API TMidiPortConfigChannel {
public:
    static constexpr int ControlCount = 256;

    TMidiPortConfigChannel() {
        for (auto& p : FPrns) p.SetValue(-1);
    }

    TMidiPortConfigControl& Controls(int n) { return FControls[static_cast<size_t>(n & 0xFF)]; }
    const TMidiPortConfigControl& Controls(int n) const { return FControls[static_cast<size_t>(n & 0xFF)]; }
    TMidiPortConfigTone& Tone() { return FTone; }
    const TMidiPortConfigTone& Tone() const { return FTone; }
    TMidiPortConfigControlData& PitchBend() { return FPitchBend; }
    const TMidiPortConfigControlData& PitchBend() const { return FPitchBend; }

    // The registered parameters a seek brings back: 0 pitch-bend range, 1 fine
    // tuning, 2 coarse tuning. Msb is the data entry (controller 6), Lsb its
    // fine part (38); Value -1 while the song has not set the parameter.
    static constexpr int PrnCount = 3;
    TMidiPortConfigControlData& Prns(int n) { return FPrns[static_cast<size_t>(n)]; }
    const TMidiPortConfigControlData& Prns(int n) const { return FPrns[static_cast<size_t>(n)]; }
    // The registered parameter that data entry writes, or -1 (none, another
    // one, or a non-registered parameter is selected).
    int PrnIndex() const { return FPrnIndex.load(std::memory_order_relaxed); }
    void SetPrnIndex(int n) { FPrnIndex.store(n, std::memory_order_relaxed); }

    // Controllers, tone, pitch bend and the registered parameters.
    void Assign(const TMidiPortConfigChannel& Source);

private:
    std::array<TMidiPortConfigControl, ControlCount> FControls;
    TMidiPortConfigTone FTone;
    TMidiPortConfigControlData FPitchBend;
    std::array<TMidiPortConfigControlData, PrnCount> FPrns{};
    std::atomic<int> FPrnIndex{-1};
};

// One output port: 16 channels.
class QM_MIDI_API TMidiPortConfig {
public:
    static constexpr int ChannelCount = 16;

    TMidiPortConfigChannel& Channels(int n) { return FChannels[static_cast<size_t>(n & 0x0F)]; }
    const TMidiPortConfigChannel& Channels(int n) const { return FChannels[static_cast<size_t>(n & 0x0F)]; }
    void Assign(const TMidiPortConfig& Source);

private:
    std::array<TMidiPortConfigChannel, ChannelCount> FChannels;
};

// Owning list of port states; the index of an entry is its port number.
class QM_MIDI_API TMidiPortConfigs {
public:
    TMidiPortConfigs() = default;
    TMidiPortConfigs(const TMidiPortConfigs&) = delete;
    TMidiPortConfigs& operator=(const TMidiPortConfigs&) = delete;

    TMidiPortConfig* Add();
    void Delete(int i);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    TMidiPortConfig* Items(int i) const;
    TMidiPortConfig* operator[](int i) const { return Items(i); }
    // Adds entries until port aPort exists.
    void GrowTo(int aPort);
    // A deep copy of Source; nothing happens when Source is absent.
    void Assign(const TMidiPortConfigs* Source);

    // The master controls: a gain and a mode on controller CtrlNo of every
    // channel of every port, and every mode back to normal. They are kept
    // for the ports made later (a new song's, a port a song names).
    void SetControlGain(int CtrlNo, int Gain, TMidiPortConfigControlMode Mode);
    void ClearControlModes();

private:
    struct TMasterControl {
        int Gain = 0;
        TMidiPortConfigControlMode Mode = pmNormal;
    };
    void ApplyMaster(TMidiPortConfig& Config) const;

    // Frees the spare storage, in which nothing lives.
    struct TSpareDelete {
        void operator()(TMidiPortConfig* p) const noexcept { ::operator delete(p); }
    };

    std::vector<std::unique_ptr<TMidiPortConfig>> FItems;
    // The storage of a port state, kept by Clear for the next Add (nothing
    // lives in it).
    std::unique_ptr<TMidiPortConfig, TSpareDelete> FSpare;
    std::array<TMasterControl, TMidiPortConfigChannel::ControlCount> FMaster{};
};
