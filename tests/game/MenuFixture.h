// SPDX-License-Identifier: MIT
#pragma once
// A game that starts straight in action mode in place 1, with the backdrops of the menu
// and of item use beside it, for the tests of the menu, items, saves and keys.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/game/GameFixture.h"
#include "toolkit/Keys.h"

namespace qmtest {

constexpr tk::Color kMenuBgColor = tk::rgb(0, 0, 255);
constexpr tk::Color kBackColor = tk::rgb(0, 160, 0);

// Script commands that give the items first .. first + count - 1: "getitem101.getitem102. ..."
inline std::string getitems(int count, int first = 101) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "getitem" + std::to_string(first + i) + ".";
    return s;
}

// A Standard MIDI File of one quarter note at 120 beats a minute: half a second.
inline std::string shortTune() {
    const std::string track = std::string("\x00\x90\x3C\x40", 4) + std::string("\x60\x80\x3C\x40", 4) +
                              std::string("\x00\xFF\x2F\x00", 4);
    std::string smf = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14);
    smf += "MTrk";
    smf += std::string("\x00\x00\x00", 3) + static_cast<char>(track.size());
    return smf + track;
}

class MenuFixture : public GameFixture {
protected:
    // `commands` run on the opening line before action mode starts (items, flags, story).
    TForm1& startInAction(const std::string& commands = "", int actorx = 260, const char* dir = "actor_r") {
        writeJpg("menubg", 660, 312, kMenuBgColor);
        writeJpg("back", 660, 440, kBackColor);
        writeScript("demo1", {commands + "place1.actorx" + std::to_string(actorx) + "." + dir +
                              "actor_graphic=actor1.winx18.winy390.endcl"});
        TForm1& f = start();
        EXPECT_EQ(u8(f.bamen), "koudou") << "the opening script should end in action mode";
        EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
        return f;
    }

    // A key as the player presses it: down, its character (if any), up.
    void key(int code, char16_t ch = 0) { press(code, ch); }
    void digit(char ch) { press(ch, static_cast<char16_t>(ch)); }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The bytes of a save file holding these 103 values.
    static std::string saveBytes(const std::vector<int>& values) {
        std::string s;
        for (int v : values) s += std::to_string(v) + "\r\n";
        return s;
    }

    // story, place, 50 flags, 50 item slots, the item in hand.
    static std::vector<int> saveValues(int story, int place, const std::vector<std::pair<int, int>>& flags,
                                       const std::vector<int>& items, int equip) {
        std::vector<int> v(103, 0);
        v[0] = story;
        v[1] = place;
        for (auto [k, value] : flags) v[static_cast<std::size_t>(1 + k)] = value;
        for (std::size_t i = 0; i < items.size(); ++i) v[52 + i] = items[i];
        v[102] = equip;
        return v;
    }

    static std::vector<int> stateOf(const TForm1& f) {
        std::vector<int> v;
        v.push_back(f.story);
        v.push_back(f.place);
        for (int i = 1; i <= 50; ++i) v.push_back(f.flag[i]);
        for (int i = 1; i <= 50; ++i) v.push_back(f.item[i]);
        v.push_back(f.equipitem);
        return v;
    }

    static std::vector<std::string> filesIn(const std::string& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace qmtest
