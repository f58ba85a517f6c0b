// The music level applied to channel-volume messages at the output.
#include "toolkit/media/MusicLevel.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

namespace tk::media {

struct MusicLevel::State {
    std::mutex lock;  // keeps a level change and a tune's own volume messages in order
    int percent = 100;
    std::array<int, 16> volume;  // each channel's volume as the tune last set it
    std::vector<TMidiOutPort*> ports;
    State() { volume.fill(100); }  // the General MIDI default
    std::uint32_t scaled(int channel) const {
        const int v = volume[static_cast<std::size_t>(channel)] * percent / 100;
        return 0xB0u | static_cast<std::uint32_t>(channel) | (7u << 8) | (static_cast<std::uint32_t>(v) << 16);
    }
};

namespace {

class LevelPort : public TMidiOutPort {
public:
    LevelPort(std::unique_ptr<TMidiOutPort> inner, std::shared_ptr<MusicLevel::State> state)
        : inner_(std::move(inner)), state_(std::move(state)) {
        std::lock_guard<std::mutex> g(state_->lock);
        state_->ports.push_back(inner_.get());
    }
    ~LevelPort() override {
        std::lock_guard<std::mutex> g(state_->lock);
        auto& p = state_->ports;
        p.erase(std::remove(p.begin(), p.end(), inner_.get()), p.end());
    }
    void ShortMsg(uint32_t msg) override {
        if (!isVolume(msg)) return inner_->ShortMsg(msg);
        std::lock_guard<std::mutex> g(state_->lock);
        inner_->ShortMsg(keep(msg));
    }
    void ShortMsgAt(uint32_t msg, int64_t dueUs) override {
        if (!isVolume(msg)) return inner_->ShortMsgAt(msg, dueUs);
        std::lock_guard<std::mutex> g(state_->lock);
        inner_->ShortMsgAt(keep(msg), dueUs);
    }
    void LongMsg(const uint8_t* data, size_t len) override { inner_->LongMsg(data, len); }
    void LongMsgAt(const uint8_t* data, size_t len, int64_t dueUs) override { inner_->LongMsgAt(data, len, dueUs); }
    void Reset() override { inner_->Reset(); }

private:
    static bool isVolume(uint32_t msg) { return (msg & 0xF0) == 0xB0 && ((msg >> 8) & 0x7F) == 7; }
    // Remembers the channel's volume as the tune set it; the message scaled by the level.
    // Called with the lock held.
    uint32_t keep(uint32_t msg) {
        const int channel = static_cast<int>(msg & 0x0F);
        state_->volume[static_cast<std::size_t>(channel)] = static_cast<int>((msg >> 16) & 0x7F);
        return state_->scaled(channel);
    }

    std::unique_ptr<TMidiOutPort> inner_;
    std::shared_ptr<MusicLevel::State> state_;
};

class LevelBackend : public TMidiOutBackend {
public:
    LevelBackend(std::shared_ptr<TMidiOutBackend> inner, std::shared_ptr<MusicLevel::State> state)
        : inner_(std::move(inner)), state_(std::move(state)) {}
    std::vector<TMidiDeviceCaps> Enumerate() override { return inner_->Enumerate(); }
    std::unique_ptr<TMidiOutPort> Open(int index) override {
        auto port = inner_->Open(index);
        if (!port) return nullptr;
        return std::make_unique<LevelPort>(std::move(port), state_);
    }

private:
    std::shared_ptr<TMidiOutBackend> inner_;
    std::shared_ptr<MusicLevel::State> state_;
};

}  // namespace

MusicLevel::MusicLevel() : state_(std::make_shared<State>()) {}
MusicLevel::~MusicLevel() = default;

std::shared_ptr<TMidiOutBackend> MusicLevel::wrap(std::shared_ptr<TMidiOutBackend> inner) {
    return std::make_shared<LevelBackend>(std::move(inner), state_);
}

void MusicLevel::setPercent(int percent) {
    std::lock_guard<std::mutex> g(state_->lock);
    state_->percent = std::clamp(percent, 0, 100);
    for (TMidiOutPort* port : state_->ports)
        for (int ch = 0; ch < 16; ++ch) port->ShortMsg(state_->scaled(ch));
}

}  // namespace tk::media
