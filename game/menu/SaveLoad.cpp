// SPDX-License-Identifier: MIT
// Saving and loading the one saved game, and the two prompts of the menu.
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "fileio/Limits.h"
#include "fileio/ReadWhole.h"
#include "fileio/WriteReplacing.h"
#include "game/Unit1.h"
#include "game/menu/SaveFile.h"
#include "game/menu/SavePosition.h"
#include "game/stage/Portrait.h"
#include "toolkit/Application.h"

namespace {

qm::savefile::Values collect(const TForm1& form) {
    qm::savefile::Values v{};
    v[0] = form.story;
    v[1] = form.place;
    for (int i = 1; i <= 50; ++i) v[static_cast<std::size_t>(1 + i)] = form.flag[i];
    for (int i = 1; i <= 50; ++i) v[static_cast<std::size_t>(51 + i)] = form.item[i];
    v[102] = form.equipitem;
    return v;
}

void restore(TForm1& form, const qm::savefile::Values& v) {
    form.story = v[0];
    form.place = v[1];
    for (int i = 1; i <= 50; ++i) form.flag[i] = v[static_cast<std::size_t>(1 + i)];
    for (int i = 1; i <= 50; ++i) form.item[i] = v[static_cast<std::size_t>(51 + i)];
    form.equipitem = v[102];
}

// Continuing from the title screen: no script has run yet, so the player character and
// the message window get what the opening script gives them before action mode.
void prepareFromTitle(TForm1& form) {
    if (form.actor_graphic.empty()) {
        form.actor_graphic = u"actor1";
        form.actor_dir = u"right";
        form.actor_x = 50;
    }
    form.Meswin->setLeft(18);
    form.Meswin->setTop(390);
    form.Meswin->setFontColor(tk::clWhite);
    form.default_message_koudou();
}

// The question alone on the screen: the menu's own rows (its settings among them) go,
// and the question reads in the answers' white, not in the menu's grey hint.
void prompt(TForm1& form, std::u16string yes, std::u16string mode, std::u16string question) {
    form.clearselect();
    form.select[1] = 1;
    form.selectcaption[1] = std::move(yes);
    form.select[2] = 2;
    form.selectcaption[2] = u"やめる";
    form.nowcommand = std::move(mode);
    form.showselect();
    form.Meswin->setCaption(std::move(question));
    form.Meswin->setFontColor(tk::clWhite);
}

// The position the companion file holds for the save whose bytes are `save`, if any. A
// missing, foreign or damaged companion gives none: the save then loads as it always has.
std::optional<qm::saveposition::Position> savedposition(std::string_view save) {
    const std::string path = qm::saveposition::path();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    try {
        return qm::saveposition::parse(qm::fileio::readWhole<std::string>(path, qm::fileio::limit::kSave), save);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

void TForm1::savegamefile() {
    const qm::savefile::Values values = collect(*this);
    const std::string path = qm::savefile::path(qm::gamefiles::Use::Write);
    qm::savefile::store(path, values);
    unsavedprogress = false;
    saveseenlines();
    // The save is written and loads without its companion; a companion that cannot be
    // written is reported and leaves the old one, which no longer matches.
    try {
        const qm::saveposition::Position pos{actor_x, actor_dir == u"left"};
        qm::fileio::writeReplacing(qm::saveposition::path(qm::gamefiles::Use::Write),
                                   qm::saveposition::format(pos, qm::savefile::format(values)));
    } catch (const std::exception& e) {
        tk::Application::instance().showError(std::string("the position could not be kept beside the save: ") +
                                              e.what());
    }
}

void TForm1::loadgamefile() {
    // Every line is checked before any field changes: a damaged file leaves the game as it was.
    const std::string path = qm::savefile::path();
    const std::string save = qm::fileio::readWhole<std::string>(path, qm::fileio::limit::kSave);
    const qm::savefile::Values values = qm::savefile::parse(save, path);
    const std::optional<qm::saveposition::Position> pos = savedposition(save);
    const bool fromTitle = bamen == u"title";
    if (values[1] != place) stage::takedownballoon(*this);
    restore(*this, values);
    if (fromTitle) prepareFromTitle(*this);
    if (pos) {
        actor_x = pos->x;
        actor_dir = pos->facingLeft ? u"left" : u"right";
    }
    koudouon();
    unsavedprogress = false;  // nothing played since the save
}

void TForm1::decidesave() {
    savegamefile();
    closemenu();
    Meswin->setCaption(u"記録を書きとめた。");
}

void TForm1::savemode() { prompt(*this, u"する", u"save", u"これまでのことを記録する？"); }

void TForm1::loadmode() { prompt(*this, u"そうする", u"load", u"前回の記録からやりなおす？"); }
