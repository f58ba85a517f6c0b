// SPDX-License-Identifier: MIT
#include "fileio/WriteReplacing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace qm::fileio {

namespace {

// 0 when every byte was written, else the error number.
int writeAll(int fd, std::string_view bytes, off_t* at) {
    while (!bytes.empty()) {
        const ssize_t n = at ? ::pwrite(fd, bytes.data(), bytes.size(), *at) : ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
        if (at) *at += n;
    }
    return 0;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is made durable by flushing the folder that holds the name.
void syncFolderOf(const std::string& path) {
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The process's umask, read without changing it where the system tells it.
mode_t currentUmask() {
    if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(f);
        if (found) return static_cast<mode_t>(mask);
    }
    static std::mutex m;
    const std::lock_guard lock(m);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Why the target may not be replaced, or nullptr when it may (it is a regular file or
// does not exist yet).
const char* notReplaceable(const std::string& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return nullptr;
    if (S_ISREG(st.st_mode)) return nullptr;
    if (S_ISLNK(st.st_mode)) return "it is a link; give the name of the file itself";
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (S_ISFIFO(st.st_mode)) return "it is a pipe (FIFO), not a file";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device, not a file";
    return "it is not a regular file";
}

}  // namespace

ReplacingWriter::ReplacingWriter(const std::string& target) : target_(target) {
    if (const char* why = notReplaceable(target)) throw Error("cannot write \"" + target + "\": " + why);
    std::string temp = target + ".XXXXXX";
    fd_ = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd_ < 0) throw systemError("write", target, errno);
    temp_ = std::move(temp);
    // mkostemp makes the file private (0600); the finished file gets the mode any new file
    // of the program gets.
    if (::fchmod(fd_, 0666 & ~currentUmask()) != 0) fail("write", errno);
}

ReplacingWriter::~ReplacingWriter() { discard(); }

void ReplacingWriter::fail(const std::string& doing, int err) {
    discard();
    throw systemError(doing, target_, err);
}

void ReplacingWriter::write(std::string_view bytes) {
    if (fd_ < 0) throw Error("cannot write \"" + target_ + "\": it was already finished");
    if (const int err = writeAll(fd_, bytes, nullptr)) fail("write", err);
}

void ReplacingWriter::writeAt(std::uint64_t offset, std::string_view bytes) {
    if (fd_ < 0) throw Error("cannot write \"" + target_ + "\": it was already finished");
    off_t at = static_cast<off_t>(offset);
    if (const int err = writeAll(fd_, bytes, &at)) fail("write", err);
}

void ReplacingWriter::commit() {
    if (fd_ < 0) throw Error("cannot write \"" + target_ + "\": it was already finished");
    if (::fsync(fd_) != 0) fail("write", errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp_.c_str());
        temp_.clear();
        throw systemError("write", target_, err);
    }
    // Checked again just before the rename: what took the target's place meanwhile is
    // not replaced either.
    if (const char* why = notReplaceable(target_)) {
        ::unlink(temp_.c_str());
        temp_.clear();
        throw Error("cannot write \"" + target_ + "\": " + why);
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp_.c_str());
        temp_.clear();
        throw systemError("write", target_, err);
    }
    temp_.clear();
    syncFolderOf(target_);
}

void ReplacingWriter::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

void writeReplacing(const std::string& target, std::string_view bytes) {
    ReplacingWriter writer(target);
    writer.write(bytes);
    writer.commit();
}

bool sameFile(const std::string& target, const std::string& other) {
    struct stat a {}, b {};
    if (::stat(target.c_str(), &a) != 0 || ::stat(other.c_str(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace qm::fileio
