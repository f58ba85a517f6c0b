// SPDX-License-Identifier: MIT
// The music level applied as the output's gain.
#include "toolkit/media/MusicLevel.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "midi/backend/OutputLevel.h"

namespace tk::media {

// One State is shared by the MusicLevel, its back-ends and their ports, so it lives until the last
// of them is gone. The pointers in ports own nothing; each stays valid because its LevelPort takes
// it out before destroying the port behind it.
struct MusicLevel::State {
    std::mutex lock;  // keeps a level change and a port's opening in order
    int percent = 100;
    std::vector<TMidiOutputLevel*> ports;  // the opened ports that have a level
    // Takes no lock itself, so callers hold it; 40 percent gives 0.4.
    double factor() const { return percent / 100.0; }
};

namespace {

class LevelPort : public TMidiOutPort {
public:
    LevelPort(std::unique_ptr<TMidiOutPort> inner, std::shared_ptr<MusicLevel::State> state)
        : inner_(std::move(inner)), state_(std::move(state)) {
        level_ = dynamic_cast<TMidiOutputLevel*>(inner_.get());
        if (!level_) return;  // an outside device: its own volume knob
        std::lock_guard<std::mutex> g(state_->lock);
        state_->ports.push_back(level_);
        // Joining the list and taking the current level under one lock means a concurrent
        // setPercent either came earlier and is read here, or comes later and finds the port
        // listed.
        level_->SetOutputLevel(state_->factor());
    }
    ~LevelPort() override {
        // This body runs before inner_ is destroyed, so setPercent can't reach a dead port. A null
        // level_ matches nothing, as the list holds no nulls.
        std::lock_guard<std::mutex> g(state_->lock);
        auto& p = state_->ports;
        p.erase(std::remove(p.begin(), p.end(), level_), p.end());
    }
    void ShortMsg(uint32_t msg) override { inner_->ShortMsg(msg); }
    void ShortMsgAt(uint32_t msg, int64_t dueUs) override { inner_->ShortMsgAt(msg, dueUs); }
    void LongMsg(const uint8_t* data, size_t len) override { inner_->LongMsg(data, len); }
    void LongMsgAt(const uint8_t* data, size_t len, int64_t dueUs) override { inner_->LongMsgAt(data, len, dueUs); }
    void Reset() override { inner_->Reset(); }

private:
    std::unique_ptr<TMidiOutPort> inner_;
    TMidiOutputLevel* level_ = nullptr;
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
    // 130 is stored as 100 and -5 as 0.
    state_->percent = std::clamp(percent, 0, 100);
    // The lock is held during these calls, so SetOutputLevel must not open or close a port sharing
    // this state: the mutex is not recursive.
    for (TMidiOutputLevel* port : state_->ports) port->SetOutputLevel(state_->factor());
}

}  // namespace tk::media
