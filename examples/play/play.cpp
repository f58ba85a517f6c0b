// SPDX-License-Identifier: MIT
// Plays a Standard MIDI File on the library's built-in synthesizer and waits
// for its end.
//   play SONG.mid [AUDIO-DRIVER [AUDIO-FILE]]
// AUDIO-DRIVER picks FluidSynth's audio output ("alsa", "pulseaudio", or
// "file", which writes the sound to AUDIO-FILE); without it the first that
// works is taken.
#include <quillmarsh/midi/midi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: play SONG.mid [AUDIO-DRIVER [AUDIO-FILE]]\n");
        return 2;
    }
    TFluidSynthOptions synth;
    if (argc > 2) synth.AudioDriver = argv[2];
    if (argc > 3) synth.AudioFile = argv[3];

    // The component's only output is the synthesizer (device 0).
    TMidiPlayVSetup setup;
    setup.Backends = {std::make_shared<TFluidSynthBackend>(synth)};
    TMidiPlayV midi(setup);
    try {
        midi.LoadFromFile(argv[1]);  // throws EMidiFileError on a damaged file
    } catch (const std::exception& e) {
        std::fprintf(stderr, "play: %s\n", e.what());
        return 1;
    }
    // One entry per port the song names; every port plays on device 0.
    for (int port = 0; port < std::max(midi.PortConfigs().Count(), 1); ++port) midi.PlayDevices().Add(0, false);
    if (!midi.Open()) {
        std::fprintf(stderr, "play: the synthesizer cannot be opened\n");
        return 1;
    }

    std::atomic<bool> ended{false};
    midi.OnStop() = [&](TMidiPlayV*) { ended = true; };  // called on the timer's thread
    std::printf("playing %s (%.1f s)\n", argv[1], midi.MsLast() / 1000.0);
    if (!midi.Play()) return 1;
    while (!ended) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        midi.ProcessNotices();  // the output-done notices belong to this thread
    }
    midi.Close();
    std::printf("done\n");
    return 0;
}
