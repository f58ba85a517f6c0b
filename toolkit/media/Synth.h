#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace tk::media {

// One tune made audible on the built-in synthesizer.
class Voice {
public:
    virtual ~Voice() = default;
    // Starts (or resumes) at a position in milliseconds.
    virtual void play(double fromMs) = 0;
    virtual void stop() = 0;
};

// A voice for the Standard MIDI File bytes, or nothing when there is no sound device or
// no soundfont: the tune then plays silently.
std::unique_ptr<Voice> openVoice(std::span<const std::uint8_t> smf);

// For tests on machines without sound: the synthesizer renders through FluidSynth's
// "file" driver into the file instead of a sound device. Takes effect only when called
// before the first voice is opened.
void renderAudioToFile(const std::string& path);

}  // namespace tk::media
