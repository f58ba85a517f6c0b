// SPDX-License-Identifier: MIT
// What a player's folder can hold in place of the game's own files: a FIFO, a link to a
// device, a folder, a file past its limit. Each is refused at once with the file named, and
// the game goes on (a missing picture shows nothing, a bad table keeps the built-in one).
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "fileio/Limits.h"
#include "tests/game/MenuFixture.h"

namespace qmtest {
namespace {

struct Hostile {
    const char* name;
    std::function<void(const std::string& path, std::uint64_t limit)> plant;
};

const Hostile kHostile[] = {
    {"Fifo", [](const std::string& p, std::uint64_t) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
    {"LinkToDevZero", [](const std::string& p, std::uint64_t) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); }},
    {"Folder", [](const std::string& p, std::uint64_t) { std::filesystem::create_directories(p); }},
    {"OverItsLimit",
     [](const std::string& p, std::uint64_t limit) {
         { std::ofstream(p, std::ios::binary) << "x"; }
         std::filesystem::resize_file(p, limit + 1);
     }},
};

struct Door {
    const char* name;
    const char* file;
    std::uint64_t limit;
    // Starts the game (the file is planted after the start) and does what reads the file.
    std::function<void(MenuFixture&)> read;
    // What the game shows after the refusal.
    std::function<void(TForm1&)> expect;
};

class FileDoor : public MenuFixture, public ::testing::WithParamInterface<std::tuple<Door, Hostile>> {
public:
    void pressKey(int code, char16_t ch = 0) { key(code, ch); }
};

const Door kDoors[] = {
    {"MenuBackdrop", "files/menubg.jpg", qm::fileio::limit::kPicture,
     [](MenuFixture& m) { static_cast<FileDoor&>(m).pressKey(tk::key::Escape); },
     [](TForm1& f) { EXPECT_EQ(tk::toUtf8(f.bamen), "menu"); }},
};

TEST_P(FileDoor, IsRefusedWithTheFileNamedAndTheGameGoesOn) {
    const auto& [door, hostile] = GetParam();
    TForm1& f = startInAction(getitems(1));
    std::filesystem::remove(door.file);
    hostile.plant(door.file, door.limit);
    door.read(*this);
    ASSERT_GE(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(std::string("\"") + door.file + "\""), std::string::npos) << errors()[0];
    door.expect(f);
}

INSTANTIATE_TEST_SUITE_P(Each, FileDoor, ::testing::Combine(::testing::ValuesIn(kDoors), ::testing::ValuesIn(kHostile)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// An item name as long as the table may hold is cut as the table is read, and to its
// label when it is listed, before anything lays it out.
TEST_F(MenuFixture, LongItemNameIsCutToItsLabel) {
    std::string name;
    for (int i = 0; i < 120000; ++i) name += "名";
    writeRaw("text/items.txt", toCp932("101\t" + name + "\t説明\r\n"));
    TForm1& f = startInAction(getitems(1));
    key('I');
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("items, line 1: item 101"), std::string::npos) << errors()[0];
    ASSERT_EQ(tk::toUtf8(f.nowcommand), "item");
    const tk::Label& shown = label("Select1");
    EXPECT_GT(shown.caption().size(), 3u);
    EXPECT_LT(shown.caption().size(), 40u);
}

}  // namespace
}  // namespace qmtest
