// SPDX-License-Identifier: MIT
#include "tools/qmidi/PlayOptions.h"

#include <charconv>
#include <cstdlib>

namespace {

// Turns the arguments after the command word into TQmidiPlayOptions, for play and render alike.
// ParseQmidiPlay and ParseQmidiRender differ only in the flag they pass to Parse, which walks the
// arguments once and checks each value as it reads it. Rules that involve several options are
// tested after the walk, so the options may come in any order. The first error ends the parsing
// with a message in Error and no result. ToInt takes a number only when it fits an int and uses up
// the whole string, so "12x" and "" fail.
bool ToInt(const std::string& s, int& v) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, v);
    return r.ec == std::errc() && r.ptr == end;
}

// "3:2" gives {3, 2}. "3" has no colon, and "3:2:1" fails because ToInt is given "2:1". On a
// failure v may already hold the first number.
bool ToBeat(const std::string& s, std::pair<int, int>& v) {
    const auto colon = s.find(':');
    return colon != std::string::npos && ToInt(s.substr(0, colon), v.first) && ToInt(s.substr(colon + 1), v.second) &&
           v.first >= 0 && v.second >= 0;
}

}  // namespace

namespace {

// The returns below use the comma operator: the message is stored first, then nullopt is returned.
// When an option is given twice, the later value replaces the earlier one.
std::optional<TQmidiPlayOptions> Parse(const std::vector<std::string>& Args, bool Render, std::string& Error) {
    TQmidiPlayOptions o;
    for (size_t i = 0; i < Args.size(); ++i) {
        const std::string& a = Args[i];
        // Moves i onto the value, so the loop goes on after it. The next argument is taken even
        // when it looks like an option: "--device --speed" ends as a bad device number.
        auto value = [&](std::string& out) {
            if (i + 1 >= Args.size()) {
                Error = a + " needs a value";
                return false;
            }
            out = Args[++i];
            return true;
        };
        std::string v;
        // Must come before the branches for these options, which would otherwise accept them for a
        // rendering.
        if (Render && (a == "--device" || a == "--metronome" || a == "--karaoke")) {
            return Error = a + " does not apply to a rendering", std::nullopt;
        } else if (a == "--device") {
            if (!value(v)) return std::nullopt;
            if (!ToInt(v, o.Device) || o.Device < 0) return Error = "bad device number: " + v, std::nullopt;
        } else if (a == "--speed") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            // strtod also reads "nan"; the negated comparison rejects it, since a comparison with
            // NaN is false. The empty string needs its own test because *end is '\0' there too.
            o.Speed = std::strtod(v.c_str(), &end);
            // Below a hundredth a song of minutes would play for days.
            if (v.empty() || *end != '\0' || !(o.Speed >= 0.01) || o.Speed > 100)
                return Error = "bad speed (a number from 0.01 to 100): " + v, std::nullopt;
        } else if (a == "--from") {
            if (!value(v)) return std::nullopt;
            int ms;
            if (!ToInt(v, ms) || ms < 0) return Error = "bad time in milliseconds: " + v, std::nullopt;
            o.FromMs = ms;
        } else if (a == "--at") {
            if (!value(v)) return std::nullopt;
            std::pair<int, int> b;
            if (!ToBeat(v, b)) return Error = "bad position (MEASURE:BEAT): " + v, std::nullopt;
            o.At = b;
        } else if (a == "--loop") {
            if (!value(v)) return std::nullopt;
            // The automatic and the explicit loop replace each other, so the last --loop decides
            // and the two are not set together.
            if (v == "auto") {
                o.LoopAuto = true;
                o.Loop.reset();
                continue;
            }
            o.LoopAuto = false;
            // "8:1-4:1" splits at its first dash into from {8, 1} and to {4, 1}.
            const auto dash = v.find('-');
            std::pair<int, int> from, to;
            if (dash == std::string::npos || !ToBeat(v.substr(0, dash), from) || !ToBeat(v.substr(dash + 1), to))
                return Error = "bad loop (FROM_M:FROM_B-TO_M:TO_B): " + v, std::nullopt;
            o.Loop = std::make_pair(from, to);
        } else if (a == "--repeat") {
            if (!value(v)) return std::nullopt;
            if (!ToInt(v, o.Repeat) || o.Repeat < 1) return Error = "bad repeat count (1 or more): " + v, std::nullopt;
        } else if (a == "--tail" && Render) {
            // For play this branch is skipped, and --tail ends below as an unknown option.
            if (!value(v)) return std::nullopt;
            if (!ToInt(v, o.TailMs) || o.TailMs < 0 || o.TailMs > 60000)
                return Error = "bad tail (0 to 60000 ms): " + v, std::nullopt;
        } else if (a == "--metronome") {
            o.Metronome = true;
        } else if (a == "--karaoke") {
            o.Karaoke = true;
        } else if (!a.empty() && a[0] == '-') {
            return Error = "unknown option: " + a, std::nullopt;
        } else if (o.File.empty()) {
            o.File = a;
        } else if (Render && o.Out.empty()) {
            o.Out = a;
        } else {
            return Error = "more than one file: " + a, std::nullopt;
        }
    }
    if (o.File.empty()) return Error = "no file given", std::nullopt;
    if (Render && o.Out.empty()) return Error = "no output file given", std::nullopt;
    if (o.FromMs && o.At) return Error = "--from and --at exclude each other", std::nullopt;
    // Zero can stand for "not given" here because --repeat accepts only 1 or more.
    if (o.Repeat && !o.Loop && !o.LoopAuto) return Error = "--repeat needs --loop", std::nullopt;
    if (Render && (o.Loop || o.LoopAuto) && !o.Repeat) o.Repeat = 1;  // a rendering must end
    return o;
}

}  // namespace

std::optional<TQmidiPlayOptions> ParseQmidiPlay(const std::vector<std::string>& Args, std::string& Error) {
    return Parse(Args, false, Error);
}

std::optional<TQmidiPlayOptions> ParseQmidiRender(const std::vector<std::string>& Args, std::string& Error) {
    return Parse(Args, true, Error);
}
