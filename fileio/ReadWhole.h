// SPDX-License-Identifier: MIT
#pragma once
// The one way a file is read: opened without blocking and without ever opening a device,
// FIFO or folder, checked on the opened descriptor (a regular file within the limit of its
// kind, see Limits.h), then read whole. Whatever is at the name when it is opened is what
// is checked and what is read; a file swapped in between is never read unchecked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fileio/FileError.h"

namespace qm::fileio {

// An opened file that passed the checks; closed when it goes.
class OpenedFile {
public:
    // Opens `path` for reading. Throws Error naming the file when it cannot be opened, is
    // not a regular file (a link is followed to what it names), is larger than `limit`
    // bytes, or was replaced while it was being opened.
    OpenedFile(const std::string& path, std::uint64_t limit);
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    // The size the file had when it was opened.
    std::size_t size() const { return size_; }

    // Reads the whole file into `dest`, which holds size() bytes. Throws Error when it
    // cannot be read or its size changed meanwhile.
    void readAll(std::uint8_t* dest);

private:
    std::string path_;
    int fd_ = -1;
    std::size_t size_ = 0;
};

// The whole file at `path`, at most `limit` bytes; throws Error as OpenedFile does.
template <class Bytes = std::vector<std::uint8_t>>
Bytes readWhole(const std::string& path, std::uint64_t limit) {
    OpenedFile file(path, limit);
    Bytes bytes;
    bytes.resize(file.size());
    file.readAll(reinterpret_cast<std::uint8_t*>(bytes.data()));
    return bytes;
}

}  // namespace qm::fileio
