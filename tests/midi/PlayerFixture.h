// SPDX-License-Identifier: MIT
// Small Standard MIDI Files built from bytes, and a component that plays them
// on the manual clock into the recording back-end.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "midi/ManualTimerDriver.h"
#include "midi/MidiPlayV.h"
#include "midi/backend/RecordBackend.h"

// One track chunk, written event by event (delta time, then the event's bytes).
class TSmfTrackBytes {
public:
    TSmfTrackBytes& Ev(uint32_t Delta, std::initializer_list<int> Bytes) {
        Vlq(Delta);
        for (int b : Bytes) FData.push_back(static_cast<uint8_t>(b));
        return *this;
    }
    TSmfTrackBytes& Meta(uint32_t Delta, int Type, const std::vector<uint8_t>& Data) {
        Vlq(Delta);
        FData.push_back(0xFF);
        FData.push_back(static_cast<uint8_t>(Type));
        Vlq(static_cast<uint32_t>(Data.size()));
        FData.insert(FData.end(), Data.begin(), Data.end());
        return *this;
    }
    TSmfTrackBytes& Text(uint32_t Delta, int Type, const std::string& S) {
        return Meta(Delta, Type, std::vector<uint8_t>(S.begin(), S.end()));
    }
    TSmfTrackBytes& Tempo(uint32_t Delta, uint32_t Us) {
        return Meta(Delta, 0x51, {uint8_t(Us >> 16), uint8_t(Us >> 8), uint8_t(Us)});
    }
    TSmfTrackBytes& TimeSig(uint32_t Delta, int Num, int DenPow) {
        return Meta(Delta, 0x58, {uint8_t(Num), uint8_t(DenPow), 24, 8});
    }
    TSmfTrackBytes& Sysex(uint32_t Delta, const std::vector<uint8_t>& WithF0) {
        Vlq(Delta);
        FData.push_back(0xF0);
        Vlq(static_cast<uint32_t>(WithF0.size() - 1));
        FData.insert(FData.end(), WithF0.begin() + 1, WithF0.end());
        return *this;
    }
    TSmfTrackBytes& End(uint32_t Delta = 0) { return Meta(Delta, 0x2F, {}); }
    const std::vector<uint8_t>& Data() const { return FData; }

private:
    void Vlq(uint32_t v) {
        uint8_t tmp[5];
        int n = 0;
        tmp[n++] = v & 0x7F;
        while (v >>= 7) tmp[n++] = 0x80 | (v & 0x7F);
        while (n) FData.push_back(tmp[--n]);
    }
    std::vector<uint8_t> FData;
};

inline std::vector<uint8_t> SmfBytes(int Division, const std::vector<TSmfTrackBytes>& Tracks, int Format = 1) {
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, uint8_t(Format), 0, uint8_t(Tracks.size()),
                                uint8_t(Division >> 8), uint8_t(Division)};
    for (const auto& t : Tracks) {
        const auto& d = t.Data();
        const uint32_t n = static_cast<uint32_t>(d.size());
        out.insert(out.end(), {'M', 'T', 'r', 'k', uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
        out.insert(out.end(), d.begin(), d.end());
    }
    return out;
}

// Each test process writes its own files: the tests run in parallel.
inline std::string WriteTempFile(const std::vector<uint8_t>& Bytes, const std::string& Name) {
    const std::string path = testing::TempDir() + std::to_string(::getpid()) + "_" + Name;
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    return path;
}

// A component on the manual clock with Devices recording devices.
class TPlayerFixture : public testing::Test {
protected:
    explicit TPlayerFixture(int Devices = 2)
        : Recorder(std::make_shared<TMidiRecordBackend>(Devices, [this] { return Driver.Clock(); })) {
        TMidiPlayVSetup setup;
        setup.Backends = {Recorder};
        setup.TimerDriver = &Driver;
        Midi = std::make_unique<TMidiPlayV>(setup);
    }

    void OpenDevices(std::initializer_list<int> DeviceNos) {
        for (int no : DeviceNos) Midi->PlayDevices().Add(no, false);
        Midi->Open();
    }
    void Load(const std::vector<uint8_t>& Bytes) {
        const std::string path = WriteTempFile(Bytes, "midi_a_song.mid");
        const bool loaded = Midi->LoadFromFile(path);
        std::remove(path.c_str());
        ASSERT_TRUE(loaded);
    }
    // Plays from the current position and runs the timer for Ms of clock time.
    void PlayFor(uint32_t Ms) {
        ASSERT_TRUE(Midi->Play());
        Driver.Run(Ms);
    }
    // Channel messages of one kind (upper four bits of the status) sent so far.
    std::vector<TMidiRecord> Sent(int Kind, int Device = -1) const {
        std::vector<TMidiRecord> out;
        for (const auto& r : Recorder->Shorts(Device))
            if ((r.Status() >> 4) == Kind) out.push_back(r);
        return out;
    }

    TManualTimerDriver Driver;
    std::shared_ptr<TMidiRecordBackend> Recorder;
    std::unique_ptr<TMidiPlayV> Midi;
};
