// SPDX-License-Identifier: MIT
#pragma once
// Where the game's files are. Every file the game reads or writes (pictures and scripts
// that replace the built-in ones, tunes, backdrops, the save, the settings) is named as
// it lies under the folder the game runs from ("files/save.dat", "text/demo1.txt") and
// reaches the file system only through gamefile().
//
// Run from a folder that holds files/ (the repository, or a copy of it), the name is the
// path. An installed game has two folders instead: the shipped one (tunes and backdrops
// installed with the program, read only) and the player's own (the save, the settings and
// the override folders files/ and text/), which is read first and written.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm::gamefiles {

struct Installed {
    std::filesystem::path shipped;  // e.g. /usr/share/quillmarsh
    std::filesystem::path player;   // e.g. ~/.local/share/quillmarsh
};

enum class Use { Read, Write };

// The path of the game's file `name`. From the working folder: `name` itself. Installed:
//   Read  - the player's file when it exists, else the shipped one when that exists,
//           else the player's path (so a message about a missing file says where to put it);
//   Write - the player's path, its folders created first. Throws tk::Error when they
//           cannot be created or the player has no data folder.
std::string gamefile(std::string_view name, Use use = Use::Read);

// The player's data folder from the environment: $XDG_DATA_HOME/quillmarsh when that is
// an absolute path, else <home>/.local/share/quillmarsh with home from $HOME or the
// password database. Empty when there is no home at all.
std::filesystem::path playerFolder();

// Files come from the working folder (nullopt, the default) or from an installed game.
void setInstalled(std::optional<Installed> folders);

// Called once by the program entry: the working folder when it holds the game's files/
// folder, else the installed game with `shipped` and playerFolder(). A files/ folder is
// the game's when it holds one of the files in `shipped`/files, or when that folder does
// not exist (a game built and run in place).
void chooseAtStartup(const std::filesystem::path& shipped);

}  // namespace qm::gamefiles
