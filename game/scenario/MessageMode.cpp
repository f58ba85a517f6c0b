// SPDX-License-Identifier: MIT
// Message mode: starting a script, reading its lines, leaving message mode, and the
// two clicks that advance the script.
#include <exception>
#include <utility>

#include "game/Unit1.h"
#include "game/scenario/PageScan.h"
#include "game/scenario/ScriptSource.h"
#include "toolkit/Application.h"
#include "toolkit/Text.h"

namespace {
// Replaces line 1 when the item in hand has no page in the script.
constexpr const char16_t* kNoUseLine = u"ここで使っても意味が無いようだ。end";
}  // namespace

void TForm1::messagestart() {
    if (startscript()) clickmes();
}

bool TForm1::startscript() {
    // The script is loaded and its start chosen before anything on screen changes: a
    // script that cannot be loaded, or a page line that is not readable, leaves the
    // game where it was.
    std::vector<std::u16string> lines;
    scenario::PageScanResult start;
    try {
        lines = scenario::loadScript(mesdemo);
        start = scenario::scanPages(lines, com_basic_select, story, flag, equipitem);
    } catch (const std::exception& e) {
        const std::string where = mesdemo.empty() ? std::string() : tk::toUtf8(mesdemo) + ": ";
        tk::Application::instance().showError(where + e.what());
        act_caption_mode = false;
        if (bamen == u"mes") mesmodeoff();  // a chain from a finished script: back to action mode
        return false;
    }

    clearselect();
    clearcommand();
    mesmodeon();
    if (equipitem > 0 && !start.pageItemSeen) {
        if (lines.empty())
            lines.emplace_back(kNoUseLine);
        else
            lines[0] = kNoUseLine;
        start.start = 0;
    }
    Memo1->setLines(std::move(lines));
    exist_scenariofile = true;
    mesno = start.start;
    return true;
}

std::u16string TForm1::readstory() {
    if (!exist_scenariofile) return u"end";
    if (mesno < 1) return {};
    return Memo1->line(mesno - 1);
}

void TForm1::mesmodeon() {
    Clicklabel->bringToFront();
    mesno = 0;
    bamen = u"mes";
}

void TForm1::mesmodeoff() {
    saveseenlines();  // the end of a story scene
    showmessagewindow();
    if (optionpanel == OptionPanel::StoryMenu) closeoptions();
    Eg->hide();
    mesno = 0;
    Pagecursor->hide();
    equipitem = 0;
    if (menumode)
        openmenu();
    else
        koudouon();
    showmodemark();
}

void TForm1::ClicklabelClick(tk::Control& /*Sender*/) {
    // A button pressed before a panel opened comes up under it: that is no click on the story.
    if (panelshown()) return;
    if (bamen == u"mes" && nowcommand != u"sentaku") clickmes();
}

void TForm1::MeswinClick(tk::Control& /*Sender*/) {
    if (nowcommand != u"sentaku") clickmes();
}
