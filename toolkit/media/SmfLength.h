#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace tk::media {

// Reads a Standard MIDI File just far enough to know how long it plays: the last event
// of any track, converted to milliseconds through the tempo changes. Returns nothing when
// the bytes are not a well-formed Standard MIDI File.
std::optional<double> smfLengthMs(std::span<const std::uint8_t> bytes);

}  // namespace tk::media
