// SPDX-License-Identifier: MIT
// The names of the built-in data set that the scripts may refer to, and the
// place table's object and people scripts.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace qmdata {

// Built-in JPEG pictures (lower case, as the game asks for them).
inline std::set<std::string> jpegNames() {
    std::set<std::string> s{"back", "bg000"};
    for (int i = 1; i <= 6; ++i) s.insert("bg00" + std::to_string(i));
    for (int i = 100; i <= 114; ++i) s.insert("bg" + std::to_string(i));
    return s;
}

// Built-in 24-bit bitmaps.
inline std::set<std::string> bitmapNames() {
    std::set<std::string> s{"actor1_l", "actor1_r", "actor2_l", "actor2_r", "actor3_r", "actor4", "actor5",
                            "mob1_l",   "mob2_l",   "mob2_r",   "mob3_r",   "mob4",     "mob5",   "mob6_r",
                            "mob7",     "mob8_r",   "obj1",     "obj2",     "obj3",     "obj4",     "comf",   "comf_s",
                            "bg001f",   "bg005f"};
    for (int i = 1; i <= 3; ++i) {
        s.insert("actor1_l" + std::to_string(i));
        s.insert("actor1_r" + std::to_string(i));
        s.insert("balloon" + std::to_string(i));
        s.insert("ch00" + std::to_string(i));
    }
    s.insert("ch004");
    s.insert("ch005");  // the title logo
    return s;
}

// The built-in scripts.
inline std::vector<std::string> scriptNames() {
    std::vector<std::string> v;
    for (int i = 1; i <= 8; ++i) v.push_back("demo" + std::to_string(i));
    for (const char* n : {"obj1_1", "obj2_1", "obj2_2", "obj2_3", "obj2_5", "obj3_1", "obj3_2", "obj3_3",
                          "obj3_4", "obj3_5", "obj4_1", "obj4_2", "obj4_3", "obj4_4", "obj4_5", "obj4_6",
                          "obj5_1", "obj5_2", "ppl1_1", "ppl1_2", "ppl1_3", "ppl1_4", "ppl2_1", "ppl2_2",
                          "ppl2_3", "ppl2_4", "ppl3_1", "ppl3_2", "ppl4_1", "ppl4_2", "ppl5_1", "ppl5_2",
                          "ppl6_1", "ppl6_2", "ppl6_3"})
        v.emplace_back(n);
    return v;
}

// Every slot the place table fills, as the script name the action commands build.
inline std::vector<std::string> placeTableScripts() {
    return {"ppl1_1", "ppl1_2", "ppl1_3", "ppl1_4", "obj1_1",                                         // place 1
            "ppl2_1", "ppl2_2", "ppl2_3", "ppl2_4", "obj2_1", "obj2_2", "obj2_3", "obj2_5",           // place 2
            "ppl3_1", "ppl3_2", "obj3_1", "obj3_2", "obj3_3", "obj3_4", "obj3_5",                     // place 3
            "obj4_1", "obj4_2", "obj4_3", "obj4_4", "obj4_5", "obj4_6", "ppl4_1", "ppl4_2",           // place 4
            "obj5_1", "obj5_2", "ppl5_1", "ppl5_2",                                                   // place 5
            "ppl6_1", "ppl6_3", "ppl6_2"};                                                            // place 6
}

// Tunes that live in files/ beside the program ("00" stops the music).
inline std::set<std::string> musicNumbers() { return {"00", "01", "02", "03", "04"}; }

}  // namespace qmdata
