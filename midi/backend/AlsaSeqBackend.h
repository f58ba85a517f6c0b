// The ALSA sequencer: the devices are the writable ports of the other
// clients. Opening one makes a port of our own and connects it there;
// messages go out at once as direct events.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "midi/backend/MidiOutBackend.h"

class TAlsaSeqBackend final : public TMidiOutBackend {
public:
    // An empty list when there is no sequencer (no /dev/snd/seq).
    std::vector<TMidiDeviceCaps> Enumerate() override;
    std::unique_ptr<TMidiOutPort> Open(int Index) override;

private:
    struct TAddr { int Client; int Port; };
    std::mutex FLock;
    std::vector<TAddr> FAddrs;  // of the last enumeration
};
