// SPDX-License-Identifier: MIT
// The one writer against what can go wrong while a file is replaced, and what may stand
// at its name: the old target is intact, no temporary file is left, the error is named.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "fileio/WriteReplacing.h"
#include "tests/fileio/Scratch.h"

namespace qmtest {
namespace {

const std::string kOld = "the old contents\n";
const std::string kNew(64 * 1024, 'n');

struct Case {
    const char* name;
    // Makes the folder ready and returns the target's path; "" skips the case.
    std::function<std::string(Scratch&)> plant;
    // What the error says besides the target's name.
    const char* says;
    // How the write is run: directly, in a child limited to a file size, or as nobody.
    enum class Run { Here, FileSizeLimit, AsNobody } run = Run::Here;
};

class Writing : public Scratch, public testing::WithParamInterface<Case> {};

const Case kCases[] = {
    // The disk fills (here: the file-size limit) while the new contents are written.
    {"FailsMidway", [](Scratch& s) {
         const std::string t = s.path("save.dat");
         Scratch::writeRaw(t, kOld);
         return t;
     },
     "File too large", Case::Run::FileSizeLimit},
    {"ReadOnlyFolder", [](Scratch& s) {
         const std::string folder = s.path("ro");
         std::filesystem::create_directory(folder);
         Scratch::writeRaw(folder + "/save.dat", kOld);
         ::chmod((folder + "/save.dat").c_str(), 0666);
         ::chmod(folder.c_str(), 0555);
         return folder + "/save.dat";
     },
     "Permission denied", Case::Run::AsNobody},
    // Replacing a link would cut it; writing through it would change what it names.
    {"TargetIsALink", [](Scratch& s) {
         const std::string t = s.path("out.wav");
         Scratch::writeRaw(s.path("victim"), kOld);
         EXPECT_EQ(::symlink("victim", t.c_str()), 0);
         return t;
     },
     "link"},
    {"TargetIsALinkToStdout", [](Scratch& s) {
         const std::string t = s.path("out.wav");
         EXPECT_EQ(::symlink("/proc/self/fd/1", t.c_str()), 0);
         return t;
     },
     "link"},
    {"Fifo", [](Scratch& s) {
         const std::string t = s.path("out.wav");
         EXPECT_EQ(::mkfifo(t.c_str(), 0644), 0);
         return t;
     },
     "pipe"},
    // A device node of the test's own (the null device's numbers), never one under /dev.
    {"DeviceNode", [](Scratch& s) {
         const std::string t = s.path("out.wav");
         if (::mknod(t.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return std::string();
         return t;
     },
     "device"},
    {"Folder", [](Scratch& s) {
         const std::string t = s.path("out.wav");
         std::filesystem::create_directory(t);
         return t;
     },
     "folder"},
};

// What is at a name, to compare before and after.
std::string shapeOf(const std::string& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return "nothing";
    std::string shape = std::to_string(st.st_mode) + ":" + std::to_string(st.st_ino);
    if (S_ISREG(st.st_mode)) shape += ":" + Scratch::readRaw(p);
    if (S_ISLNK(st.st_mode)) shape += ":" + std::filesystem::read_symlink(p).string();
    return shape;
}

TEST_P(Writing, LeavesTheOldTargetAndNoTemporaryFile) {
    const Case& c = GetParam();
    const std::string target = c.plant(*this);
    if (target.empty()) GTEST_SKIP() << "device nodes cannot be made here";
    const std::string folder = target.substr(0, target.rfind('/'));
    std::vector<std::string> before;
    for (const auto& e : std::filesystem::directory_iterator(folder)) before.push_back(e.path().filename());
    std::sort(before.begin(), before.end());
    const std::string shape = shapeOf(target);
    const std::string victim = shapeOf(path("victim"));

    auto write = [target] { qm::fileio::writeReplacing(target, kNew); };
    std::string error;
    switch (c.run) {
    case Case::Run::Here:
        try {
            write();
        } catch (const qm::fileio::Error& e) {
            error = e.what();
        }
        break;
    case Case::Run::FileSizeLimit:
        error = inChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit lim{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &lim);
            write();
        });
        break;
    case Case::Run::AsNobody:
        error = asNobody(write);
        break;
    }
    EXPECT_NE(error.find("\"" + target + "\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(shapeOf(target), shape);
    EXPECT_EQ(shapeOf(path("victim")), victim);
    std::vector<std::string> after;
    for (const auto& e : std::filesystem::directory_iterator(folder)) after.push_back(e.path().filename());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(Cases, Writing, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scratch, ReplacesTheTargetWholeWithTheModeTheUmaskGives) {
    const std::string t = path("config.txt");
    writeRaw(t, kOld);
    ::chmod(t.c_str(), 0600);
    const mode_t old = ::umask(027);
    qm::fileio::writeReplacing(t, kNew);
    ::umask(old);
    EXPECT_EQ(readRaw(t), kNew);
    struct stat st {};
    ASSERT_EQ(::stat(t.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(names(), std::vector<std::string>{"config.txt"});
}

// A file written piece by piece appears only when it is committed; dropped before, it
// leaves the old target as it was.
TEST_F(Scratch, StreamedFileAppearsOnlyWhenCommitted) {
    const std::string t = path("out.wav");
    writeRaw(t, kOld);
    {
        qm::fileio::ReplacingWriter w(t);
        w.write("RIFF....");
        w.write(kNew);
        EXPECT_EQ(readRaw(t), kOld);
        EXPECT_EQ(names().size(), 2u);
    }
    EXPECT_EQ(readRaw(t), kOld);
    EXPECT_EQ(names(), std::vector<std::string>{"out.wav"});
    qm::fileio::ReplacingWriter w(t);
    w.write("RIFF....");
    w.writeAt(4, "size");
    w.commit();
    EXPECT_EQ(readRaw(t), "RIFFsize");
    EXPECT_EQ(names(), std::vector<std::string>{"out.wav"});
}

TEST_F(Scratch, SameFileIsFoundAlsoThroughALink) {
    writeRaw(path("a.mid"), "MThd");
    writeRaw(path("b.mid"), "MThd");
    ASSERT_EQ(::symlink("a.mid", path("link.mid").c_str()), 0);
    ASSERT_EQ(::link(path("a.mid").c_str(), path("hard.mid").c_str()), 0);
    EXPECT_TRUE(qm::fileio::sameFile(path("a.mid"), path("a.mid")));
    EXPECT_TRUE(qm::fileio::sameFile(path("link.mid"), path("a.mid")));
    EXPECT_TRUE(qm::fileio::sameFile(path("hard.mid"), path("a.mid")));
    EXPECT_FALSE(qm::fileio::sameFile(path("b.mid"), path("a.mid")));
    EXPECT_FALSE(qm::fileio::sameFile(path("none.wav"), path("a.mid")));
}

}  // namespace
}  // namespace qmtest
