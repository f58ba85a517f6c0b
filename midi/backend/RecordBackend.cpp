// SPDX-License-Identifier: MIT
#include "midi/backend/RecordBackend.h"

#include "midi/backend/OutputLevel.h"

// Turns each message or reset sent through an opened port into one TMidiRecord in the back-end's
// list, so that all ports share a single order. A port fills in the kind, the content and any due
// time, Send adds the device, and Keep stamps the clock and appends. The list, the count of open
// ports, the failing devices and the output level belong to the back-end and are guarded by its
// FLock. Ports hold a plain reference to the back-end and call it even from their destructor, so
// it must outlive them.
class TMidiRecordPort final : public TMidiOutPort, public TMidiOutputLevel {
public:
    TMidiRecordPort(TMidiRecordBackend& Owner, int Device) : FOwner(Owner), FDevice(Device) {}
    ~TMidiRecordPort() override { FOwner.PortClosed(); }

    void ShortMsg(uint32_t Msg) override {
        TMidiRecord r;
        r.Kind = TMidiRecord::rkShort;
        r.Msg = Msg;
        Send(std::move(r));
    }
    void LongMsg(const uint8_t* Data, size_t Len) override {
        TMidiRecord r;
        r.Kind = TMidiRecord::rkLong;
        // With Len 0 the pointer is not touched and Bytes stays empty; the record is still kept.
        if (Len) r.Bytes.assign(Data, Data + Len);
        Send(std::move(r));
    }
    void ShortMsgAt(uint32_t Msg, int64_t DueUs) override {
        TMidiRecord r;
        r.Kind = TMidiRecord::rkShort;
        r.Msg = Msg;
        r.DueUs = DueUs;
        Send(std::move(r));
    }
    void LongMsgAt(const uint8_t* Data, size_t Len, int64_t DueUs) override {
        TMidiRecord r;
        r.Kind = TMidiRecord::rkLong;
        if (Len) r.Bytes.assign(Data, Data + Len);
        r.DueUs = DueUs;
        Send(std::move(r));
    }
    void Reset() override {
        TMidiRecord r;
        r.Kind = TMidiRecord::rkReset;
        Send(std::move(r));
    }
    // One level serves the whole back-end: the last call from any port wins.
    void SetOutputLevel(double Factor) override {
        std::lock_guard<std::mutex> g(FOwner.FLock);
        FOwner.FOutputLevel = Factor;
    }

private:
    void Send(TMidiRecord r) {
        r.Device = FDevice;
        FOwner.Keep(std::move(r));
    }
    TMidiRecordBackend& FOwner;
    int FDevice;
};

TMidiRecordBackend::TMidiRecordBackend(int DeviceCount, std::function<uint32_t()> Clock)
    : FDeviceCount(DeviceCount), FClock(std::move(Clock)) {}

std::vector<TMidiDeviceCaps> TMidiRecordBackend::Enumerate() {
    std::vector<TMidiDeviceCaps> out;
    for (int i = 0; i < FDeviceCount; ++i) {
        TMidiDeviceCaps c;
        c.Name = "Recorder " + std::to_string(i);
        c.Technology = MOD_MIDIPORT;
        c.ChannelMask = 0xFFFF;
        out.push_back(c);
    }
    return out;
}

std::unique_ptr<TMidiOutPort> TMidiRecordBackend::Open(int Index) {
    std::lock_guard<std::mutex> g(FLock);
    // FFailing is looked up at each call, so FailOpen affects later opens and leaves ports already
    // open alone.
    if (Index < 0 || Index >= FDeviceCount || FFailing.count(Index)) return nullptr;
    ++FOpenPorts;
    return std::make_unique<TMidiRecordPort>(*this, Index);
}

void TMidiRecordBackend::FailOpen(int Index) {
    std::lock_guard<std::mutex> g(FLock);
    FFailing.insert(Index);
}

void TMidiRecordBackend::Keep(TMidiRecord r) {
    std::lock_guard<std::mutex> g(FLock);
    // Reading the clock under the lock keeps stamps in list order for a clock that never runs
    // backwards. The clock must not call back into this object, as the mutex is not recursive.
    // With no clock the stamp is 0.
    r.Time = FClock ? FClock() : 0;
    FRecords.push_back(std::move(r));
}

void TMidiRecordBackend::PortClosed() {
    std::lock_guard<std::mutex> g(FLock);
    --FOpenPorts;
}

std::vector<TMidiRecord> TMidiRecordBackend::Records() const {
    std::lock_guard<std::mutex> g(FLock);
    return FRecords;
}

// A negative Device matches all devices.
std::vector<TMidiRecord> TMidiRecordBackend::Shorts(int Device) const {
    std::lock_guard<std::mutex> g(FLock);
    std::vector<TMidiRecord> out;
    for (const auto& r : FRecords)
        if (r.Kind == TMidiRecord::rkShort && (Device < 0 || r.Device == Device)) out.push_back(r);
    return out;
}

void TMidiRecordBackend::ClearRecords() {
    std::lock_guard<std::mutex> g(FLock);
    FRecords.clear();
}

int TMidiRecordBackend::OpenPorts() const {
    std::lock_guard<std::mutex> g(FLock);
    return FOpenPorts;
}

double TMidiRecordBackend::OutputLevel() const {
    std::lock_guard<std::mutex> g(FLock);
    return FOutputLevel;
}
