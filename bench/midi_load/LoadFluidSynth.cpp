// SPDX-License-Identifier: MIT
// FluidSynth's file player parses the file when it starts playing: the file
// is added untimed; fluid_player_play and the first 64-frame block that runs
// the player's callback are timed. No audio driver, no soundfont.
#include <fluidsynth.h>

#include <stdexcept>

#include "Loaders.h"

namespace {

constexpr int BlockFrames = 64;

class TFluidSynthLoader : public TLoader {
public:
    TFluidSynthLoader()
    {
        for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        FSettings = new_fluid_settings();
        // The player's clock is the synthesizer's rendering, not a timer thread.
        fluid_settings_setstr(FSettings, "player.timing-source", "sample");
        FSynth = new_fluid_synth(FSettings);
        if (FSynth == nullptr)
            throw std::runtime_error("FluidSynth: no synthesizer");
    }
    ~TFluidSynthLoader() override
    {
        DropPlayer();
        delete_fluid_synth(FSynth);
        delete_fluid_settings(FSettings);
    }

    void Prepare(const std::string& Path) override
    {
        DropPlayer();
        FPlayer = new_fluid_player(FSynth);
        if (FPlayer == nullptr || fluid_player_add(FPlayer, Path.c_str()) != FLUID_OK)
            throw std::runtime_error("FluidSynth: cannot add " + Path);
    }
    TLoadResult Load(const std::string& Path) override
    {
        float left[BlockFrames];
        float right[BlockFrames];
        if (fluid_player_play(FPlayer) != FLUID_OK ||
            fluid_synth_write_float(FSynth, BlockFrames, left, 0, 1, right, 0, 1) != FLUID_OK ||
            fluid_player_get_status(FPlayer) != FLUID_PLAYER_PLAYING)
            throw std::runtime_error("FluidSynth's player does not play " + Path);
        TLoadResult result;
        result.TotalTicks = fluid_player_get_total_ticks(FPlayer);
        return result;
    }

private:
    void DropPlayer()
    {
        if (FPlayer == nullptr)
            return;
        fluid_player_stop(FPlayer);
        delete_fluid_player(FPlayer);
        FPlayer = nullptr;
    }

    fluid_settings_t* FSettings = nullptr;
    fluid_synth_t* FSynth = nullptr;
    fluid_player_t* FPlayer = nullptr;
};

}  // namespace

std::unique_ptr<TLoader> NewFluidSynthLoader()
{
    return std::make_unique<TFluidSynthLoader>();
}
