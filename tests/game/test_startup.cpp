// SPDX-License-Identifier: MIT
// Start-up: the window's controls, the first line of "demo1", the title screen when a
// saved game exists, and what gamestart resets.
#include <string>
#include <vector>

#include "tests/game/ScenarioFixture.h"
#include "toolkit/Error.h"

namespace qmtest {
namespace {

using Startup = ScenarioFixture;

// Constructing the form is enough to run the script up to its first wait, so the checks read the
// members straight after the constructor and never go through the fixture's start(). The script
// has to be written first, because the constructor already reads it.
TEST_F(Startup, FirstLineOfDemo1IsTypedBeforeTheWindowIsShown) {
    writeScript("demo1", {"//opening", "bg100winx146.winy160.さて、始めようか。", "二行目"});
    // Not shown yet: the form has not been handed to the event loop.
    TForm1 f;
    // The caption is the text followed by seven line breaks, so a comparison with the bare text
    // would fail.
    EXPECT_EQ(tk::toUtf8(f.Meswin->caption()), "さて、始めようか。\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(f.Meswin->left(), 146);
    EXPECT_EQ(f.Meswin->top(), 160);
    // The comment line and the command line are both consumed in one go, which leaves 2, the index
    // of "二行目" counted from 0.
    EXPECT_EQ(f.mesno, 2);
    EXPECT_EQ(f.printchu, 0);
    EXPECT_EQ(tk::toUtf8(f.bamen), "mes");
    EXPECT_EQ(f.story, 1);
    EXPECT_TRUE(f.Pagecursor->visible());
    ASSERT_NE(f.Bg->picture(), nullptr);
    EXPECT_EQ(f.Bg->picture()->width(), 660);
    ASSERT_NE(f.Backimg->picture(), nullptr);
    EXPECT_EQ(f.Backimg->picture()->height(), 440);
    EXPECT_TRUE(errors().empty());
}

TEST_F(Startup, ControlsStandInTheirStackingOrder) {
    startScript({"text"});
    std::vector<std::string> order;
    // The click surface changes its place with the mode, so it is kept out of the fixed list and
    // checked separately.
    for (const tk::Control* c : form().stackingOrder())
        if (c->name() != "Clicklabel") order.push_back(c->name());
    // The list runs from the bottom to the top. The comparison covers length as well as order, so
    // a control added to the form must also be entered here at its exact depth. Numbered names
    // need not be neighbours: Select7 and Select8 stand above the ppl slots.
    const std::vector<std::string> expected{
        "Backimg", "Bg", "Pagecursor", "Flash", "Select1", "Select2", "Select3", "Select4", "Select5", "Select6",
        "Select_label", "Itemcursor_up", "Itemcursor_down", "Chara", "Eg", "obj1", "obj2", "obj3", "obj4", "obj5",
        "obj6", "ppl1", "ppl2", "ppl3", "ppl4", "ppl5", "ppl6", "Select7", "Select8", "obj7", "obj8", "Comf1",
        "Comf2", "Comf3", "Comf4", "Com1", "Com2", "Com3", "Com4", "obj9", "obj10", "menucaption", "actor",
        "act_caption1", "act_caption2", "act_caption3", "act_caption4", "test_label", "balloon", "Reachmarker", "Bg_front",
        "Meswin", "Memo1", "MediaPlayer1", "Panelcover", "Backlogwin", "Helpbox", "Helpwin",
        "Optionbox", "Optionnote",
        "Optionrow1", "Optionvalue1", "Optionrow2", "Optionvalue2", "Optionrow3", "Optionvalue3",
        "Optionrow4", "Optionvalue4", "Optionrow5", "Optionvalue5", "Optionrow6", "Optionvalue6",
        "Optionrow7", "Optionvalue7", "Optionrow8", "Optionvalue8", "Optionrow9", "Optionvalue9",
        "Optionrow10", "Optionvalue10", "Optionrow11", "Optionvalue11", "Optionrow12", "Optionvalue12", "Modemark"};
    EXPECT_EQ(order, expected);
    // Message mode put the click surface on top.
    EXPECT_EQ(form().stackingOrder().back()->name(), "Clicklabel");
    EXPECT_NE(form().findTimer("movetimer"), nullptr);
    // 15.625 ms is 1000 / 64, so 64 ticks make one second.
    EXPECT_DOUBLE_EQ(form().movetimer->periodMs(), 15.625);
    EXPECT_EQ(form().Miditimer->interval(), 80);
    EXPECT_FALSE(form().Miditimer->enabled());
}

TEST_F(Startup, StartPropertiesOfTheWindow) {
    TForm1& f = startScript({"text"});
    EXPECT_EQ(f.clientWidth(), 660);
    EXPECT_EQ(f.clientHeight(), 440);
    EXPECT_EQ(tk::toUtf8(f.caption()), "Quillmarsh");
    struct Case { const char* name; int l, t, w, h; bool visible, enabled; };
    // A width of -1 skips the size check. The position given for Meswin is never compared, only
    // its size and state. Visible and enabled are separate: Flash starts hidden yet enabled. The
    // Select rows are 28 pixels apart, so row 7 stands at 40 + 6 * 28 = 208.
    const Case cases[] = {
        {"Select1", 440, 40, 140, 22, false, false},   {"Select6", 440, 180, 140, 22, false, false},
        {"Select7", 440, 208, 140, 22, false, false},  {"Select_label", 352, 330, 114, 25, false, false},
        {"Flash", 16, 44, 171, 155, false, true},       {"menucaption", 35, 248, 158, 52, false, false},
        {"Meswin", 24, 80, 595, 69, true, true},        {"Clicklabel", 0, 0, 660, 440, true, true},
        {"act_caption4", 62, 70, -1, -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tk::Control* ctl = f.findControl(c.name);
        // A missing control ends the whole test here, before the pointer is used; the remaining
        // cases are then not checked.
        ASSERT_NE(ctl, nullptr);
        if (std::string(c.name) != "Meswin") {  // the script moves the message window
            EXPECT_EQ(ctl->left(), c.l);
            EXPECT_EQ(ctl->top(), c.t);
        }
        if (c.w >= 0) {
            EXPECT_EQ(ctl->width(), c.w);
            EXPECT_EQ(ctl->height(), c.h);
        }
        EXPECT_EQ(ctl->visible(), c.visible);
        EXPECT_EQ(ctl->enabled(), c.enabled);
    }
    // Row 1 holds the newest caption and has the larger font; the older rows get darker towards
    // row 4.
    EXPECT_EQ(f.labelNamed("act_caption1").fontHeight(), 13);
    EXPECT_EQ(f.labelNamed("act_caption2").fontHeight(), 11);
    EXPECT_EQ(f.labelNamed("act_caption2").fontColor(), tk::rgb(185, 175, 205));
    EXPECT_EQ(f.labelNamed("act_caption4").fontColor(), tk::rgb(136, 108, 158));
    EXPECT_EQ(f.labelNamed("act_caption1").fontFace(), tk::FontFace::Tahoma);
    EXPECT_EQ(f.labelNamed("Select3").color(), tk::clBlack);
    // The frames start with the plain picture.
    ASSERT_NE(f.imageNamed("Comf1").picture(), nullptr);
    // The width tells the pictures apart: "comf" is 84 wide, the highlighted "comf_s" 83.
    EXPECT_EQ(f.imageNamed("Comf1").picture()->width(), 84);
    // One sequencer: the music's, made with the first tune; the window makes none of its own.
    EXPECT_EQ(f.midi(), nullptr);
    // The lookup by name throws both for a control of another kind, as Bg is an image, and for an
    // unknown name.
    EXPECT_THROW(f.labelNamed("Bg"), tk::Error);
    EXPECT_THROW(f.imageNamed("nothing"), tk::Error);
}

TEST_F(Startup, SavedGameShowsTheTitleAndNewGameStartsDemo1) {
    // The file must exist before start(), which then stops at the title with no script loaded.
    writeRaw("files/save.dat", "1\r\n");
    writeScript("demo1", {"はじまり"});
    TForm1& f = start();
    EXPECT_EQ(u8(f.bamen), "title");
    EXPECT_EQ(u8(f.mesdemo), "");
    clickOn(label("Com1"));  // "1:はじめから"
    EXPECT_EQ(u8(f.bamen), "mes");
    // Four kana of three UTF-8 bytes each make 12 bytes; the cut drops the line breaks that follow
    // the text.
    EXPECT_EQ(meswin().substr(0, 12), "はじまり");
}

}  // namespace
}  // namespace qmtest
