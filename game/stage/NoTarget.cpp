// SPDX-License-Identifier: MIT
#include "game/stage/NoTarget.h"

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "fileio/Limits.h"
#include "fileio/ReadWhole.h"
#include "game/form/Names.h"
#include "toolkit/Application.h"
#include "toolkit/Resources.h"
#include "toolkit/Text.h"

namespace stage {
namespace {

constexpr std::array<const char16_t*, 4> kAnswers = {
    u"目の前には何もない。",
    u"話しかける相手がいない。",
    u"手のとどく所に何もない。",
    u"空を切った。",
};

// Where the table came from: a file (by its identity, so that a changed file is read
// again) or the built-in data.
struct Source {
    std::string path;  // empty: the built-in data
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    std::int64_t mtimeNs = 0;
    bool operator==(const Source&) const = default;
};

Source currentSource() {
    Source src;
    if (const auto path = findFileIgnoringCase("text", "notarget.txt")) {
        src.path = *path;
        struct stat st {};
        if (::stat(path->c_str(), &st) == 0) {
            src.dev = st.st_dev;
            src.ino = st.st_ino;
            src.size = st.st_size;
            src.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        }
    }
    return src;
}

// The table's lines: from text/, else from the built-in data; none when neither has it.
std::optional<std::vector<std::u16string>> tableLines(const Source& src) {
    if (!src.path.empty()) {
        const auto bytes = qm::fileio::readWhole(src.path, qm::fileio::limit::kTable);
        return tk::splitLines(tk::decodeText(bytes, src.path));
    }
    if (auto res = tk::findResource("TEXT", "notarget")) return tk::splitLines(tk::decodeText(*res, "notarget"));
    return std::nullopt;
}

// The answers the table gives (none where it gives none), read once and again only when
// its file changes, so that its faults are reported once, not on every action.
using Answers = std::array<std::optional<std::u16string>, 4>;

const Answers& tableAnswers() {
    static std::optional<Source> readFrom;
    static Answers answers;
    const Source src = currentSource();
    if (readFrom && *readFrom == src) return answers;
    readFrom = src;
    answers = {};
    try {
        const auto lines = tableLines(src);
        if (!lines) return answers;
        for (std::size_t i = 0; i < lines->size(); ++i) {
            const std::u16string& line = (*lines)[i];
            if (line.empty()) continue;
            const std::size_t tab = line.find(u'\t');
            if (tab != 1 || line[0] < u'1' || line[0] > u'4' || tab + 1 >= line.size()) {
                tk::Application::instance().showError("notarget, line " + std::to_string(i + 1) +
                                                      ": not an action number 1 to 4, a tab and a text");
                continue;
            }
            answers[static_cast<std::size_t>(line[0] - u'1')] = line.substr(tab + 1);
        }
    } catch (const std::exception& e) {
        tk::Application::instance().showError(std::string("notarget: ") + e.what());
    }
    return answers;
}

}  // namespace

std::u16string notargetanswer(int comno) {
    if (comno < 1 || comno > 4) return {};
    const auto& fromTable = tableAnswers()[static_cast<std::size_t>(comno - 1)];
    return fromTable ? *fromTable : std::u16string(kAnswers[static_cast<std::size_t>(comno - 1)]);
}

}  // namespace stage
