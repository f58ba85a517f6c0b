// SPDX-License-Identifier: MIT
// One synthesizer for the whole process, handed out as ports that share it.
#include "toolkit/media/SharedSynth.h"

#include <cstdio>
#include <mutex>

#include "midi/backend/FluidSynthBackend.h"
#include "midi/backend/SharedPortBackend.h"

namespace tk::media {
namespace {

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
                views_ = std::make_unique<TSharedPortBackend>(*port_, synth_.Enumerate().front());
            }
        });
        // Each port opened here is a view on the one synthesizer; closing it leaves the
        // synthesizer running.
        return views_ ? views_->Open(0) : nullptr;
    }

private:
    TFluidSynthBackend synth_;
    std::once_flag made_;
    std::unique_ptr<TMidiOutPort> port_;  // lives as long as the process
    std::unique_ptr<TSharedPortBackend> views_;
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
