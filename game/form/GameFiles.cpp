// SPDX-License-Identifier: MIT
// Where the game's files are: the working folder, or the shipped and the player's folders
// of an installed game.
#include "game/form/GameFiles.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "toolkit/Error.h"

namespace qm::gamefiles {

namespace {

std::optional<Installed> installed;

std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::filesystem::path homeFolder() {
    const std::string home = envValue("HOME");
    if (!home.empty()) return home;
    std::vector<char> buffer(16 * 1024);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

std::string writablePath(const Installed& folders, std::string_view name) {
    if (folders.player.empty())
        throw tk::Error("Cannot write \"" + std::string(name) +
                        "\": there is no folder for the player's files (neither XDG_DATA_HOME nor HOME is set)");
    const std::filesystem::path path = folders.player / name;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) throw tk::Error("Cannot create the folder \"" + path.parent_path().string() + "\": " + ec.message());
    return path.string();
}

std::string readablePath(const Installed& folders, std::string_view name) {
    std::error_code ec;
    const std::filesystem::path mine = folders.player / name;
    if (!folders.player.empty() && std::filesystem::exists(mine, ec)) return mine.string();
    const std::filesystem::path shipped = folders.shipped / name;
    if (std::filesystem::exists(shipped, ec)) return shipped.string();
    return folders.player.empty() ? shipped.string() : mine.string();
}

// A desktop starts programs in the home folder, which may hold a files/ of its own: a
// files/ folder is the game's when it holds one of the files an installed game ships
// (any files/ folder is, for a game that ships none, as one built and run in place).
bool holdsTheGamesFiles(const std::filesystem::path& shipped) {
    std::error_code ec;
    if (!std::filesystem::is_directory("files", ec)) return false;
    const std::filesystem::path shippedFiles = shipped / "files";
    if (shipped.empty() || !std::filesystem::is_directory(shippedFiles, ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator(shippedFiles, ec))
        if (std::filesystem::exists(std::filesystem::path("files") / entry.path().filename(), ec)) return true;
    return false;
}

}  // namespace

std::string gamefile(std::string_view name, Use use) {
    if (!installed) return std::string(name);
    return use == Use::Write ? writablePath(*installed, name) : readablePath(*installed, name);
}

std::filesystem::path playerFolder() {
    // Relative values are invalid by the base directory rules and are ignored.
    const std::filesystem::path data = envValue("XDG_DATA_HOME");
    if (data.is_absolute()) return data / "quillmarsh";
    const std::filesystem::path home = homeFolder();
    if (!home.is_absolute()) return {};
    return home / ".local" / "share" / "quillmarsh";
}

void setInstalled(std::optional<Installed> folders) { installed = std::move(folders); }

void chooseAtStartup(const std::filesystem::path& shipped) {
    if (holdsTheGamesFiles(shipped))
        setInstalled(std::nullopt);
    else
        setInstalled(Installed{shipped, playerFolder()});
}

}  // namespace qm::gamefiles
