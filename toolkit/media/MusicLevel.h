// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "midi/backend/MidiOutBackend.h"

namespace tk::media {

// The music's level as the player sets it (0 to 100 %), applied at the output as the
// synthesizer's gain: it reaches every tune, also one that never sets a channel's
// volume, and leaves the tunes' own volume messages as they are. A port opened later
// starts at the level already set. A port to an outside device, which has no level of
// its own to set, plays as the tune says.
class MusicLevel {
public:
    MusicLevel();
    ~MusicLevel();
    // A back-end whose ports are those of `inner` with the level applied.
    std::shared_ptr<TMidiOutBackend> wrap(std::shared_ptr<TMidiOutBackend> inner);
    void setPercent(int percent);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace tk::media
