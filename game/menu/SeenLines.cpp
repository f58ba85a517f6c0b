// SPDX-License-Identifier: MIT
// The lines seen: the file's format, and the window's share (reading the file at start-up,
// marking lines as they are shown, writing the file when a story scene ends, after a save
// and when the window closes).
#include "game/menu/SeenLines.h"

#include <exception>
#include <filesystem>

#include "fileio/Limits.h"
#include "fileio/ReadWhole.h"
#include "fileio/WriteReplacing.h"
#include "game/Unit1.h"
#include "game/form/GameFiles.h"
#include "toolkit/Application.h"
#include "toolkit/Error.h"
#include "toolkit/Text.h"

namespace qm::seenlines {

std::u16string key(std::u16string_view script) {
    std::u16string k(script);
    for (char16_t& c : k)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return k;
}

std::string format(const Set& seen) {
    std::string out;
    auto it = seen.begin();
    while (it != seen.end()) {
        const std::u16string& name = it->first;
        out += tk::toUtf8(name);
        out += '\t';
        bool first = true;
        while (it != seen.end() && it->first == name) {
            // One range: the run of consecutive numbers from here.
            const int from = it->second;
            int to = from;
            for (++it; it != seen.end() && it->first == name && it->second == to + 1; ++it) ++to;
            if (!first) out += ',';
            first = false;
            out += std::to_string(from);
            if (to != from) out += '-' + std::to_string(to);
        }
        out += '\n';
    }
    return out;
}

namespace {

// A decimal number 1..kMaxLine, the whole of `text`; 0 when it is not one.
int lineNumber(std::string_view text) {
    if (text.empty() || text.size() > 7) return 0;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n <= kMaxLine ? n : 0;
}

}  // namespace

Set parse(std::string_view bytes) {
    Set seen;
    std::set<std::u16string> names;
    int rowNo = 0;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view row = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        ++rowNo;
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        if (row.empty()) continue;
        auto fault = [&](const std::string& what) { return tk::Error("row " + std::to_string(rowNo) + ": " + what); };
        const std::size_t tab = row.find('\t');
        if (tab == std::string_view::npos || tab == 0) throw fault("no script name and tab");
        const std::u16string name = key(tk::fromUtf8(row.substr(0, tab)));
        if (!names.insert(name).second) throw fault("the script is given twice");
        std::string_view ranges = row.substr(tab + 1);
        while (!ranges.empty()) {
            const std::size_t comma = ranges.find(',');
            const std::string_view range = ranges.substr(0, comma);
            ranges.remove_prefix(comma == std::string_view::npos ? ranges.size() : comma + 1);
            const std::size_t dash = range.find('-');
            const int from = lineNumber(range.substr(0, dash));
            const int to = dash == std::string_view::npos ? from : lineNumber(range.substr(dash + 1));
            if (from == 0 || to < from) throw fault("\"" + std::string(range) + "\" is no range of line numbers");
            for (int n = from; n <= to; ++n) seen.emplace_hint(seen.end(), name, n);
        }
    }
    return seen;
}

}  // namespace qm::seenlines

namespace {

namespace seenlines = qm::seenlines;

// A missing file is an empty set. A damaged one too: the fault is shown, the game goes
// on, and the file is written afresh at the next chance.
seenlines::Set readseen() {
    const std::string path = qm::gamefiles::gamefile(seenlines::kPath);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    try {
        return seenlines::parse(qm::fileio::readWhole<std::string>(path, qm::fileio::limit::kSeenLines));
    } catch (const std::exception& e) {
        tk::Application::instance().showError(path + ": " + e.what() + "; no story line counts as seen");
        return {};
    }
}

}  // namespace

void TForm1::loadseenlines() {
    seenset = readseen();
    seenchanged = false;
}

bool TForm1::lineseen(std::u16string_view script, int line) const {
    return seenset.count({seenlines::key(script), line}) != 0;
}

bool TForm1::markseen(std::u16string_view script, int line) {
    if (line < 1 || line > seenlines::kMaxLine) return false;
    const bool fresh = seenset.emplace(seenlines::key(script), line).second;
    seenchanged = seenchanged || fresh;
    return fresh;
}

// Never throws: a file that cannot be written is shown and the game goes on (the lines
// stay seen for this run; the next new line tries again at the next chance).
void TForm1::saveseenlines() {
    if (!seenchanged) return;
    seenchanged = false;
    try {
        const std::string bytes = seenlines::format(seenset);
        if (bytes.size() > qm::fileio::limit::kSeenLines)
            throw tk::Error("the story lines seen no longer fit in " +
                            std::to_string(qm::fileio::limit::kSeenLines / 1024) + " KB and are not kept");
        const std::filesystem::path path = qm::gamefiles::gamefile(seenlines::kPath, qm::gamefiles::Use::Write);
        // Run from a folder of scripts alone, its files/ folder is made for it.
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
        qm::fileio::writeReplacing(path.string(), bytes);
    } catch (const std::exception& e) {
        tk::Application::instance().showError(e.what());
    }
}
