// One synthesizer for the whole process, handed out as ports that share it.
#include "toolkit/media/SharedSynth.h"

#include <cstdio>
#include <mutex>

#include "midi/backend/FluidSynthBackend.h"

namespace tk::media {
namespace {

// A port that forwards to the shared one; closing it leaves the synthesizer running.
class SharedPort : public TMidiOutPort {
public:
    explicit SharedPort(TMidiOutPort& port) : port_(port) {}
    void ShortMsg(uint32_t msg) override { port_.ShortMsg(msg); }
    void LongMsg(const uint8_t* data, size_t len) override { port_.LongMsg(data, len); }
    void Reset() override { port_.Reset(); }

private:
    TMidiOutPort& port_;
};

class SharedSynth : public TMidiOutBackend {
public:
    std::vector<TMidiDeviceCaps> Enumerate() override { return synth_.Enumerate(); }

    std::unique_ptr<TMidiOutPort> Open(int index) override {
        if (index != 0) return nullptr;
        std::call_once(made_, [this] {
            std::unique_ptr<TMidiOutPort> port = synth_.Open(0);
            auto* fluid = dynamic_cast<TFluidSynthPort*>(port.get());
            if (!fluid) {
                std::fprintf(stderr, "quillmarsh: soundfont %s not found, the music is silent\n", QM_SOUNDFONT);
            } else if (!fluid->HasAudio()) {
                // Rendering for nobody would only cost memory (the soundfont) and time.
                std::fprintf(stderr, "quillmarsh: no sound device, the music is silent\n");
            } else {
                port_ = std::move(port);
            }
        });
        if (!port_) return nullptr;
        return std::make_unique<SharedPort>(*port_);
    }

private:
    TFluidSynthBackend synth_;
    std::once_flag made_;
    std::unique_ptr<TMidiOutPort> port_;  // lives as long as the process
};

}  // namespace

std::shared_ptr<TMidiOutBackend> sharedSynthBackend() {
    // Never destroyed: the audio thread may still render while static objects go away.
    static auto* backend = new std::shared_ptr<TMidiOutBackend>(std::make_shared<SharedSynth>());
    return *backend;
}

namespace {
std::shared_ptr<TMidiOutBackend>& chosenOutput() {
    static std::shared_ptr<TMidiOutBackend> chosen;
    return chosen;
}
}  // namespace

void useMusicOutput(std::shared_ptr<TMidiOutBackend> backend) { chosenOutput() = std::move(backend); }

std::shared_ptr<TMidiOutBackend> musicOutput(bool window) {
    if (chosenOutput()) return chosenOutput();
    return window ? sharedSynthBackend() : nullptr;
}

}  // namespace tk::media
