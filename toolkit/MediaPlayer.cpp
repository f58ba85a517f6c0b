#include "toolkit/MediaPlayer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "toolkit/Application.h"
#include "toolkit/Error.h"
#include "toolkit/media/SmfLength.h"
#include "toolkit/media/Synth.h"

namespace tk {

// The tune's clock runs on the application clock (virtual in headless mode); the synth,
// when there is a sound device, only makes it audible. The end of the tune is the end of
// that clock, so playback with and without sound ends the same way.
struct MediaPlayer::Impl {
    std::vector<std::uint8_t> bytes;
    double lengthMs = 0;
    bool open = false;
    bool playing = false;
    double positionMs = 0;   // while stopped
    double startedAtMs = 0;  // application time at which position 0 would have been
    std::unique_ptr<media::Voice> voice;

    static double now() { return Application::instance().nowMs(); }
    double position() const { return playing ? std::min(lengthMs, now() - startedAtMs) : positionMs; }
};

namespace {
const char* const kNoDevice = "MCI デバイスがありません";
}

MediaPlayer::MediaPlayer(std::string name) : Control(std::move(name)), impl_(std::make_unique<Impl>()) {}

MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::open() {
    close();
    std::ifstream in(fileName_, std::ios::binary);
    if (!in) throw Error(fileName_ + " を開けません: ファイルが見つかりません");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto length = media::smfLengthMs(bytes);
    if (!length) throw Error(fileName_ + " を開けません: MIDI ファイルではありません");
    impl_->bytes = std::move(bytes);
    impl_->lengthMs = *length;
    impl_->positionMs = 0;
    impl_->open = true;
    if (Application::instance().mode() == Application::Mode::Window) impl_->voice = media::openVoice(impl_->bytes);
}

void MediaPlayer::play() {
    if (!impl_->open) throw Error(kNoDevice);
    if (impl_->playing) return;
    if (impl_->positionMs >= impl_->lengthMs) impl_->positionMs = 0;  // at the end: rewind first
    impl_->startedAtMs = Impl::now() - impl_->positionMs;
    impl_->playing = true;
    if (impl_->voice) impl_->voice->play(impl_->positionMs);
}

void MediaPlayer::stop() {
    if (!impl_->open) throw Error(kNoDevice);
    if (!impl_->playing) return;
    impl_->positionMs = impl_->position();
    impl_->playing = false;
    if (impl_->voice) impl_->voice->stop();
}

void MediaPlayer::close() {
    if (impl_->voice) impl_->voice->stop();
    impl_->voice.reset();
    impl_->bytes.clear();
    impl_->open = false;
    impl_->playing = false;
    impl_->positionMs = 0;
    impl_->lengthMs = 0;
}

bool MediaPlayer::isOpen() const { return impl_->open; }
bool MediaPlayer::isPlaying() const { return impl_->playing; }
double MediaPlayer::lengthMs() const { return impl_->lengthMs; }
double MediaPlayer::positionMs() const { return impl_->position(); }

double MediaPlayer::nextCheckMs() const {
    if (!impl_->playing) return std::numeric_limits<double>::infinity();
    return impl_->startedAtMs + impl_->lengthMs;
}

void MediaPlayer::poll() {
    if (!impl_->playing || Impl::now() - impl_->startedAtMs < impl_->lengthMs) return;
    impl_->playing = false;
    impl_->positionMs = impl_->lengthMs;
    if (impl_->voice) impl_->voice->stop();
    notify = false;
    if (onNotify) onNotify(*this);
}

}  // namespace tk
