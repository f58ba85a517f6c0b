// SPDX-License-Identifier: MIT
#include "fileio/ReadWhole.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qm::fileio {

Error systemError(const std::string& doing, const std::string& path, int err) {
    return Error("cannot " + doing + " \"" + path + "\": " + std::strerror(err));
}

namespace {

// Why a file of this kind is not read, or nullptr when it may be.
const char* notAFile(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a pipe (FIFO), not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    return "it is not a regular file";
}

std::string sizeText(std::uint64_t bytes) {
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MB";
    if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KB";
    return std::to_string(bytes) + " bytes";
}

// The file's kind and identity without opening it: a device is never opened (opening one
// can have effects of its own, and a FIFO's open waits for a writer).
struct stat lookWithoutOpening(const std::string& path) {
    const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) throw systemError("open", path, errno);
    struct stat st {};
    const int rc = ::fstat(fd, &st);
    const int err = errno;
    ::close(fd);
    if (rc != 0) throw systemError("read", path, err);
    return st;
}

}  // namespace

OpenedFile::OpenedFile(const std::string& path, std::uint64_t limit) : path_(path) {
    const struct stat seen = lookWithoutOpening(path);
    if (const char* why = notAFile(seen.st_mode)) throw Error("cannot read \"" + path + "\": " + why);
    // O_NONBLOCK: should a FIFO have taken the file's place since, the open does not wait.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) throw systemError("open", path, errno);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int err = errno;
        ::close(fd_);
        throw systemError("read", path, err);
    }
    const char* why = notAFile(st.st_mode);
    if (!why && (st.st_dev != seen.st_dev || st.st_ino != seen.st_ino)) why = "it was replaced while being opened";
    if (why) {
        ::close(fd_);
        throw Error("cannot read \"" + path + "\": " + why);
    }
    if (static_cast<std::uint64_t>(st.st_size) > limit) {
        ::close(fd_);
        throw Error("cannot read \"" + path + "\": it holds " + std::to_string(st.st_size) +
                    " bytes, more than the " + sizeText(limit) + " a file of its kind may hold");
    }
    size_ = static_cast<std::size_t>(st.st_size);
}

OpenedFile::~OpenedFile() {
    if (fd_ >= 0) ::close(fd_);
}

void OpenedFile::readAll(std::uint8_t* dest) {
    std::size_t got = 0;
    for (;;) {
        // One byte beyond the size: a file that grew since it was opened is noticed.
        std::uint8_t extra = 0;
        std::uint8_t* at = got < size_ ? dest + got : &extra;
        const std::size_t want = got < size_ ? size_ - got : 1;
        const ssize_t n = ::read(fd_, at, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw systemError("read", path_, errno);
        }
        if (n == 0) break;
        if (got >= size_) throw Error("cannot read \"" + path_ + "\": it grew while it was being read");
        got += static_cast<std::size_t>(n);
    }
    if (got != size_) throw Error("cannot read \"" + path_ + "\": it shrank while it was being read");
}

}  // namespace qm::fileio
