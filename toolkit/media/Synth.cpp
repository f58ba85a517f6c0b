#include "toolkit/media/Synth.h"

#include <fluidsynth.h>

#include <cstdio>
#include <mutex>
#include <vector>

namespace tk::media {
namespace {

#ifndef QM_SOUNDFONT
#define QM_SOUNDFONT "/usr/share/sounds/sf2/TimGM6mb.sf2"
#endif

void quietLog(int, const char*, void*) {}

std::string& audioFile() {
    static std::string path;
    return path;
}

// One synthesizer with the General MIDI soundfont and an audio driver, made on first use.
// When any part is missing the engine stays unusable and every tune plays silently.
class Engine {
public:
    static Engine& get() {
        static Engine engine;
        return engine;
    }
    fluid_synth_t* synth() const { return driver_ ? synth_ : nullptr; }

    // A stopped player is kept until the audio thread is gone: the synthesizer walks its
    // players' timers on that thread without a lock, so deleting one while it renders
    // could pull a timer out from under it. A tune change retires one small player.
    void retire(fluid_player_t* player) {
        std::lock_guard<std::mutex> lock(retiredLock_);
        retired_.push_back(player);
    }

    ~Engine() {
        if (driver_) delete_fluid_audio_driver(driver_);
        for (fluid_player_t* p : retired_) delete_fluid_player(p);
        if (synth_) delete_fluid_synth(synth_);
        if (settings_) delete_fluid_settings(settings_);
    }

private:
    Engine() {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, quietLog, nullptr);
        }
        settings_ = new_fluid_settings();
        if (!settings_) return;
        fluid_settings_setnum(settings_, "synth.gain", 0.6);
        fluid_settings_setint(settings_, "synth.reverb.active", 1);
        if (!audioFile().empty()) {
            fluid_settings_setstr(settings_, "audio.driver", "file");
            fluid_settings_setstr(settings_, "audio.file.name", audioFile().c_str());
            fluid_settings_setstr(settings_, "audio.file.type", "raw");
        }
        synth_ = new_fluid_synth(settings_);
        if (!synth_) return;
        // The device first: without one there is no point in loading the soundfont.
        driver_ = new_fluid_audio_driver(settings_, synth_);
        if (!driver_) {
            std::fprintf(stderr, "quillmarsh: no sound device, the music is silent\n");
            return;
        }
        if (fluid_synth_sfload(synth_, QM_SOUNDFONT, 1) == FLUID_FAILED) {
            std::fprintf(stderr, "quillmarsh: soundfont %s not found, the music is silent\n", QM_SOUNDFONT);
            delete_fluid_audio_driver(driver_);
            driver_ = nullptr;
        }
    }

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
    std::mutex retiredLock_;
    std::vector<fluid_player_t*> retired_;
};

class FluidVoice : public Voice {
public:
    FluidVoice(fluid_synth_t* synth, std::span<const std::uint8_t> smf) : synth_(synth), bytes_(smf.begin(), smf.end()) {}
    ~FluidVoice() override { release(); }

    void play(double fromMs) override {
        release();
        player_ = new_fluid_player(synth_);
        if (!player_) return;
        if (fluid_player_add_mem(player_, bytes_.data(), bytes_.size()) != FLUID_OK) {
            release();
            return;
        }
        fluid_player_play(player_);
        // Resuming in the middle: go on from where the last stop left the player.
        if (fromMs > 0 && pausedTick_ > 0) fluid_player_seek(player_, pausedTick_);
    }

    void stop() override {
        if (!player_) return;
        pausedTick_ = fluid_player_get_current_tick(player_);
        release();
    }

private:
    void release() {
        if (!player_) return;
        fluid_player_stop(player_);
        Engine::get().retire(player_);
        player_ = nullptr;
        fluid_synth_all_notes_off(synth_, -1);
        fluid_synth_all_sounds_off(synth_, -1);
    }

    fluid_synth_t* synth_;
    std::vector<std::uint8_t> bytes_;
    fluid_player_t* player_ = nullptr;
    int pausedTick_ = 0;
};

}  // namespace

void renderAudioToFile(const std::string& path) { audioFile() = path; }

std::unique_ptr<Voice> openVoice(std::span<const std::uint8_t> smf) {
    fluid_synth_t* synth = Engine::get().synth();
    if (!synth) return nullptr;
    return std::make_unique<FluidVoice>(synth, smf);
}

}  // namespace tk::media
