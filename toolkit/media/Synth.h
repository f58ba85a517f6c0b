#pragma once
#include <cstdint>
#include <memory>
#include <span>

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

}  // namespace tk::media
