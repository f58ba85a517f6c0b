// SPDX-License-Identifier: MIT
#include "tests/data/ScriptFile.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qmdata {

namespace fs = std::filesystem;

// Reads script sources from QM_SCRIPT_DIR for the data check, lists which ones are there, and
// tests whether text fits CP932. Loading is binary, so the line ends arrive unchanged and can be
// judged while the text is split.
Script loadScript(const std::string& name) {
    const fs::path path = fs::path(QM_SCRIPT_DIR) / (name + ".txt");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing script " + path.string());
    std::ostringstream buf;
    buf << in.rdbuf();
    Script s;
    s.name = name;
    s.raw = buf.str();
    std::string cur;
    for (size_t i = 0; i < s.raw.size(); ++i) {
        const char c = s.raw[i];
        // CR LF, a lone CR and a lone LF each end a line, but only the pair leaves crlf true.
        // "a\r\nb" gives the lines "a" and "b" with crlf false, because the last line has no end.
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < s.raw.size() && s.raw[i + 1] == '\n')
                ++i;
            else
                s.crlf = false;
            s.lines.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) {
        s.crlf = false;
        s.lines.push_back(cur);
    }
    return s;
}

bool convertsToCp932(const std::string& utf8, std::string& where) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        where = "iconv cannot convert UTF-8 to CP932 on this system";
        return false;
    }
    std::string in = utf8;
    char* inp = in.data();
    size_t inleft = in.size();
    // A CP932 character takes at most two bytes and a UTF-8 one at least one, so the output cannot
    // run out of room.
    std::string out(in.size() * 2 + 16, '\0');
    char* outp = out.data();
    size_t outleft = out.size();
    const size_t r = iconv(cd, &inp, &inleft, &outp, &outleft);
    // Saved at once, since iconv_close may change errno.
    const int err = errno;
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) {
        where = "byte " + std::to_string(inp - in.data()) + (err == EILSEQ ? ": no CP932 character" : ": bad UTF-8");
        return false;
    }
    return true;
}

std::vector<std::string> scriptFilesPresent() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(QM_SCRIPT_DIR))
        if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace qmdata
