// SPDX-License-Identifier: MIT
// Starts a song at a measure, with the programs, controllers and pitch bends
// in force there restored on the outputs, and plays one passage twice.
//   seek_loop SONG.mid MEASURE [AUDIO-DRIVER [AUDIO-FILE]]
// The passage is MEASURE to MEASURE + 1: at the downbeat of MEASURE + 1
// playback jumps back to MEASURE once, then goes on to the song's end.
// Measures and beats count from 0.
#include <quillmarsh/midi/midi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: seek_loop SONG.mid MEASURE [AUDIO-DRIVER [AUDIO-FILE]]\n");
        return 2;
    }
    const int measure = std::atoi(argv[2]);
    TFluidSynthOptions synth;
    if (argc > 3) synth.AudioDriver = argv[3];
    if (argc > 4) synth.AudioFile = argv[4];
    TMidiPlayVSetup setup;
    setup.Backends = {std::make_shared<TFluidSynthBackend>(synth)};
    TMidiPlayV midi(setup);
    try {
        midi.LoadFromFile(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "seek_loop: %s\n", e.what());
        return 1;
    }
    for (int port = 0; port < std::max(midi.PortConfigs().Count(), 1); ++port) midi.PlayDevices().Add(0, false);
    if (!midi.Open()) return 1;

    // The loop: at measure + 1, beat 0, jump to measure, beat 0; once (a loop
    // added with Reset false is taken once; with Reset true, for ever).
    midi.LoopAdd(measure + 1, 0, measure, 0, false);
    // The seek: the play position goes to the downbeat, and PlaySetting
    // replays what came before it into the outputs' state (ExMode false: the
    // controllers and programs are sent, so the first note sounds as it would
    // have after playing from the start).
    midi.PlayVibrant(measure, 0);
    midi.PlaySetting(false);
    std::printf("from %d:0 at %.3f s\n", measure, midi.PlayMs() / 1000.0);

    // The downbeats as they play, kept by the timer's thread (a handler must
    // not block it) and printed by this one.
    std::mutex lock;
    std::vector<int> downbeats;
    std::atomic<bool> ended{false};
    midi.OnVibrant() = [&](TMidiPlayV*, int Measure, int Beat) {
        std::lock_guard<std::mutex> g(lock);
        if (Beat == 0) downbeats.push_back(Measure);
    };
    midi.OnStop() = [&](TMidiPlayV*) { ended = true; };
    if (!midi.Play()) return 1;
    size_t shown = 0;
    for (bool last = false; !last;) {
        last = ended.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        midi.ProcessNotices();
        std::lock_guard<std::mutex> g(lock);
        for (; shown < downbeats.size(); ++shown) std::printf("measure %d\n", downbeats[shown]);
    }
    midi.Close();
    return 0;
}
