// SPDX-License-Identifier: MIT
// An output back-end of one's own: this one prints every message the
// component sends, with the time it falls due. A back-end lists its devices
// (Enumerate) and opens one as a port (Open); the component then sends to the
// port from its timer's thread, and from the caller's for the resets and the
// state a seek restores.
//   own_backend SONG.mid
#include <quillmarsh/midi/midi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace {

class TPrintPort final : public TMidiOutPort {
public:
    // A channel message: status in bits 0-7, the data bytes above.
    void ShortMsg(uint32_t Msg) override { Print(Msg, -1); }
    void LongMsg(const uint8_t* /*Data*/, size_t Len) override {
        std::lock_guard<std::mutex> g(FLock);
        std::printf("sysex %zu bytes\n", Len);
    }
    // Sounding notes off; the component calls it on Stop and before a seek.
    void Reset() override {
        std::lock_guard<std::mutex> g(FLock);
        std::printf("reset\n");
    }
    // A port that can schedule keeps DueUs (microseconds on the timer
    // driver's clock); the defaults send at once.
    void ShortMsgAt(uint32_t Msg, int64_t DueUs) override { Print(Msg, DueUs); }

private:
    void Print(uint32_t Msg, int64_t DueUs) {
        const int status = Msg & 0xF0, channel = (Msg & 0x0F) + 1;
        const int d1 = (Msg >> 8) & 0x7F, d2 = (Msg >> 16) & 0x7F;
        std::lock_guard<std::mutex> g(FLock);  // several threads may send
        if (FFirstUs < 0 && DueUs >= 0) FFirstUs = DueUs;
        const double at = DueUs < 0 ? 0.0 : (DueUs - FFirstUs) / 1e6;
        if (status == 0x90 && d2 > 0)
            std::printf("%7.3f s  note on  ch %d key %d vel %d\n", at, channel, d1, d2);
        else if (status == 0x80 || status == 0x90)
            std::printf("%7.3f s  note off ch %d key %d\n", at, channel, d1);
        else
            std::printf("%7.3f s  %02X %d %d (ch %d)\n", at, status, d1, d2, channel);
    }
    std::mutex FLock;
    int64_t FFirstUs = -1;
};

class TPrintBackend final : public TMidiOutBackend {
public:
    std::vector<TMidiDeviceCaps> Enumerate() override {
        TMidiDeviceCaps caps;
        caps.Name = "Printer";
        caps.Technology = MOD_MIDIPORT;
        caps.ChannelMask = 0xFFFF;
        return {caps};
    }
    std::unique_ptr<TMidiOutPort> Open(int Index) override {
        return Index == 0 ? std::make_unique<TPrintPort>() : nullptr;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: own_backend SONG.mid\n");
        return 2;
    }
    TMidiPlayVSetup setup;
    setup.Backends = {std::make_shared<TPrintBackend>()};
    TMidiPlayV midi(setup);
    std::printf("device 0: %s\n", midi.Devices()[0]->Name().c_str());
    try {
        midi.LoadFromFile(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "own_backend: %s\n", e.what());
        return 1;
    }
    for (int port = 0; port < std::max(midi.PortConfigs().Count(), 1); ++port) midi.PlayDevices().Add(0, false);
    if (!midi.Open()) return 1;
    std::atomic<bool> ended{false};
    midi.OnStop() = [&](TMidiPlayV*) { ended = true; };
    if (!midi.Play()) return 1;
    while (!ended) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        midi.ProcessNotices();
    }
    midi.Close();
    return 0;
}
