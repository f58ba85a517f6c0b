// SPDX-License-Identifier: MIT
#include "game/menu/SaveFile.h"

#include <filesystem>
#include <vector>

#include "fileio/Limits.h"
#include "fileio/ReadWhole.h"
#include "fileio/WriteReplacing.h"
#include "game/form/Convert.h"
#include "toolkit/Error.h"

namespace qm::savefile {

namespace {

std::vector<std::string_view> splitLines(std::string_view bytes, std::size_t wanted) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size() && lines.size() < wanted) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        lines.push_back(bytes.substr(start, end - start));
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

// A line as the error shows it: printable ASCII as it is, any other byte as \xNN.
std::string shownBytes(std::string_view line) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : line) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7F) {
            out += ch;
        } else {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

// Why a value lies outside what the game itself can be in, or nullptr when it does not.
// Flags and the story stage are only ever compared, so every Integer is a state the
// scripts can reach; the place picks a stage, and item numbers fill the item list, whose
// value 9999 is taken.
const char* outOfRange(const Values& v, int index) {
    const int value = v[static_cast<std::size_t>(index)];
    if (index == 1 && (value < 0 || value > kLastPlace)) return "not a place of the game (0 to 6)";
    if (index >= 52 && index < 102 && (value < 0 || value > kLastItem)) return "not an item number (0 to 9998)";
    if (index == 102 && value != 0) {
        for (int i = 52; i < 102; ++i)
            if (v[static_cast<std::size_t>(i)] == value) return nullptr;
        return "not an item held in the inventory";
    }
    return nullptr;
}

}  // namespace

std::string format(const Values& values) {
    std::string out;
    out.reserve(values.size() * 4);
    for (int v : values) {
        out += std::to_string(v);
        out += "\r\n";
    }
    return out;
}

Values parse(std::string_view bytes, const std::string& what) {
    const auto lines = splitLines(bytes, kLines);
    if (lines.size() < static_cast<std::size_t>(kLines))
        throw tk::Error(what + " is damaged: it holds " + std::to_string(lines.size()) + " lines, " +
                        std::to_string(kLines) + " are needed");
    Values values{};
    for (int i = 0; i < kLines; ++i) {
        const std::string_view line = lines[static_cast<std::size_t>(i)];
        std::u16string text;
        for (const char ch : line) text += static_cast<char16_t>(static_cast<unsigned char>(ch));
        try {
            values[static_cast<std::size_t>(i)] = strtoint(text);
        } catch (const tk::Error&) {
            throw tk::Error(what + " is damaged: line " + std::to_string(i + 1) + ": '" + shownBytes(line) +
                            "' is not a decimal integer");
        }
    }
    for (int i = 0; i < kLines; ++i) {
        if (const char* why = outOfRange(values, i))
            throw tk::Error(what + " is damaged: line " + std::to_string(i + 1) + ": " +
                            std::to_string(values[static_cast<std::size_t>(i)]) + " is " + why);
    }
    return values;
}

Values load(const std::string& path) {
    return parse(fileio::readWhole<std::string>(path, fileio::limit::kSave), path);
}

void store(const std::string& path, const Values& values) { fileio::writeReplacing(path, format(values)); }

std::string path(gamefiles::Use use) { return gamefiles::gamefile(kPath, use); }

bool exists() {
    std::error_code ec;
    return std::filesystem::exists(path(), ec);
}

}  // namespace qm::savefile
