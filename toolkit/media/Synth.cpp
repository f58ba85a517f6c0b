#include "toolkit/media/Synth.h"

namespace tk::media {

std::unique_ptr<Voice> openVoice(std::span<const std::uint8_t>) { return nullptr; }

}  // namespace tk::media
