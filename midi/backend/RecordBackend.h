// SPDX-License-Identifier: MIT
// A back-end that plays nothing and keeps every message it is given, with the
// clock time and the device, so that tests can see what was sent and when.
#pragma once

#include "../MidiExport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "MidiOutBackend.h"

struct QM_MIDI_API TMidiRecord {
    enum TKind { rkShort, rkLong, rkReset };
    TKind Kind = rkShort;
    uint32_t Time = 0;  // the clock when the message was handed over
    int64_t DueUs = -1;  // the time it was given to sound at (microseconds); -1: sent at once
    int Device = 0;     // index of the device within the back-end
    uint32_t Msg = 0;   // channel message, packed as sent
    std::vector<uint8_t> Bytes;  // system-exclusive message

    int Status() const { return static_cast<int>(Msg & 0xFF); }
    int Data1() const { return static_cast<int>((Msg >> 8) & 0xFF); }
    int Data2() const { return static_cast<int>((Msg >> 16) & 0xFF); }
};

class QM_MIDI_API TMidiRecordBackend final : public TMidiOutBackend {
public:
    // DeviceCount devices named "Recorder 0", "Recorder 1", ...; Clock stamps the messages.
    explicit TMidiRecordBackend(int DeviceCount = 1, std::function<uint32_t()> Clock = {});

    std::vector<TMidiDeviceCaps> Enumerate() override;
    std::unique_ptr<TMidiOutPort> Open(int Index) override;

    // Devices whose Open fails.
    void FailOpen(int Index);

    std::vector<TMidiRecord> Records() const;
    // Channel messages only, optionally of one device.
    std::vector<TMidiRecord> Shorts(int Device = -1) const;
    void ClearRecords();
    int OpenPorts() const;
    // The output level a port was set to last (1 until one is set); not a record.
    double OutputLevel() const;

private:
    friend class TMidiRecordPort;
    void Keep(TMidiRecord r);
    void PortClosed();

    int FDeviceCount;
    std::function<uint32_t()> FClock;
    std::set<int> FFailing;
    mutable std::mutex FLock;
    std::vector<TMidiRecord> FRecords;
    int FOpenPorts = 0;
    double FOutputLevel = 1.0;
};
