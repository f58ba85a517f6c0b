// SPDX-License-Identifier: MIT
// The ALSA sequencer: the devices are the writable ports of the other
// clients. The back-end is one sequencer client with one queue; opening a
// device makes a port inside that client, connected there. A message given
// with its due time leaves on the queue stamped with that time (plus a fixed
// lead, AheadUs), so the kernel delivers it on time however late the player's
// thread hands it over; a message without one goes out at once. A send that
// fails throws std::runtime_error naming the device and the cause (a run of
// the same failure is reported once); the playback step reports it through
// the component's OnError.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "midi/backend/MidiOutBackend.h"

class TAlsaSeqCalls;

class TAlsaSeqBackend final : public TMidiOutBackend {
public:
    // How far ahead of its due time a message is put on the queue: a step of
    // the player may hand it over this late and it still sounds on time.
    static constexpr int64_t AheadUs = 30000;

    // The kernel's sequencer, on the clock of the steady timer driver.
    TAlsaSeqBackend();
    // Calls: the sequencer (a stand-in in tests); ClockUs: the clock the due
    // times are given on (the player's timer driver).
    TAlsaSeqBackend(std::shared_ptr<TAlsaSeqCalls> Calls, std::function<int64_t()> ClockUs);
    ~TAlsaSeqBackend() override;

    // An empty list when there is no sequencer (no /dev/snd/seq).
    std::vector<TMidiDeviceCaps> Enumerate() override;
    std::unique_ptr<TMidiOutPort> Open(int Index) override;

    struct TClient;  // the client shared by the back-end and its ports

private:
    struct TAddr { int Client; int Port; std::string Name; };
    std::shared_ptr<TClient> FClient;
    std::mutex FLock;
    std::vector<TAddr> FAddrs;  // of the last enumeration
};
