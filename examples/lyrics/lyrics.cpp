// SPDX-License-Identifier: MIT
// Plays a karaoke file on the built-in synthesizer and shows its lyrics (the
// song's lyric events) and beats as they sound.
//   lyrics SONG.mid [AUDIO-DRIVER [AUDIO-FILE]]
#include <quillmarsh/midi/midi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lyrics SONG.mid [AUDIO-DRIVER [AUDIO-FILE]]\n");
        return 2;
    }
    TFluidSynthOptions synth;
    if (argc > 2) synth.AudioDriver = argv[2];
    if (argc > 3) synth.AudioFile = argv[3];
    TMidiPlayVSetup setup;
    setup.Backends = {std::make_shared<TFluidSynthBackend>(synth)};
    TMidiPlayV midi(setup);
    try {
        midi.LoadFromFile(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lyrics: %s\n", e.what());
        return 1;
    }
    for (int port = 0; port < std::max(midi.PortConfigs().Count(), 1); ++port) midi.PlayDevices().Add(0, false);
    if (!midi.Open()) return 1;

    // The handlers run on the timer's thread: they only queue a line, and the
    // main thread prints it (a handler must not block the playback step).
    std::mutex lock;
    std::deque<std::string> lines;
    auto push = [&](std::string Line) {
        std::lock_guard<std::mutex> g(lock);
        lines.push_back(std::move(Line));
    };
    std::atomic<bool> ended{false};
    midi.OnLyric() = [&](TMidiPlayV*, const std::string& Text) { push("lyric " + Text); };
    midi.OnVibrant() = [&](TMidiPlayV*, int Measure, int Beat) {
        push("beat " + std::to_string(Measure) + ":" + std::to_string(Beat));
    };
    midi.OnStop() = [&](TMidiPlayV*) { ended = true; };

    if (!midi.Play()) return 1;
    for (bool last = false; !last;) {
        last = ended.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        midi.ProcessNotices();
        std::deque<std::string> now;
        {
            std::lock_guard<std::mutex> g(lock);
            now.swap(lines);
        }
        for (const std::string& l : now) std::printf("%s\n", l.c_str());
        std::fflush(stdout);
    }
    midi.Close();
    return 0;
}
