// SPDX-License-Identifier: MIT
// What is in reach: the marker over the slot an action would apply to, the answers of an
// action that finds nothing, and the prompt on entering action mode.
#include <string>
#include <vector>

#include "tests/game/MenuFixture.h"
#include "toolkit/Keys.h"

namespace qmtest {
namespace {

const char* const kSlots[] = {"ppl1", "ppl2", "ppl3", "ppl4", "ppl5", "ppl6", "obj1", "obj2",
                              "obj3", "obj4", "obj5", "obj6", "obj7", "obj8", "obj9", "obj10"};

class Reach : public MenuFixture {
protected:
    // Every slot of the place answers "look" with its own name, and nothing else.
    void writeNamingScripts(int place) {
        for (const char* slot : kSlots) {
            const std::string s(slot);
            writeScript(s.substr(0, 3) + std::to_string(place) + "_" + s.substr(3), {"/com1", s});
        }
    }
    TForm1& startAt(int place, int x, const char* dir, const std::string& commands = "") {
        writeNamingScripts(place);
        writeJpg("menubg", 660, 312, kMenuBgColor);
        writeJpg("back", 660, 440, kBackColor);
        writeScript("demo1", {commands + "place" + std::to_string(place) + ".actorx" + std::to_string(x) + "." + dir +
                              "actor_graphic=actor1.winx18.winy390.endcl"});
        TForm1& f = start();
        EXPECT_EQ(u8(f.bamen), "koudou");
        return f;
    }

    tk::Label& marker() { return label("Reachmarker"); }

    // The slot the marker stands over, or "" when it is hidden.
    std::string markedSlot() {
        tk::Label& m = marker();
        if (!m.visible()) return "";
        for (const char* slot : kSlots) {
            const tk::Image& s = image(slot);
            if (s.enabled() && s.left() + s.width() / 2 - m.width() / 2 == m.left() && s.top() - m.height() - 2 == m.top())
                return slot;
        }
        return "?";
    }

    // Looks by clicking "1:見る": the slot whose script answered, or "" for the no-target answer.
    std::string lookedAt() {
        clickOn(label("Com1"));
        const std::string caption = u8(label("act_caption1").caption());
        if (caption == "　目の前には何もない。　") return "";
        return caption.substr(3, caption.size() - 6);  // between the ideographic spaces
    }
};

// ---- the marker follows the target rule ----

struct SweepCase {
    int place;
    int startX;  // its parity decides which side of each reach boundary the sweep sees
    std::string flags;
};

class MarkerSweep : public Reach, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(MarkerSweep, MarkerStandsOverWhatLookWouldAnswer) {
    const SweepCase& c = GetParam();
    TForm1& f = startAt(c.place, c.startX, "actor_r", c.flags);
    int checked = 0, marked = 0;
    for (const char16_t step : {u'\'', u'%'}) {
        int last = -1;
        while (f.actor_x != last) {
            last = f.actor_x;
            tick();  // stands: the marker is placed
            const std::string shown = markedSlot();
            ASSERT_EQ(shown, lookedAt()) << "x " << f.actor_x << " facing " << u8(f.actor_dir);
            ++checked;
            if (!shown.empty()) ++marked;
            type(step);
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(marked, 0);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

INSTANTIATE_TEST_SUITE_P(Places, MarkerSweep,
                         ::testing::Values(SweepCase{1, 15, ""}, SweepCase{1, 16, ""}, SweepCase{1, 100, "flag2=5."},
                                           SweepCase{2, 28, "flag31=1."}, SweepCase{3, 29, ""}, SweepCase{4, 5, ""},
                                           SweepCase{4, 6, ""}, SweepCase{5, 5, ""}, SweepCase{6, 6, ""},
                                           SweepCase{6, 5, "flag28=1."}));

// The attendant of place 1 (ppl3, centre 219) at the edge of the reach of 34 pixels; the
// player's centre is its left edge plus 19.
struct EdgeCase {
    int x;
    const char* dir;
    const char* slot;
};

class MarkerEdge : public Reach, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(MarkerEdge, AtTheThirtyThreeAndThirtyFourPixelBoundary) {
    const EdgeCase& c = GetParam();
    startAt(1, c.x, c.dir);
    tick();
    EXPECT_EQ(markedSlot(), c.slot);
    EXPECT_EQ(lookedAt(), c.slot);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkerEdge,
                         ::testing::Values(EdgeCase{166, "actor_r", ""}, EdgeCase{167, "actor_r", "ppl3"},
                                           EdgeCase{199, "actor_r", "ppl3"}, EdgeCase{200, "actor_r", ""},
                                           EdgeCase{201, "actor_l", "ppl3"}, EdgeCase{200, "actor_l", ""},
                                           EdgeCase{233, "actor_l", "ppl3"}, EdgeCase{234, "actor_l", ""},
                                           EdgeCase{167, "actor_l", "ppl4"}));

// ---- when the marker is not shown ----

TEST_F(Reach, NoMarkerWhileWalking) {
    TForm1& f = startAt(1, 167, "actor_r");
    tick();
    ASSERT_EQ(markedSlot(), "ppl3");
    keyDown(tk::key::Right);
    tick();
    EXPECT_FALSE(marker().visible()) << "arrow key";
    keyUp(tk::key::Right);
    tick();
    EXPECT_TRUE(marker().visible());
    app().mouseDown(f.actor_x + 25, 300);  // inside the stopping band: held, not stepping
    tick(3);
    EXPECT_FALSE(marker().visible()) << "mouse held";
    app().mouseUp(f.actor_x + 25, 300);
    tick();
    EXPECT_TRUE(marker().visible());
}

TEST_F(Reach, NoMarkerInAScriptTheMenuOrTheItemList) {
    writeNamingScripts(1);
    writeScript("ppl1_3", {"/com1", "messagemode話の一行目", "話の二行目", "endcl"});
    TForm1& f = startInAction(getitems(2), 167, "actor_r");
    tick();
    ASSERT_EQ(markedSlot(), "ppl3");
    clickOn(label("Com1"));
    ASSERT_EQ(u8(f.bamen), "mes");
    EXPECT_FALSE(marker().visible()) << "a conversation";
    tick(3);
    EXPECT_FALSE(marker().visible());
    click(330, 200);
    click(330, 200);
    ASSERT_EQ(u8(f.bamen), "koudou");
    tick();
    EXPECT_TRUE(marker().visible());

    key('I');
    tick();
    EXPECT_FALSE(marker().visible()) << "the item list";
    key('I');
    tick();
    EXPECT_TRUE(marker().visible());

    key(tk::key::Escape);
    tick();
    EXPECT_FALSE(marker().visible()) << "the menu";
    key(tk::key::Escape);
    tick();
    EXPECT_TRUE(marker().visible());
}

TEST_F(Reach, TurnedOffInTheMenuItStaysHiddenAcrossARestart) {
    TForm1& f = startAt(1, 167, "actor_r");
    tick();
    ASSERT_EQ(markedSlot(), "ppl3");
    key(tk::key::Escape);
    digit('3');  // the settings screen
    digit('6');
    ASSERT_EQ(optionRow(6), "　6.目印 ◀ 表示しない ▶");
    key(tk::key::Escape);
    key(tk::key::Escape);
    ASSERT_EQ(u8(f.bamen), "koudou");
    tick();
    EXPECT_FALSE(marker().visible());
    EXPECT_EQ(lookedAt(), "ppl3") << "the action still finds its target";
    tick();
    EXPECT_FALSE(marker().visible());

    TForm1& g = start();  // the same opening script: action mode at the same spot
    ASSERT_EQ(u8(g.bamen), "koudou");
    tick();
    EXPECT_FALSE(marker().visible()) << "kept in files/config.txt";
    key(tk::key::Escape);
    digit('3');
    EXPECT_EQ(optionRow(6), "　6.目印 ◀ 表示しない ▶");
    digit('6');
    key(tk::key::Escape);
    key(tk::key::Escape);
    tick();
    EXPECT_EQ(markedSlot(), "ppl3") << "on again";
}

TEST_F(Reach, ItemInHandShowsTheMarkerTheSameWay) {
    writeNamingScripts(1);
    TForm1& f = startInAction(getitems(2), 167, "actor_r");
    key('I');
    clickOn(label("Select1"));
    ASSERT_EQ(u8(f.bamen), "itemuse");
    tick();
    EXPECT_EQ(markedSlot(), "ppl3");
}

// ---- an action that finds nothing ----

struct AnswerCase {
    int action;
    const char* caption;
};

class NoTarget : public Reach, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(NoTarget, IsAnsweredByACaptionAndChangesNothing) {
    // Place 1 at its left bound, facing left: nothing there.
    TForm1& f = startAt(1, 15, "actor_l");
    tick();
    ASSERT_FALSE(marker().visible());
    const std::vector<int> before = stateOf(f);
    clickOn(label("Com" + std::to_string(GetParam().action)));
    EXPECT_EQ(u8(label("act_caption1").caption()), std::string("　") + GetParam().caption + "　");
    EXPECT_TRUE(label("act_caption1").visible());
    EXPECT_EQ(u8(f.bamen), "koudou");
    EXPECT_EQ(f.mesno, 0) << "no script ran";
    EXPECT_FALSE(f.act_caption_mode);
    EXPECT_EQ(stateOf(f), before);
    EXPECT_TRUE(errors().empty()) << errors().front();
    // The key does the same.
    tick(12);
    digit(static_cast<char>('0' + GetParam().action));
    EXPECT_EQ(u8(label("act_caption2").caption()), std::string("　") + GetParam().caption + "　");
}

INSTANTIATE_TEST_SUITE_P(Actions, NoTarget,
                         ::testing::Values(AnswerCase{1, "目の前には何もない。"}, AnswerCase{2, "話しかける相手がいない。"},
                                           AnswerCase{3, "手のとどく所に何もない。"}, AnswerCase{4, "空を切った。"}));

TEST_F(Reach, NoTargetAnswersCanBeReplacedByTheDataSet) {
    writeRaw("text/notarget.txt", toCp932("2\t誰もいない。\r\nx\t壊れた行\r\n"));
    startAt(1, 15, "actor_l");
    clickOn(label("Com2"));
    EXPECT_EQ(u8(label("act_caption1").caption()), "　誰もいない。　");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("notarget, line 2"), std::string::npos) << errors()[0];
    tick(12);
    clickOn(label("Com1"));  // not in the file: the game's own line
    EXPECT_EQ(u8(label("act_caption1").caption()), "　目の前には何もない。　");
}

// The table is read once, not on every action: its fault is reported once, and again
// only when the file has changed.
TEST_F(Reach, NoTargetTableIsReadOnceAndReadAgainWhenItChanges) {
    writeRaw("text/notarget.txt", toCp932("2\t誰もいない。\r\nx\t壊れた行\r\n"));
    startAt(1, 15, "actor_l");
    for (int i = 0; i < 3; ++i) {
        clickOn(label("Com2"));
        tick(12);
    }
    EXPECT_EQ(errors().size(), 1u);
    std::filesystem::remove("text/notarget.txt");
    writeRaw("text/notarget.txt", toCp932("2\t静かだ。\r\ny\t壊れた行\r\n"));
    clickOn(label("Com2"));
    EXPECT_EQ(u8(label("act_caption1").caption()), "　静かだ。　");
    EXPECT_EQ(errors().size(), 2u);
}

TEST_F(Reach, WalkingFindsNothingAndSaysNothing) {
    TForm1& f = startAt(1, 15, "actor_l");
    keyDown(tk::key::Right);
    tick();
    digit('1');
    EXPECT_EQ(f.com_basic_select, 1);
    EXPECT_FALSE(label("act_caption1").visible());
    keyUp(tk::key::Right);
}

// ---- the prompt ----

TEST_F(Reach, EnteringActionModeShowsThePrompt) {
    writeNamingScripts(1);
    writeScript("demo1", {"物語の一行目", "place1.actorx167.actor_ractor_graphic=actor1.winx18.winy390.endcl"});
    TForm1& f = start();
    click(330, 200);
    ASSERT_EQ(u8(f.bamen), "koudou");
    // The first action mode of a run also mentions the help key, once.
    EXPECT_EQ(meswin(), "さて、どうしようか。\r\nＦ１キーで操作の説明を表示します。");
    clickOn(label("Com1"));  // a caption answer returns to action mode: the prompt stays
    EXPECT_EQ(meswin(), "さて、どうしようか。");
}

}  // namespace
}  // namespace qmtest
