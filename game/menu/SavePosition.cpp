// SPDX-License-Identifier: MIT
// The save's companion file: three "key=value" lines, the position, the facing and the
// checksum of the save they go with.
#include "game/menu/SavePosition.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace qm::saveposition {
namespace {

// The companion's x lies where the scenes are drawn; anything else is damage.
constexpr int kMinX = -660;
constexpr int kMaxX = 1320;

// FNV-1a over the save's bytes, as 16 hexadecimal digits.
std::string checksum(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    // Taken as unsigned char so that a byte above 0x7F is not sign-extended into the high bits of
    // the hash.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    // Sixteen digits and the terminating null; the zero padding keeps the width fixed, which
    // parse() relies on when it compares text.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// The whole text must be one int: "12a" stops early, "+5" and " 5" do not start a number, and an
// overflow sets ec.
std::optional<int> number(std::string_view text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

}  // namespace

std::string format(const Position& pos, std::string_view save) {
    return "x=" + std::to_string(pos.x) + "\ndir=" + (pos.facingLeft ? "left" : "right") + "\nsave=" +
           checksum(save) + "\n";
}

std::optional<Position> parse(std::string_view bytes, std::string_view save) {
    std::optional<int> x;
    std::optional<bool> left;
    bool matches = false;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // Without a last LF the rest is taken, since npos + 1 wraps to 0 and the loop would never
        // end.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            if (line.empty()) continue;
            return std::nullopt;
        }
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = line.substr(eq + 1);
        // Keys may come in any order and unknown ones are passed over; of a repeated key the last
        // counts, but one bad x or dir refuses the whole companion.
        if (key == "x") {
            x = number(value);
            if (!x || *x < kMinX || *x > kMaxX) return std::nullopt;
        } else if (key == "dir") {
            if (value != "left" && value != "right") return std::nullopt;
            left = value == "left";
        } else if (key == "save") {
            matches = value == checksum(save);
        }
    }
    // All three lines are required, so a file cut short gives no position.
    if (!x || !left || !matches) return std::nullopt;
    return Position{*x, *left};
}

std::string path(gamefiles::Use use) { return gamefiles::gamefile(kPath, use); }

}  // namespace qm::saveposition
