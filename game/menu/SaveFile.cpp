#include "game/menu/SaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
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
        // Bytes are taken one to one; anything but a sign and digits is refused anyway.
        const std::u16string text(line.begin(), line.end());
        try {
            values[static_cast<std::size_t>(i)] = strtoint(text);
        } catch (const tk::Error& e) {
            throw tk::Error(what + " is damaged: line " + std::to_string(i + 1) + ": " + e.what());
        }
    }
    return values;
}

std::string readHead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw tk::Error(systemError("open", path, errno));
    std::string bytes(kHeadBytes, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) throw tk::Error(systemError("read", path, errno));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A longer file: a line cut by the end of the head is no line at all.
    if (bytes.size() == kHeadBytes && in.peek() != std::char_traits<char>::eof()) {
        const auto lastBreak = bytes.find_last_of("\r\n");
        bytes.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
    }
    return bytes;
}

void writeReplacing(const std::string& path, std::string_view bytes) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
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
