// SPDX-License-Identifier: MIT
#pragma once
// The player's settings: each one a key of the config file, a caption on the settings
// screen and the values the screen steps through. A new setting is one more row of the
// table in Settings.cpp and one more name here; the screen shows it as its next row.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm::settings {

// The config file's name under the game's folders (found through gamefiles::gamefile,
// like the save file): "key=value" lines, written whole each time a setting changes.
inline constexpr const char* kPath = "files/config.txt";

struct Value {
    const char* stored;   // in the config file
    const char16_t* shown;  // on the settings screen
    int amount;           // what the game uses
    // A value an earlier version stored that reads as this one (it is written back as
    // `stored`); nullptr when there is none.
    const char* formerly = nullptr;
};

struct Setting {
    const char* key;
    const char16_t* caption;
    std::span<const Value> values;  // in the order the screen steps through them
    int defaultValue = 0;           // index into values
};

// Indices into table() and into the chosen values.
enum Index { Volume, TypingPace, AutoSpeed, AutoAdvance, SkipUnseen, ReachMarker, WindowMode, TextSize, WindowScale };

// Every setting, in the order of the settings screen.
std::span<const Setting> table();

// The index of the chosen value of each setting, by its Index (room for a few more).
using Choices = std::array<int, 12>;

// Every setting at its default.
Choices defaults();

// What a config file holds: the choices, the lines of keys this version does not know
// (kept as they are and written back, so a newer version's settings survive an older
// one), and what was wrong with the rest, each naming its line.
struct Stored {
    Choices choices = defaults();
    std::vector<std::string> kept;
    std::vector<std::string> faults;
};

// The bytes of a config file holding the choices, then the kept lines.
std::string format(const Choices& choices, std::span<const std::string> kept = {});

// Reads a config file. Lines end at LF, CR LF or a lone CR; a UTF-8 byte-order mark at
// the start is skipped; empty lines are skipped. A setting the file does not name, or
// names with a value the setting does not have, keeps its default; a key given twice
// counts the first time; the line of a key that is no setting is kept. A value an earlier
// version stored reads as the value that took its place. Faults (a bad value, a
// line with no "=" or a key that is no word, a key given twice) are listed and dropped,
// each alone: the other settings are read as they are.
Stored parse(std::string_view bytes);

}  // namespace qm::settings
