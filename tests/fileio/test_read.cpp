// SPDX-License-Identifier: MIT
// The one reader against what a player's folder can hold in place of each kind of file:
// every case is refused at once with the file named, and nothing in the folder changes.
#include <fcntl.h>
#include <sys/stat.h>

#include "fileio/Limits.h"
#include "fileio/ReadWhole.h"
#include "tests/fileio/Scratch.h"

namespace qmtest {
namespace {

namespace limit = qm::fileio::limit;

struct Kind {
    const char* name;
    std::uint64_t limit;
};

const Kind kKinds[] = {
    {"Tune", limit::kTune},         {"Picture", limit::kPicture},     {"Script", limit::kScript},
    {"Table", limit::kTable},       {"Settings", limit::kSettings},   {"SeenLines", limit::kSeenLines},
    {"Save", limit::kSave},
};

struct Case {
    const char* name;
    // Puts the hostile thing at `p`; returns the error text expected besides the name.
    std::function<std::string(const std::string& p, std::uint64_t limit)> plant;
    bool asNobody = false;
};

const Case kCases[] = {
    {"Fifo", [](const std::string& p, std::uint64_t) {
         EXPECT_EQ(::mkfifo(p.c_str(), 0644), 0);
         return std::string("pipe");
     }},
    {"LinkToDevZero", [](const std::string& p, std::uint64_t) {
         EXPECT_EQ(::symlink("/dev/zero", p.c_str()), 0);
         return std::string("device");
     }},
    {"Folder", [](const std::string& p, std::uint64_t) {
         std::filesystem::create_directory(p);
         return std::string("folder");
     }},
    // One byte over: a sparse file, so the largest limit costs no disk.
    {"OverItsLimit", [](const std::string& p, std::uint64_t lim) {
         Scratch::writeRaw(p, "x");
         std::filesystem::resize_file(p, lim + 1);
         return std::string("more than");
     }},
    {"Unreadable", [](const std::string& p, std::uint64_t) {
         Scratch::writeRaw(p, "secret");
         ::chmod(p.c_str(), 0);
         return std::string("Permission denied");
     },
     true},
};

class Reading : public Scratch, public testing::WithParamInterface<std::tuple<Kind, Case>> {};

TEST_P(Reading, IsRefusedWithTheFileNamedAndNothingChanged) {
    const auto& [kind, c] = GetParam();
    const std::string p = path("file");
    const std::string says = c.plant(p, kind.limit);
    const std::vector<std::string> before = names();
    struct stat was {};
    ASSERT_EQ(::lstat(p.c_str(), &was), 0);
    const std::uint64_t lim = kind.limit;
    auto read = [p, lim] { (void)qm::fileio::readWhole(p, lim); };
    std::string error;
    if (c.asNobody) {
        error = asNobody(read);
    } else {
        try {
            read();
        } catch (const qm::fileio::Error& e) {
            error = e.what();
        }
    }
    EXPECT_NE(error.find("\"" + p + "\""), std::string::npos) << error;
    EXPECT_NE(error.find(says), std::string::npos) << error;
    EXPECT_EQ(names(), before);
    struct stat is {};
    ASSERT_EQ(::lstat(p.c_str(), &is), 0);
    EXPECT_EQ(is.st_mode, was.st_mode);
    EXPECT_EQ(is.st_size, was.st_size);
}

INSTANTIATE_TEST_SUITE_P(EachKind, Reading, testing::Combine(testing::ValuesIn(kKinds), testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

class ReadingKind : public Scratch, public testing::WithParamInterface<Kind> {};

// The limit itself is allowed: a file of exactly that size is read whole.
TEST_P(ReadingKind, FileAtItsLimitIsReadWhole) {
    const std::string p = path("file");
    writeRaw(p, "head");
    std::filesystem::resize_file(p, GetParam().limit);
    const auto bytes = qm::fileio::readWhole(p, GetParam().limit);
    ASSERT_EQ(bytes.size(), GetParam().limit);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "head");
    EXPECT_EQ(bytes.back(), 0);
}

// Every read checks what is at the name then: a file replaced after a good read (by a
// FIFO, or a link to a device) is refused the next time, never read or waited on.
TEST_P(ReadingKind, FileReplacedBetweenTwoReadsIsCheckedAgain) {
    const std::string p = path("file");
    for (const char* by : {"fifo", "devzero"}) {
        SCOPED_TRACE(by);
        std::filesystem::remove(p);
        writeRaw(p, "first");
        EXPECT_EQ(qm::fileio::readWhole<std::string>(p, GetParam().limit), "first");
        const std::string swap = path("swap");
        if (std::string(by) == "fifo")
            ASSERT_EQ(::mkfifo(swap.c_str(), 0644), 0);
        else
            ASSERT_EQ(::symlink("/dev/zero", swap.c_str()), 0);
        ASSERT_EQ(::rename(swap.c_str(), p.c_str()), 0);
        try {
            (void)qm::fileio::readWhole(p, GetParam().limit);
            ADD_FAILURE() << "read what replaced the file";
        } catch (const qm::fileio::Error& e) {
            EXPECT_NE(std::string(e.what()).find(p), std::string::npos) << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachKind, ReadingKind, testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scratch, MissingFileSaysSo) {
    try {
        (void)qm::fileio::readWhole(path("none"), limit::kSave);
        FAIL();
    } catch (const qm::fileio::Error& e) {
        EXPECT_NE(std::string(e.what()).find(path("none") + "\": No such file"), std::string::npos) << e.what();
    }
}

TEST_F(Scratch, EmptyFileIsReadAsNoBytes) {
    writeRaw(path("empty"), "");
    EXPECT_TRUE(qm::fileio::readWhole(path("empty"), limit::kSave).empty());
}

}  // namespace
}  // namespace qmtest
