#include "game/menu/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "game/form/Convert.h"
#include "toolkit/Error.h"

namespace qm::savefile {

namespace {

// A valid line is at most 11 characters; far more than that is read before giving up.
constexpr std::size_t kHeadBytes = 64 * 1024;

std::string systemError(const std::string& doing, const std::string& path, int err) {
    return "Cannot " + doing + " file \"" + path + "\": " + std::strerror(err);
}

std::vector<std::string_view> splitLines(std::string_view bytes, std::size_t wanted) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size() && lines.size() < wanted) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        lines.push_back(bytes.substr(start, end - start));
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

// 0 when every byte was written, else the error number.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

void syncFolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A line as the error shows it: printable ASCII as it is, any other byte as \xNN.
std::string shownBytes(std::string_view line) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : line) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7F) {
            out += ch;
        } else {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

// Why a value lies outside what the game itself can be in, or nullptr when it does not.
// Flags and the story stage are only ever compared, so every Integer is a state the
// scripts can reach; the place picks a stage, and item numbers fill the item list, whose
// value 9999 is taken.
const char* outOfRange(const Values& v, int index) {
    const int value = v[static_cast<std::size_t>(index)];
    if (index == 1 && (value < 0 || value > kLastPlace)) return "not a place of the game (0 to 6)";
    if (index >= 52 && index < 102 && (value < 0 || value > kLastItem)) return "not an item number (0 to 9998)";
    if (index == 102 && value != 0) {
        for (int i = 52; i < 102; ++i)
            if (v[static_cast<std::size_t>(i)] == value) return nullptr;
        return "not an item held in the inventory";
    }
    return nullptr;
}

}  // namespace

std::string format(const Values& values) {
    std::string out;
    out.reserve(values.size() * 4);
    for (int v : values) {
        out += std::to_string(v);
        out += "\r\n";
    }
    return out;
}

Values parse(std::string_view bytes, const std::string& what) {
    const auto lines = splitLines(bytes, kLines);
    if (lines.size() < static_cast<std::size_t>(kLines))
        throw tk::Error(what + " is damaged: it holds " + std::to_string(lines.size()) + " lines, " +
                        std::to_string(kLines) + " are needed");
    Values values{};
    for (int i = 0; i < kLines; ++i) {
        const std::string_view line = lines[static_cast<std::size_t>(i)];
        std::u16string text;
        for (const char ch : line) text += static_cast<char16_t>(static_cast<unsigned char>(ch));
        try {
            values[static_cast<std::size_t>(i)] = strtoint(text);
        } catch (const tk::Error&) {
            throw tk::Error(what + " is damaged: line " + std::to_string(i + 1) + ": '" + shownBytes(line) +
                            "' is not a decimal integer");
        }
    }
    for (int i = 0; i < kLines; ++i) {
        if (const char* why = outOfRange(values, i))
            throw tk::Error(what + " is damaged: line " + std::to_string(i + 1) + ": " +
                            std::to_string(values[static_cast<std::size_t>(i)]) + " is " + why);
    }
    return values;
}

std::string readHead(const std::string& path) {
    // Without blocking: a pipe or a device at the name must be refused, not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw tk::Error(systemError("open", path, errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw tk::Error(systemError("read", path, errno));
    if (!S_ISREG(st.st_mode)) throw tk::Error(path + " is not a regular file");
    // Only the head is read, whatever the file's size: lines after the last one needed
    // are ignored anyway.
    std::string bytes(kHeadBytes, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw tk::Error(systemError("read", path, errno));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    const bool more = got == bytes.size() && st.st_size > static_cast<off_t>(got);
    bytes.resize(got);
    // A longer file: a line cut by the end of the head is no line at all.
    if (more) {
        const auto lastBreak = bytes.find_last_of("\r\n");
        bytes.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
    }
    return bytes;
}

namespace {

// Creates a new file of a unique name beside `path` (never an existing file, never through
// a link) and returns its descriptor; the name is stored in `temp`.
int createTemporary(const std::string& path, std::string& temp) {
    temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    ::fchmod(fd, 0644);
    return fd;
}

}  // namespace

void writeReplacing(const std::string& path, std::string_view bytes) {
    std::string temp;
    const int fd = createTemporary(path, temp);
    if (fd < 0) throw tk::Error(systemError("create", path, errno));
    int err = writeAll(fd, bytes);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        throw tk::Error(systemError("write", path, err));
    }
    syncFolderOf(path);
}

std::string path(gamefiles::Use use) { return gamefiles::gamefile(kPath, use); }

bool exists() {
    std::error_code ec;
    return std::filesystem::exists(path(), ec);
}

}  // namespace qm::savefile
