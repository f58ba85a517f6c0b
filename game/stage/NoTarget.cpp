#include "game/stage/NoTarget.h"

#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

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

// The table's lines: from text/, else from the built-in data; none when neither has it.
std::optional<std::vector<std::u16string>> tableLines() {
    if (const auto path = findFileIgnoringCase("text", "notarget.txt")) {
        std::ifstream in(*path, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return tk::splitLines(tk::decodeText(bytes, *path));
    }
    if (auto res = tk::findResource("TEXT", "notarget")) return tk::splitLines(tk::decodeText(*res, "notarget"));
    return std::nullopt;
}

}  // namespace

std::u16string notargetanswer(int comno) {
    if (comno < 1 || comno > 4) return {};
    std::u16string answer = kAnswers[static_cast<std::size_t>(comno - 1)];
    try {
        const auto lines = tableLines();
        if (!lines) return answer;
        for (std::size_t i = 0; i < lines->size(); ++i) {
            const std::u16string& line = (*lines)[i];
            if (line.empty()) continue;
            const std::size_t tab = line.find(u'\t');
            if (tab != 1 || line[0] < u'1' || line[0] > u'4' || tab + 1 >= line.size()) {
                tk::Application::instance().showError("notarget, line " + std::to_string(i + 1) +
                                                      ": not an action number 1 to 4, a tab and a text");
                continue;
            }
            if (line[0] - u'0' == comno) answer = line.substr(tab + 1);
        }
    } catch (const std::exception& e) {
        tk::Application::instance().showError(std::string("notarget: ") + e.what());
    }
    return answer;
}

}  // namespace stage
