// The options of qmidi play.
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
    bool Metronome = false;
    bool Karaoke = false;
};

// Parses the arguments after "play"; on an error returns nothing and sets Error.
std::optional<TQmidiPlayOptions> ParseQmidiPlay(const std::vector<std::string>& Args, std::string& Error);
