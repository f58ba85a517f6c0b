// Settings in the menu: the music volume, the typing pace, the reach marker, how the
// window shows the picture, the message window's text size and the window's size, chosen
// by cycling through their values, applied at once and kept in the config file.
#include "game/menu/Settings.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "game/Unit1.h"
#include "game/form/GameFiles.h"
#include "game/menu/SaveFile.h"
#include "toolkit/Application.h"
#include "toolkit/Error.h"

namespace qm::settings {

namespace {

constexpr Value kVolumes[] = {
    {"100", u"100%", 100}, {"75", u"75%", 75}, {"50", u"50%", 50}, {"25", u"25%", 25}, {"0", u"0%", 0},
};

// Code units typed per repaint; 0 shows the line at once.
constexpr Value kPaces[] = {
    {"normal", u"ふつう", 2},
    {"fast", u"はやい", 6},
    {"instant", u"すぐ", 0},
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
    {"textspeed", u"文字の速さ", kPaces},
    {"reachmarker", u"目印", kMarker},
    {"window", u"拡大", kWindowModes},
    {"textsize", u"文字の大きさ", kTextSizes},
    {"windowscale", u"ウィンドウ", kWindowScales},
};
static_assert(std::size(kTable) <= std::tuple_size_v<Choices>);

// The menu's first two labels are "save" and "close"; the settings follow.
constexpr int kFirstLabel = 3;

}  // namespace

std::span<const Setting> table() { return kTable; }

std::string format(const Choices& choices) {
    std::string out;
    for (std::size_t k = 0; k < std::size(kTable); ++k) {
        out += kTable[k].key;
        out += '=';
        out += kTable[k].values[static_cast<std::size_t>(choices[k])].stored;
        out += '\n';
    }
    return out;
}

Choices parse(std::string_view bytes) {
    Choices choices{};
    std::array<bool, std::tuple_size_v<Choices>> seen{};
    int lineNo = 0;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        auto fault = [&](const std::string& what) {
            return tk::Error("line " + std::to_string(lineNo) + ": " + what);
        };
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) throw fault("no \"=\"");
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = line.substr(eq + 1);
        std::size_t k = 0;
        while (k < std::size(kTable) && key != kTable[k].key) ++k;
        if (k == std::size(kTable)) throw fault("\"" + std::string(key) + "\" is no setting");
        if (seen[k]) throw fault("\"" + std::string(key) + "\" is given twice");
        seen[k] = true;
        const auto values = kTable[k].values;
        std::size_t v = 0;
        while (v < values.size() && value != values[v].stored) ++v;
        if (v == values.size()) throw fault("\"" + std::string(value) + "\" is no value of " + std::string(key));
        choices[k] = static_cast<int>(v);
    }
    return choices;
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
}

// The choice holds for this run even when it cannot be kept.
void keepsettings(const TForm1& f) {
    qm::savefile::writeReplacing(qm::gamefiles::gamefile(settings::kPath, qm::gamefiles::Use::Write),
                                 settings::format(f.settingchoice));
}

// A missing file gives the defaults; a damaged one too, said in one line on stderr.
settings::Choices readsettings() {
    const std::string path = qm::gamefiles::gamefile(settings::kPath);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    try {
        if (!std::filesystem::is_regular_file(path, ec)) throw tk::Error("not a regular file");
        return settings::parse(qm::savefile::readHead(path));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmarsh: %s is damaged (%s); the default settings are used\n", path.c_str(),
                     e.what());
        return {};
    }
}

}  // namespace

void TForm1::loadsettings() {
    settingchoice = readsettings();
    applysettings(*this);
    // The player resized the window: its factor is the size kept for the next start.
    tk::Application::instance().onWindowScaleChanged = [this](int scale) {
        const auto values = settings::table()[settings::WindowScale].values;
        std::size_t v = 0;
        while (v + 1 < values.size() && values[v].amount < scale) ++v;
        if (static_cast<int>(v) == settingchoice[settings::WindowScale]) return;
        settingchoice[settings::WindowScale] = static_cast<int>(v);
        if (nowcommand == u"menu") {
            menusettings();
            showselect();
        }
        keepsettings(*this);
    };
}

// The settings take the menu labels after "save" and "close", each showing its value.
void TForm1::menusettings() {
    const auto table = settings::table();
    for (std::size_t k = 0; k < table.size(); ++k) {
        const int label = static_cast<int>(k) + settings::kFirstLabel;
        select[label] = label;
        selectcaption[label] =
            std::u16string(table[k].caption) + u"　" + table[k].values[static_cast<std::size_t>(settingchoice[k])].shown;
    }
}

void TForm1::settingdecide(int i) {
    const auto table = settings::table();
    const int k = i - settings::kFirstLabel;
    if (k < 0 || k >= static_cast<int>(table.size())) return;
    const int count = static_cast<int>(table[static_cast<std::size_t>(k)].values.size());
    settingchoice[static_cast<std::size_t>(k)] = (settingchoice[static_cast<std::size_t>(k)] + 1) % count;
    applysettings(*this);
    menusettings();
    showselect();
    keepsettings(*this);
}

int TForm1::musicvolume() const { return chosen(*this, settings::Volume).amount; }

bool TForm1::largetext() const { return chosen(*this, settings::TextSize).amount != 0; }

bool TForm1::reachmarkeron() const { return chosen(*this, settings::ReachMarker).amount != 0; }

std::size_t TForm1::typingpace() const {
    if (skipping()) return 0;
    return static_cast<std::size_t>(chosen(*this, settings::TypingPace).amount);
}

// The message window's text size: 13 pixels, or 16 for the large layout. Both are sizes in
// 660x440 units; the window draws them at its own resolution.
// The large layout also lets the window grow to its lines (game/scenario/Interpreter.cpp).
void TForm1::applytextsize() {
    Meswin->setFont(tk::FontFace::PGothic, largetext() ? 16 : 13);
    if (!largetext()) Meswin->setBounds(Meswin->left(), Meswin->top(), Meswin->width(), 69);
}
