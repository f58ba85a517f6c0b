// SPDX-License-Identifier: MIT
#pragma once
// A scratch folder of the test's own, and a way to run a step as an unprivileged user
// (the tests run as root, where file permissions do not bite).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace qmtest {

class Scratch : public testing::Test {
public:
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qm_fileio_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // Open to the unprivileged user the permission cases run as.
        ::chmod(dir_.c_str(), 0755);
    }
    void TearDown() override {
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir_, ec))
            ::chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
        ::chmod(dir_.c_str(), 0755);
        std::filesystem::remove_all(dir_, ec);
    }

    static void writeRaw(const std::string& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string readRaw(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The names in the scratch folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Runs `step` in a child process as the user "nobody" (65534) and returns the message
    // of the error it threw ("" when none). The parent is root; the child drops both ids.
    static std::string asNobody(const std::function<void()>& step) { return inChild(step, true); }

    // Runs `step` in a child process (limits set there stay there); returns as asNobody.
    static std::string inChild(const std::function<void()>& step, bool dropPrivileges = false) {
        int fds[2];
        if (::pipe(fds) != 0) return "pipe failed";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            std::string said;
            if (dropPrivileges && (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)) {
                said = "could not drop privileges";
            } else {
                try {
                    step();
                } catch (const std::exception& e) {
                    said = e.what();
                }
            }
            (void)!::write(fds[1], said.data(), said.size());
            ::_exit(0);
        }
        ::close(fds[1]);
        std::string said;
        char buf[512];
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return said;
    }

protected:
    std::string dir_;
};

}  // namespace qmtest
