// SPDX-License-Identifier: MIT
// The options of qmidi play and qmidi render.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct TQmidiPlayOptions {
    std::string File;
    int Device = -1;  // -1: the default output, the built-in synthesizer
    double Speed = 1.0;
    std::optional<int> FromMs;
    std::optional<std::pair<int, int>> At;  // measure, beat
    std::optional<std::pair<std::pair<int, int>, std::pair<int, int>>> Loop;
    int Repeat = 0;  // how many times the loop jumps back; 0: for ever (play only)
    bool LoopAuto = false;  // --loop auto: the loop the song marks itself
    bool Metronome = false;
    bool Karaoke = false;
    std::string Out;  // render: the WAV file written
    int TailMs = 0;   // render: time after the song's end
};

// Parses the arguments after "play"; on an error returns nothing and sets Error.
std::optional<TQmidiPlayOptions> ParseQmidiPlay(const std::vector<std::string>& Args, std::string& Error);
// The same after "render": FILE OUT.wav, no device, metronome or karaoke, and
// --tail MS; a loop repeats once unless --repeat says otherwise.
std::optional<TQmidiPlayOptions> ParseQmidiRender(const std::vector<std::string>& Args, std::string& Error);
