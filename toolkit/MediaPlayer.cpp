// SPDX-License-Identifier: MIT
#include "toolkit/MediaPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "midi/FileStream.h"
#include "midi/ManualTimerDriver.h"
#include "toolkit/Application.h"
#include "toolkit/Error.h"
#include "toolkit/Timer.h"
#include "toolkit/media/MusicLevel.h"
#include "toolkit/media/MusicSequencer.h"
#include "toolkit/media/SharedSynth.h"

namespace tk {
namespace {

const char* const kNoDevice = "MCI デバイスがありません";
constexpr double kNever = std::numeric_limits<double>::infinity();
// How often a window's event loop looks at a playing tune (its notices, its end).
constexpr double kWindowPollMs = 20;

bool headless() { return Application::instance().mode() == Application::Mode::Headless; }
double now() { return Application::instance().nowMs(); }

}  // namespace

struct MediaPlayer::Impl {
    // Headless runs drive the sequencer's timer from the virtual clock.
    std::unique_ptr<TManualTimerDriver> manual;
    media::MusicLevel level;
    std::unique_ptr<media::MusicSequencer> seq;
    bool open = false;
    bool playing = false;
    media::LoopSpan loop;
    double clockMs = 0;          // headless: application time the sequencer has been run up to
    double silentEndMs = 0;      // a tune with no length: when its pass ends
    double lastNoticeMs = -kNever;
    int pendingPasses = 0;
    bool confirmed = false;      // the listener called play() during the notice

    bool zeroLength() const { return seq->MsLast() < 1; }

    void makeSequencer() {
        if (seq) return;
        TMidiPlayVSetup setup;
        setup.Backends.clear();
        if (auto out = media::musicOutput(!headless())) setup.Backends.push_back(level.wrap(std::move(out)));
        if (headless()) {
            manual = std::make_unique<TManualTimerDriver>();
            setup.TimerDriver = manual.get();
        }
        const bool withOutput = !setup.Backends.empty();
        seq = std::make_unique<media::MusicSequencer>(setup);
        // Without an output the events are dropped and the clock still runs.
        if (withOutput) seq->PlayDevices().Add(0, false);
        seq->Open();
    }

    // Headless: run the sequencer's clock up to the application's.
    void catchUp() {
        if (!manual) return;
        const double t = now();
        const auto ms = static_cast<std::uint32_t>(std::max(0.0, std::floor(t - clockMs)));
        if (ms == 0) return;
        clockMs += ms;
        if (playing && !zeroLength()) manual->Step(ms);
    }

    void startSequencer() {
        seq->Play();
        if (manual) manual->Step(0);  // the first lap of a started timer counts from here
    }
};

MediaPlayer::MediaPlayer(std::string name) : Control(std::move(name)), impl_(std::make_unique<Impl>()) {}

MediaPlayer::~MediaPlayer() {
    if (impl_->seq) impl_->seq->Stop();
}

void MediaPlayer::open() {
    close();
    impl_->makeSequencer();
    try {
        // Read through the one file reader: a FIFO, a device, a folder or a file over the
        // game's limit is refused at once, before a byte of it is read.
        if (!impl_->seq->LoadFromFile(fileName_, static_cast<std::int64_t>(kMaxFileBytes)))
            throw Error(fileName_ + " を開けません");
    } catch (const Error&) {
        throw;
    } catch (const EMidiFileAccessError& e) {
        throw Error(fileName_ + " を開けません: " + e.what());
    } catch (const std::exception& e) {
        throw Error(fileName_ + " を開けません: MIDI ファイルとして読めません (" + e.what() + ")");
    }
    impl_->loop = media::loopSpanOf(*impl_->seq);
    impl_->open = true;
}

void MediaPlayer::play() {
    Impl& m = *impl_;
    if (!m.open) throw Error(kNoDevice);
    if (m.playing) {
        m.confirmed = true;
        return;
    }
    m.catchUp();
    if (m.seq->PlayMs() >= m.seq->MsLast()) m.seq->SetPlayMs(0);  // at the end: rewind first
    m.seq->setLoop(onNotify ? m.loop : media::LoopSpan{});
    m.pendingPasses = 0;
    m.confirmed = true;
    m.playing = true;
    m.clockMs = now();
    if (m.zeroLength()) {
        // Nothing to play: the pass ends at once, reported no sooner than a frame after
        // the last notice.
        m.silentEndMs = now();
        return;
    }
    m.startSequencer();
}

void MediaPlayer::stop() {
    Impl& m = *impl_;
    if (!m.open) throw Error(kNoDevice);
    if (!m.playing) return;
    m.catchUp();
    m.seq->Stop();
    m.seq->takePasses();
    m.pendingPasses = 0;
    m.playing = false;
}

void MediaPlayer::close() {
    Impl& m = *impl_;
    if (m.seq && m.playing) m.seq->Stop();
    if (m.seq) m.seq->setLoop({});
    m.open = false;
    m.playing = false;
    m.pendingPasses = 0;
    m.loop = {};
}

TMidiPlayV* MediaPlayer::sequencer() const { return impl_->seq.get(); }
bool MediaPlayer::isOpen() const { return impl_->open; }
bool MediaPlayer::isPlaying() const { return impl_->playing; }
double MediaPlayer::lengthMs() const { return impl_->open ? impl_->seq->MsLast() : 0; }
double MediaPlayer::positionMs() const { return impl_->open ? impl_->seq->PlayMs() : 0; }
double MediaPlayer::loopStartMs() const { return impl_->loop.startMs; }
double MediaPlayer::loopEndMs() const { return impl_->loop.endMs; }

void MediaPlayer::setVolumePercent(int percent) {
    volume_ = std::clamp(percent, 0, 100);
    impl_->level.setPercent(volume_);
}

double MediaPlayer::nextCheckMs() const {
    const Impl& m = *impl_;
    if (!m.playing) return kNever;
    const double frameAfterNotice = m.lastNoticeMs + kTimerGranularityMs;
    if (m.zeroLength()) return std::max(m.silentEndMs, frameAfterNotice);
    if (!headless()) return now() + kWindowPollMs;
    // Headless: exactly when the position reaches the end of the pass (the sequencer
    // ends a tune on the first millisecond past its last event).
    const bool looping = onNotify && !m.loop.empty();
    const int end = looping ? m.loop.endMs : m.seq->MsLast() + 1;
    const double due = m.clockMs + std::max(1, end - m.seq->PlayMs());
    return std::max(due, m.pendingPasses > 0 ? frameAfterNotice : due);
}

void MediaPlayer::poll() {
    Impl& m = *impl_;
    if (!m.seq) return;
    m.seq->ProcessNotices();  // gives back the buffers of sent system-exclusive messages
    if (!m.playing) return;
    m.catchUp();
    m.pendingPasses += m.seq->takePasses();
    const bool ended = m.zeroLength() ? now() >= m.silentEndMs : !m.seq->Playing();
    if (!ended && m.pendingPasses == 0) return;
    if (now() < m.lastNoticeMs + kTimerGranularityMs) return;  // at most one notice a frame
    m.lastNoticeMs = now();
    m.pendingPasses = 0;
    if (ended) m.playing = false;
    m.confirmed = false;
    notify = false;
    if (onNotify) onNotify(*this);
    // A pass that looped on its own goes on only if the listener asked to play again.
    if (m.playing && !m.confirmed) stop();
}

}  // namespace tk
