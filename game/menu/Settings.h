#pragma once
// The player's settings: each one a key of the config file, a caption in the menu and
// the values the menu cycles through. A new setting is one more row of the table in
// Settings.cpp and one more name here; the menu offers it under the next number.
#include <array>
#include <span>
#include <string>
#include <string_view>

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

// The bytes of a config file holding the choices.
std::string format(const Choices& choices);

// Reads the choices from the bytes of a config file. Lines end at LF or CR LF; empty
// lines are skipped; a setting the file does not name keeps its default. Throws
// tk::Error naming the first bad line (no "=", a key that is no setting, a value the
// setting does not have, a key given twice).
Choices parse(std::string_view bytes);

}  // namespace qm::settings
