// SPDX-License-Identifier: MIT
// The settings: the music volume, the text speed, auto-advance and its speed, whether
// skipping goes on through unseen lines, the reach marker, how the window shows the
// picture, the message window's text size and the window's size. Stepped through on the
// settings screen (game/menu/Options.cpp), applied at once and kept in the config file.
#include "game/menu/Settings.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "fileio/Limits.h"
#include "fileio/ReadWhole.h"
#include "fileio/WriteReplacing.h"
#include "game/Unit1.h"
#include "game/form/GameFiles.h"
#include "toolkit/Application.h"
#include "toolkit/Error.h"

namespace qm::settings {

namespace {

constexpr Value kVolumes[] = {
    {"100", u"100%", 100}, {"75", u"75%", 75}, {"50", u"50%", 50}, {"25", u"25%", 25}, {"0", u"0%", 0},
};

// Characters typed a second; 0 shows the line at once. Earlier versions typed two code
// units a frame ("normal", some 100 to 130 characters a second) or six ("fast", some 300
// to 400): each reads as the step nearest in time per character, 90 a second and at once.
constexpr Value kPaces[] = {
    {"15", u"おそい", 15},
    {"30", u"ふつう", 30},
    {"50", u"はやい", 50},
    {"90", u"とてもはやい", 90, "normal"},
    {"instant", u"すぐ", 0, "fast"},
};

// How long auto-advance waits after a line: a row of the table in
// game/scenario/AutoAdvance.cpp.
constexpr Value kAutoSpeeds[] = {
    {"slow", u"ゆっくり", 0},
    {"normal", u"ふつう", 1},
    {"fast", u"はやい", 2},
};

constexpr Value kOnOff[] = {
    {"off", u"切", 0},
    {"on", u"入", 1},
};

// Holding Ctrl stops at the first line never seen, unless unseen lines are skipped too.
constexpr Value kSkipUnseen[] = {
    {"off", u"既読のみ", 0},
    {"on", u"未読も飛ばす", 1},
};

// The marker over what an action would apply to; players who search unaided turn it off.
constexpr Value kMarker[] = {
    {"on", u"表示する", 1},
    {"off", u"表示しない", 0},
};

// A window larger than the picture: whole factors with a black border, or a fit.
constexpr Value kWindowModes[] = {
    {"whole", u"整数倍", 0},
    {"fit", u"ぴったり", 1},
};

// The message window's text: its own layout for players who read small type poorly.
constexpr Value kTextSizes[] = {
    {"normal", u"ふつう", 0},
    {"large", u"大きい", 1},
};

// The window's size as a factor of 660x440; "auto" is the largest the desktop holds. A
// window the player resizes keeps its factor here.
constexpr Value kWindowScales[] = {
    {"auto", u"自動", 0}, {"1", u"1倍", 1}, {"2", u"2倍", 2}, {"3", u"3倍", 3}, {"4", u"4倍", 4},
    {"5", u"5倍", 5},     {"6", u"6倍", 6}, {"7", u"7倍", 7}, {"8", u"8倍", 8},
};

constexpr Setting kTable[] = {
    {"volume", u"音量", kVolumes},
    {"textspeed", u"文字の速さ", kPaces, 1},
    {"autospeed", u"オートの速さ", kAutoSpeeds, 1},
    {"auto", u"オート", kOnOff},
    {"skipunseen", u"早送り", kSkipUnseen},
    {"reachmarker", u"目印", kMarker},
    {"window", u"拡大", kWindowModes},
    {"textsize", u"文字の大きさ", kTextSizes},
    {"windowscale", u"ウィンドウ", kWindowScales},
};
static_assert(std::size(kTable) <= std::tuple_size_v<Choices>);

}  // namespace

std::span<const Setting> table() { return kTable; }

Choices defaults() {
    Choices choices{};
    for (std::size_t k = 0; k < std::size(kTable); ++k) choices[k] = kTable[k].defaultValue;
    return choices;
}

std::string format(const Choices& choices, std::span<const std::string> kept) {
    std::string out;
    for (std::size_t k = 0; k < std::size(kTable); ++k) {
        out += kTable[k].key;
        out += '=';
        out += kTable[k].values[static_cast<std::size_t>(choices[k])].stored;
        out += '\n';
    }
    for (const std::string& line : kept) {
        out += line;
        out += '\n';
    }
    return out;
}

namespace {

// A key is a word of letters, digits, '_', '-' and '.': anything else is no line of a
// config file, not a setting of some other version.
bool isKey(std::string_view key) {
    if (key.empty()) return false;
    for (const char c : key) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '-' || c == '.';
        if (!word) return false;
    }
    return true;
}

// The next line of `bytes`, ended by LF, CR LF or a lone CR, taken off the front.
std::string_view nextLine(std::string_view& bytes) {
    std::size_t end = 0;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    const std::string_view line = bytes.substr(0, end);
    std::size_t next = end;
    if (next < bytes.size()) next += bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n' ? 2 : 1;
    bytes.remove_prefix(next);
    return line;
}

}  // namespace

Stored parse(std::string_view bytes) {
    Stored stored;
    std::array<bool, std::tuple_size_v<Choices>> seen{};
    std::vector<std::string> keptKeys;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
    int lineNo = 0;
    while (!bytes.empty()) {
        const std::string_view line = nextLine(bytes);
        ++lineNo;
        if (line.empty()) continue;
        auto fault = [&](const std::string& what) {
            stored.faults.push_back("line " + std::to_string(lineNo) + ": " + what);
        };
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            fault("no \"=\"");
            continue;
        }
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = line.substr(eq + 1);
        if (!isKey(key)) {
            fault("no key before the \"=\"");
            continue;
        }
        std::size_t k = 0;
        while (k < std::size(kTable) && key != kTable[k].key) ++k;
        if (k == std::size(kTable)) {
            // A setting of another version: kept as it is, to be written back.
            if (std::find(keptKeys.begin(), keptKeys.end(), key) != keptKeys.end()) {
                fault("\"" + std::string(key) + "\" is given twice");
                continue;
            }
            keptKeys.emplace_back(key);
            stored.kept.emplace_back(line);
            continue;
        }
        if (seen[k]) {
            fault("\"" + std::string(key) + "\" is given twice");
            continue;
        }
        seen[k] = true;
        const auto values = kTable[k].values;
        std::size_t v = 0;
        while (v < values.size() && value != values[v].stored &&
               !(values[v].formerly != nullptr && value == values[v].formerly))
            ++v;
        if (v == values.size()) {
            fault("\"" + std::string(value) + "\" is no value of " + std::string(key) + "; it is " +
                  values[static_cast<std::size_t>(kTable[k].defaultValue)].stored + " again");
            continue;
        }
        stored.choices[k] = static_cast<int>(v);
    }
    return stored;
}

}  // namespace qm::settings

namespace {

namespace settings = qm::settings;

const settings::Value& chosen(const TForm1& f, settings::Index k) {
    return settings::table()[k].values[static_cast<std::size_t>(f.settingchoice[k])];
}

void applysettings(TForm1& f) {
    f.MediaPlayer1->setVolumePercent(f.musicvolume());
    tk::Application::instance().setWindowLayout(chosen(f, settings::WindowScale).amount,
                                                chosen(f, settings::WindowMode).amount != 0);
    f.applytextsize();
    // Auto-advance looks every frame only while it is on: a window standing still with it
    // off wakes for nothing.
    f.autotimer->setEnabled(f.autoon());
}

// The choice holds for this run even when it cannot be kept.
void keepsettings(const TForm1& f) {
    const std::filesystem::path path = qm::gamefiles::gamefile(settings::kPath, qm::gamefiles::Use::Write);
    // Run from a folder of scripts alone, its files/ folder is made for it.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    qm::fileio::writeReplacing(path.string(), settings::format(f.settingchoice, f.settingskept));
}

// A missing file gives the defaults; a damaged one keeps what it holds that is good, its
// faults said in one line on stderr.
settings::Stored readsettings() {
    const std::string path = qm::gamefiles::gamefile(settings::kPath);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    settings::Stored stored;
    try {
        stored = settings::parse(qm::fileio::readWhole<std::string>(path, qm::fileio::limit::kSettings));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmarsh: %s; the default settings are used\n", e.what());
        return {};
    }
    if (!stored.faults.empty()) {
        std::string said;
        for (const std::string& f : stored.faults) said += (said.empty() ? "" : "; ") + f;
        std::fprintf(stderr, "quillmarsh: %s is damaged (%s); the other settings are kept\n", path.c_str(),
                     said.c_str());
    }
    return stored;
}

}  // namespace

void TForm1::loadsettings() {
    settings::Stored stored = readsettings();
    settingchoice = stored.choices;
    settingskept = std::move(stored.kept);
    applysettings(*this);
    // The player resized the window: its factor is the size kept for the next start.
    tk::Application::instance().onWindowScaleChanged = [this](int scale) {
        const auto values = settings::table()[settings::WindowScale].values;
        std::size_t v = 0;
        while (v + 1 < values.size() && values[v].amount < scale) ++v;
        if (static_cast<int>(v) == settingchoice[settings::WindowScale]) return;
        settingchoice[settings::WindowScale] = static_cast<int>(v);
        if (optionpanel == OptionPanel::Settings) showoptions();
        keepsettings(*this);
    };
}

// The choice holds for this run even when it cannot be kept: the fault is shown and the
// screen it was made on goes on.
void TForm1::settingstep(int k, int by) {
    const auto table = settings::table();
    if (k < 0 || k >= static_cast<int>(table.size())) return;
    const int count = static_cast<int>(table[static_cast<std::size_t>(k)].values.size());
    int& choice = settingchoice[static_cast<std::size_t>(k)];
    choice = ((choice + by) % count + count) % count;
    applysettings(*this);
    if (k == settings::AutoAdvance) showmodemark();
    try {
        keepsettings(*this);
    } catch (const std::exception& e) {
        tk::Application::instance().showError(e.what());
    }
}

int TForm1::musicvolume() const { return chosen(*this, settings::Volume).amount; }

bool TForm1::largetext() const { return chosen(*this, settings::TextSize).amount != 0; }

bool TForm1::reachmarkeron() const { return chosen(*this, settings::ReachMarker).amount != 0; }

int TForm1::typingspeed() const {
    if (skipping()) return 0;
    return chosen(*this, settings::TypingPace).amount;
}

// The message window's text size: 13 pixels, or 16 for the large layout. Both are sizes in
// 660x440 units; the window draws them at its own resolution.
// The large layout also lets the window grow to its lines (game/scenario/Interpreter.cpp).
void TForm1::applytextsize() {
    Meswin->setFont(tk::FontFace::PGothic, largetext() ? 16 : 13);
    if (!largetext()) Meswin->setBounds(Meswin->left(), Meswin->top(), Meswin->width(), 69);
}
