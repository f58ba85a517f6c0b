// SPDX-License-Identifier: MIT
#pragma once
// The player's settings: each one a key of the config file, a caption in the menu and
// the values the menu cycles through. A new setting is one more row of the table in
// Settings.cpp and one more name here; the menu offers it under the next number.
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
    const char16_t* shown;  // in the menu
    int amount;           // what the game uses
};

struct Setting {
    const char* key;
    const char16_t* caption;
    std::span<const Value> values;  // the first is the default
};

// Indices into table() and into the chosen values.
enum Index { Volume, TypingPace, ReachMarker, WindowMode, TextSize, WindowScale };

// Every setting, in the order of the menu.
std::span<const Setting> table();

// The index of the chosen value of each setting (0, the default, for all at the start).
using Choices = std::array<int, 8>;

// What a config file holds: the choices, the lines of keys this version does not know
// (kept as they are and written back, so a newer version's settings survive an older
// one), and what was wrong with the rest, each naming its line.
struct Stored {
    Choices choices{};
    std::vector<std::string> kept;
    std::vector<std::string> faults;
};

// The bytes of a config file holding the choices, then the kept lines.
std::string format(const Choices& choices, std::span<const std::string> kept = {});

// Reads a config file. Lines end at LF, CR LF or a lone CR; a UTF-8 byte-order mark at
// the start is skipped; empty lines are skipped. A setting the file does not name, or
// names with a value the setting does not have, keeps its default; a key given twice
// counts the first time; the line of a key that is no setting is kept. Faults (a bad value, a
// line with no "=" or a key that is no word, a key given twice) are listed and dropped,
// each alone: the other settings are read as they are.
Stored parse(std::string_view bytes);

}  // namespace qm::settings
