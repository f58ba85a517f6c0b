// SPDX-License-Identifier: MIT
#include "midi/backend/AlsaSeqBackend.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "midi/MMTimerDriver.h"
#include "midi/backend/AlsaSeqCalls.h"

// One sequencer client for the back-end and every port it opens. The seam's
// calls are made under Lock; the client opens with the first need of it.
struct TAlsaSeqBackend::TClient {
    std::mutex Lock;
    std::shared_ptr<TAlsaSeqCalls> Calls;
    std::function<int64_t()> ClockUs;
    std::function<std::shared_ptr<TAlsaSeqCalls>()> Make;  // when Calls is made on first need
    bool Tried = false;
    bool Opened = false;
    int64_t OriginUs = 0;  // the clock's reading when the queue's clock was 0

    // With Lock held.
    bool Ready() {
        if (Tried) return Opened;
        Tried = true;
        if (!Calls && Make) Calls = Make();
        if (!Calls) return false;
        OriginUs = ClockUs();
        Opened = Calls->Open("Quillmarsh") == 0;
        if (Opened) OriginUs = ClockUs() - Calls->QueueUs();
        return Opened;
    }
};

namespace {

class TAlsaPort final : public TMidiOutPort {
public:
    TAlsaPort(std::shared_ptr<TAlsaSeqBackend::TClient> Client, int Port, std::string Name)
        : FClient(std::move(Client)), FPort(Port), FName(std::move(Name)) {}
    ~TAlsaPort() override {
        std::lock_guard<std::mutex> g(FClient->Lock);
        FClient->Calls->DeletePort(FPort);  // also removes its connection
    }

    void ShortMsg(uint32_t Msg) override { SendShort(Msg, -1); }
    void ShortMsgAt(uint32_t Msg, int64_t DueUs) override { SendShort(Msg, DueUs); }
    void LongMsg(const uint8_t* Data, size_t Len) override { SendLong(Data, Len, -1); }
    void LongMsgAt(const uint8_t* Data, size_t Len, int64_t DueUs) override { SendLong(Data, Len, DueUs); }

    // What waits on the queue is dropped; then the pedals go up and the notes off, at once.
    void Reset() override {
        int failed = 0;
        {
            std::lock_guard<std::mutex> g(FClient->Lock);
            failed = FClient->Calls->DropQueued(FPort);
            for (uint8_t ch = 0; ch < 16; ++ch) {
                for (int pedal : MidiHoldPedals) {
                    const uint8_t off[3] = {static_cast<uint8_t>(0xB0 | ch), static_cast<uint8_t>(pedal), 0};
                    const int err = FClient->Calls->Send(FPort, off, 3, -1);
                    if (err < 0) failed = err;
                }
                const uint8_t notesOff[3] = {static_cast<uint8_t>(0xB0 | ch), 123, 0};
                const int err = FClient->Calls->Send(FPort, notesOff, 3, -1);
                if (err < 0) failed = err;
            }
        }
        Check(failed, "resetting");
    }

private:
    void SendShort(uint32_t Msg, int64_t DueUs) {
        const uint8_t status = Msg & 0xFF;
        if (status < 0x80) return;
        const uint8_t bytes[3] = {status, static_cast<uint8_t>((Msg >> 8) & 0x7F),
                                  static_cast<uint8_t>((Msg >> 16) & 0x7F)};
        const int hi = status >> 4;
        const size_t n = (hi == 0xC || hi == 0xD) ? 2 : (status >= 0xF0 ? 1 : 3);
        Send(bytes, n, DueUs);
    }

    void SendLong(const uint8_t* Data, size_t Len, int64_t DueUs) {
        if (Len == 0) return;
        Send(Data, Len, DueUs);
    }

    void Send(const uint8_t* Bytes, size_t Len, int64_t DueUs) {
        int err;
        {
            std::lock_guard<std::mutex> g(FClient->Lock);
            // On the queue's clock, a fixed lead after the time it fell due; a
            // time already passed is delivered at once by the queue.
            const int64_t at = DueUs < 0 ? -1 : std::max<int64_t>(0, DueUs - FClient->OriginUs + TAlsaSeqBackend::AheadUs);
            err = FClient->Calls->Send(FPort, Bytes, Len, at);
        }
        Check(err, "sending");
    }

    // A failure is reported once for a run of the same failure.
    void Check(int Err, const char* Doing) {
        if (Err >= 0) {
            FLastError = 0;
            return;
        }
        if (Err == FLastError) return;
        FLastError = Err;
        std::string text;
        {
            std::lock_guard<std::mutex> g(FClient->Lock);
            text = FClient->Calls->ErrorText(Err);
        }
        throw std::runtime_error("ALSA sequencer: " + std::string(Doing) + " to " + FName + " failed: " + text);
    }

    std::shared_ptr<TAlsaSeqBackend::TClient> FClient;
    int FPort;
    std::string FName;
    int FLastError = 0;  // written by the sending threads one at a time (the component's output lock)
};

}  // namespace

TAlsaSeqBackend::TAlsaSeqBackend() : FClient(std::make_shared<TClient>()) {
    FClient->Make = [] { return std::shared_ptr<TAlsaSeqCalls>(MakeKernelAlsaSeqCalls()); };
    FClient->ClockUs = [] { return SteadyTimerDriver().ClockUs(); };
}

TAlsaSeqBackend::TAlsaSeqBackend(std::shared_ptr<TAlsaSeqCalls> Calls, std::function<int64_t()> ClockUs)
    : FClient(std::make_shared<TClient>()) {
    FClient->Calls = std::move(Calls);
    FClient->ClockUs = std::move(ClockUs);
}

TAlsaSeqBackend::~TAlsaSeqBackend() = default;

std::vector<TMidiDeviceCaps> TAlsaSeqBackend::Enumerate() {
    std::vector<TMidiDeviceCaps> out;
    std::vector<TAddr> addrs;
    {
        std::lock_guard<std::mutex> g(FClient->Lock);
        if (FClient->Ready()) {
            for (const auto& d : FClient->Calls->Destinations()) {
                TMidiDeviceCaps c;
                c.Name = d.Name;  // the device list cuts it
                c.Technology = d.Synth ? MOD_SYNTH : MOD_MIDIPORT;
                c.Voices = d.Voices;
                c.Notes = d.Voices;
                c.ChannelMask = 0xFFFF;
                out.push_back(c);
                addrs.push_back(TAddr{d.Client, d.Port, d.Name});
            }
        }
    }
    std::lock_guard<std::mutex> g(FLock);
    FAddrs = addrs;
    return out;
}

std::unique_ptr<TMidiOutPort> TAlsaSeqBackend::Open(int Index) {
    TAddr dest;
    {
        std::lock_guard<std::mutex> g(FLock);
        if (Index < 0 || Index >= static_cast<int>(FAddrs.size())) return nullptr;
        dest = FAddrs[Index];
    }
    std::lock_guard<std::mutex> g(FClient->Lock);
    if (!FClient->Ready()) return nullptr;
    const int port = FClient->Calls->CreatePort("Quillmarsh out", dest.Client, dest.Port);
    if (port < 0) return nullptr;
    return std::make_unique<TAlsaPort>(FClient, port,
                                       dest.Name + " (" + std::to_string(dest.Client) + ":" + std::to_string(dest.Port) + ")");
}
