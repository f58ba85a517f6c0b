// SPDX-License-Identifier: MIT
#pragma once
// The one way a file is written: into a new file of a unique name beside the target
// (created exclusively, so nothing planted there is followed), flushed to the disk and
// renamed over the target, so that the target always holds either its old or its new
// contents. On any failure the old target is untouched and the new file is gone. The
// file's mode follows the umask, as a file the program created directly would.
//
// The target is never written through: a target that exists and is not a regular file
// (a link, a FIFO, a device, a folder) is refused before anything is written.
#include <cstdint>
#include <string>
#include <string_view>

#include "fileio/FileError.h"

namespace qm::fileio {

// A file being written piece by piece; it appears at its name only at commit().
// Destroyed uncommitted, it is discarded: the target keeps its old contents.
class ReplacingWriter {
public:
    // Creates the new file beside `target`. Throws Error naming the target when the
    // target may not be replaced or the new file cannot be created.
    explicit ReplacingWriter(const std::string& target);
    ~ReplacingWriter();
    ReplacingWriter(const ReplacingWriter&) = delete;
    ReplacingWriter& operator=(const ReplacingWriter&) = delete;

    // Appends bytes. Throws Error (with the system's reason) when they cannot be written.
    void write(std::string_view bytes);
    // Writes bytes over what was written at `offset` (a header completed at the end).
    void writeAt(std::uint64_t offset, std::string_view bytes);
    // Flushes the file to the disk and renames it over the target. Throws Error, the
    // new file then discarded.
    void commit();
    // Removes the new file; the target keeps its old contents. Safe to call twice.
    void discard();

    const std::string& target() const { return target_; }
    // The new file's name while it is being written (empty once committed or discarded).
    const std::string& temporary() const { return temp_; }

private:
    [[noreturn]] void fail(const std::string& doing, int err);

    std::string target_;
    std::string temp_;
    int fd_ = -1;
};

// Writes the whole file at once (see ReplacingWriter).
void writeReplacing(const std::string& target, std::string_view bytes);

// The target and `other` name the same file (same device and inode, links followed);
// false when either does not exist.
bool sameFile(const std::string& target, const std::string& other);

}  // namespace qm::fileio
