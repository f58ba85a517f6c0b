#pragma once
#include <memory>

#include "midi/backend/MidiOutBackend.h"

namespace tk::media {

// The music's level as the player sets it (0 to 100 %), applied at the output: every
// channel-volume message a tune sends is scaled on its way out, and a change of level
// re-sends each channel's volume at once. Works the same on every back-end.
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
