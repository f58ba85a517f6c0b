// SPDX-License-Identifier: MIT
// The game controller through the real SDL back-end: SDL's virtual game controller on the
// dummy video driver, its buttons pressed as a player would, each with its result in each
// screen mode; and a pad plugged in and pulled out during play.
#include <SDL.h>

#include <functional>
#include <memory>

#include "midi/backend/RecordBackend.h"
#include "tests/game/MenuFixture.h"
#include "tests/game/Shots.h"
#include "toolkit/Error.h"
#include "toolkit/Pad.h"
#include "toolkit/media/SharedSynth.h"

namespace qmtest {
namespace {

// Drives the game with a virtual SDL game controller and checks what the game makes of it. The
// fixture swaps the headless application for a window on the dummy driver, then attaches, moves
// and detaches the pad. A button or axis change travels from SDL's virtual device through the
// application's message loop to the form, whose fields, labels and message window the tests then
// read. ProcessMessages carries pad input in, while tick lets game time pass, so a test of
// something held needs both. A pad must be plugged before a button or axis is set.
constexpr int kAxisMax = 32767;

// Owns the virtual pad and the switch to window mode. joystick_ alone says whether a pad is
// plugged, so plug and unplug can alternate within one test and TearDown can unplug whatever state
// the test left.
class Pad : public MenuFixture {
protected:
    // The hints come before initialize because SDL looks up the video driver when its video
    // subsystem starts; set later, the hint would not change the driver already in use.
    void SetUp() override {
        MenuFixture::SetUp();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // The dummy window never has the input focus, which SDL otherwise asks of pad events.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // Where no window can be made the test is skipped, not failed. GTEST_SKIP leaves SetUp at
        // once, so window_ stays false and TearDown, which googletest still runs, does not switch
        // modes.
        try {
            app().initialize(tk::Application::Mode::Window);
        } catch (const tk::Error& e) {
            GTEST_SKIP() << e.what();
        }
        app().setErrorBoxEnabled(false);  // errors are read from errors(), as headless
        tk::media::useMusicOutput(std::make_shared<TMidiRecordBackend>());
        // Set only after initialize has succeeded, since it tells TearDown that there is a window
        // mode to leave.
        window_ = true;
    }
    // The pad goes first, because unplug still pumps the application's messages. The return to
    // headless mode comes after the base fixture's own clean-up, so tests that follow in this
    // process find the mode they expect.
    void TearDown() override {
        unplug();
        MenuFixture::TearDown();
        if (window_) app().initialize(tk::Application::Mode::Headless);
        tk::media::useMusicOutput(nullptr);
    }

    // Lets SDL deliver what the virtual pad did.
    static void settle() {
        // The virtual set calls only store a state; SDL turns it into events when it next updates
        // its joysticks, which happens while messages are pumped. Without these passes a press and
        // its release could fall together and never be seen.
        for (int i = 0; i < 3; ++i) app().ProcessMessages();
    }
    // Attaches a pad with as many axes and buttons as SDL's controller enumerations have, and no
    // hats, so an enumerator serves directly as the raw index in hold and axis. Opening it is
    // needed as well: the virtual set calls take the open joystick, not the device index.
    void plug() {
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(index_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(index_)) << "the virtual pad should be a game controller";
        settle();
    }
    // Does nothing when no pad is plugged, so TearDown may follow a test that has already
    // unplugged. Buttons still held are not released first; the game has to let go of them on the
    // removal itself, which settle delivers.
    void unplug() {
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(index_);
        joystick_ = nullptr;
        settle();
    }
    // Leaves the button in the given state until the next call, so a test can run frames with tick
    // while it is down.
    void hold(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? SDL_PRESSED : SDL_RELEASED);
        settle();
    }
    // Settles between press and release, so the game meets them as two changes and not as one that
    // cancels out.
    void push(SDL_GameControllerButton b) {
        hold(b, true);
        hold(b, false);
    }
    // Takes raw joystick values, -32768 to 32767; anything wider would be changed by the cast. A
    // stick rests at 0, a trigger at -32768.
    void axis(SDL_GameControllerAxis a, int value) {
        SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(value));
        settle();
    }

    SDL_Joystick* joystick_ = nullptr;
    // SDL's device index, needed to detach the pad. It holds a stale value after unplug, so test
    // joystick_ and not this.
    int index_ = -1;
    bool window_ = false;
};

}  // namespace

TEST_F(Pad, ButtonsInEachMode) {
    using B = SDL_GameControllerButton;
    // The screens a case can start from; begin brings a new game to the one asked for.
    enum class Mode { Story, Choice, Action, Items, ItemInHand, Menu, SaveQuestion, Title };
    // Uses keys and the mouse to get there, never the pad, so that padused is still false when the
    // case begins.
    const auto begin = [this](Mode m) -> TForm1& {
        switch (m) {
            case Mode::Story:
            case Mode::Choice: {
                writeScript("demo1", {"一行目", "slctみぎ/5.ひだり", "みぎの行", "みぎの二行目", "ひだりの行", "ひだりの二行目"});
                TForm1& f = start();
                if (m == Mode::Choice) press(tk::key::Enter, u'\r');
                return f;
            }
            case Mode::Title:
                writeScript("demo1", {"はじめの行", "place1.actorx260.actor_ractor_graphic=actor1.winx18.winy390.endcl"});
                // The saved game makes the title offer something to load; its 6 is the story
                // number that the last case expects back.
                writeRaw("files/save.dat", saveBytes(saveValues(6, 2, {}, {4, 8}, 0)));
                return start();
            default: break;
        }
        writeScript("ppl1_3", {"/com1", "flag5+1.見た。", "/com2", "flag6+1.話した。"});
        // At x 167 the player's centre is 186, and the attendant's is 219: 33 pixels apart, just
        // within the reach of 34, so look and talk find ppl1_3. Flag 5 then records a look and
        // flag 6 a talk. The nine items are one more than the first page shows.
        TForm1& f = startInAction(getitems(9), 167, "actor_r");
        if (m == Mode::Items || m == Mode::ItemInHand) key('I');
        if (m == Mode::ItemInHand) clickOn(label("Select1"));
        if (m == Mode::Menu || m == Mode::SaveQuestion) key(tk::key::Escape);
        if (m == Mode::SaveQuestion) key('S');
        return f;
    };
    // Reads the focus as the player sees it, from the label's colour, so a case can check it apart
    // from padfocus. The command labels have a focus colour of their own.
    const auto selected = [this](int k) {
        return label("Select" + std::to_string(k)).fontColor() == tk::rgb(175, 166, 136);
    };
    const auto command = [this](int n) { return label("Com" + std::to_string(n)).fontColor() == tk::rgb(81, 79, 77); };
    // One row of the table: the buttons are pushed in order, each pressed and released, and result
    // is asked once after the last. It is handed the form because begin returns one for each case.
    struct Case {
        const char* what;
        Mode mode;
        std::vector<B> buttons;
        std::function<bool(TForm1&)> result;
    };
    // The order matters: nothing here deletes files/save.dat between cases. The title cases write
    // it, so they stand last; placed before the save question, they would let its check for the
    // file pass without a save.
    const std::vector<Case> cases = {
        {"A: the next line", Mode::Story, {SDL_CONTROLLER_BUTTON_A}, [&](TForm1& f) { return f.nowcommand == u"sentaku"; }},
        {"A: the first choice", Mode::Choice, {SDL_CONTROLLER_BUTTON_A}, [&](TForm1&) { return meswin().find("みぎの行") != std::string::npos; }},
        {"down, A: the second choice", Mode::Choice, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A},
         [&](TForm1&) { return meswin().find("ひだりの行") != std::string::npos; }},
        {"down: the focus on the second choice", Mode::Choice, {SDL_CONTROLLER_BUTTON_DPAD_DOWN},
         [&](TForm1&) { return selected(2) && !selected(1); }},
        {"down past the last: stays on it", Mode::Choice,
         {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
         [&](TForm1& f) { return f.padfocus == 2 && selected(2); }},
        {"Y: the read-back", Mode::Story, {SDL_CONTROLLER_BUTTON_Y}, [&](TForm1& f) { return f.Backlogwin->visible(); }},
        {"Y, B: the read-back closed", Mode::Story, {SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_B},
         [&](TForm1& f) { return !f.Backlogwin->visible() && f.nowcommand.empty(); }},
        {"Back: the help", Mode::Action, {SDL_CONTROLLER_BUTTON_BACK}, [&](TForm1& f) { return f.Helpwin->visible(); }},
        {"Back, A: the help closed, nothing else", Mode::Action, {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_A},
         [&](TForm1& f) { return !f.Helpwin->visible() && f.flag[5] == 0; }},
        {"A: the focused command (look)", Mode::Action, {SDL_CONTROLLER_BUTTON_A}, [&](TForm1& f) { return f.flag[5] == 1; }},
        {"down, A: talk", Mode::Action, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A},
         [&](TForm1& f) { return f.flag[6] == 1 && f.flag[5] == 0; }},
        {"down: the focus on the second command", Mode::Action, {SDL_CONTROLLER_BUTTON_DPAD_DOWN},
         [&](TForm1& f) { return f.padfocus == 2 && command(2) && !command(1); }},
        {"X: the items", Mode::Action, {SDL_CONTROLLER_BUTTON_X}, [&](TForm1& f) { return f.nowcommand == u"item"; }},
        {"B in action mode: nothing", Mode::Action, {SDL_CONTROLLER_BUTTON_B},
         [&](TForm1& f) { return f.bamen == u"koudou" && f.nowcommand.empty(); }},
        {"Start: the menu", Mode::Action, {SDL_CONTROLLER_BUTTON_START}, [&](TForm1& f) { return f.bamen == u"menu"; }},
        {"B: the items closed", Mode::Items, {SDL_CONTROLLER_BUTTON_B}, [&](TForm1& f) { return f.nowcommand.empty(); }},
        {"X: the items closed", Mode::Items, {SDL_CONTROLLER_BUTTON_X}, [&](TForm1& f) { return f.nowcommand.empty(); }},
        {"right, A: the second item in hand", Mode::Items, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A},
         [&](TForm1& f) { return f.bamen == u"itemuse" && f.equipitem == 102; }},
        {"down past the page: the next page", Mode::Items, std::vector<B>(8, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
         [&](TForm1& f) { return f.showitempage == 9 && f.padfocus == 1 && selected(1); }},
        {"B: the item put away", Mode::ItemInHand, {SDL_CONTROLLER_BUTTON_B}, [&](TForm1& f) { return f.bamen == u"koudou"; }},
        {"down, A: put away by its button", Mode::ItemInHand, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A},
         [&](TForm1& f) { return f.bamen == u"koudou"; }},
        {"down, A: the menu's second row closes it", Mode::Menu, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A},
         [&](TForm1& f) { return f.bamen == u"koudou"; }},
        {"B: the menu closed", Mode::Menu, {SDL_CONTROLLER_BUTTON_B}, [&](TForm1& f) { return f.bamen == u"koudou"; }},
        {"Start: the menu closed", Mode::Menu, {SDL_CONTROLLER_BUTTON_START}, [&](TForm1& f) { return f.bamen == u"koudou"; }},
        {"down, down, A: the settings screen", Mode::Menu,
         {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A},
         [&](TForm1& f) { return f.optionpanel == TForm1::OptionPanel::Settings; }},
        {"down, down, A, A: the settings screen's volume row", Mode::Menu,
         {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A,
          SDL_CONTROLLER_BUTTON_A},
         [&](TForm1& f) { return f.MediaPlayer1->volumePercent() == 75; }},
        {"down, down, A, down, left, B: the text speed one slower, back in the menu", Mode::Menu,
         {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A,
          SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_B},
         [&](TForm1& f) {
             // B steps back one level only: the settings screen closes, and the menu it was opened
             // from must still be there.
             return f.typingspeed() == 15 && f.optionpanel == TForm1::OptionPanel::None && f.bamen == u"menu";
         }},
        {"Start: the story scene's menu", Mode::Story, {SDL_CONTROLLER_BUTTON_START},
         [&](TForm1& f) { return f.optionpanel == TForm1::OptionPanel::StoryMenu; }},
        {"Start, A: auto from the story scene's menu", Mode::Story,
         {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_A},
         [&](TForm1& f) { return f.autoon() && f.optionpanel == TForm1::OptionPanel::StoryMenu; }},
        {"Start, B: the story scene's menu closed", Mode::Story, {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_B},
         [&](TForm1& f) { return f.optionpanel == TForm1::OptionPanel::None && f.mesno == 1; }},
        {"B: the question is no", Mode::SaveQuestion, {SDL_CONTROLLER_BUTTON_B},
         [&](TForm1& f) { return f.nowcommand == u"menu"; }},
        {"A: the question is yes", Mode::SaveQuestion, {SDL_CONTROLLER_BUTTON_A},
         [&](TForm1& f) { return f.bamen == u"koudou" && std::filesystem::exists("files/save.dat"); }},
        {"A on the title: a new game", Mode::Title, {SDL_CONTROLLER_BUTTON_A},
         [&](TForm1& f) { return f.bamen == u"mes" && meswin().find("はじめの行") != std::string::npos && !f.Chara->visible(); }},
        {"down, A on the title: the saved game", Mode::Title, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A},
         [&](TForm1& f) { return f.bamen == u"koudou" && f.story == 6; }},
    };
    // One pad serves the whole table and stays plugged while new games start, so the check of
    // padused below also shows that a new game does not inherit the focus from the case before.
    plug();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm1& f = begin(c.mode);
        EXPECT_FALSE(f.padused) << "no focus before the pad is used";
        for (B b : c.buttons) push(b);
        EXPECT_TRUE(c.result(f)) << c.what;
        // The picture is chosen by the case's title, so a change to that title must be made here
        // too, or the picture is silently no longer taken.
        if (std::string(c.what) == "down: the focus on the second choice") shoot("pad_focus_choice");
        EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
        // Keeps an error from being reported again under the cases that follow.
        clearErrors();
    }
}

// The left shoulder turns auto-advance on and off (through its hook); it reads no line itself.
TEST_F(Pad, LeftShoulderTurnsAutoAdvanceOnAndOff) {
    writeScript("demo1", {"一行目", "二行目"});
    TForm1& f = start();
    plug();
    push(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_TRUE(f.autoon());
    // Still on the first line: switching auto-advance on must not itself count as reading.
    EXPECT_EQ(f.mesno, 1);
    push(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_FALSE(f.autoon());
    int toggled = 0;
    // With a counter in place of the hook, one push must give exactly one call; the release must
    // not toggle a second time.
    f.padautotoggle = [&] { ++toggled; };
    push(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(toggled, 1);
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

// Held buttons: the stick and the D-pad walk for as long as they are held; the skip
// button skips story lines while held.
TEST_F(Pad, HeldStickWalksAndHeldShoulderSkips) {
    TForm1& f = startInAction("", 260, "actor_r");
    plug();
    const int x0 = f.actor_x;
    axis(SDL_CONTROLLER_AXIS_LEFTX, kAxisMax);
    tick(10);
    EXPECT_GT(f.actor_x, x0) << "the stick to the right walks right";
    axis(SDL_CONTROLLER_AXIS_LEFTX, 4000);  // back inside the dead zone
    tick(2);
    // Taken two frames after the stick is let go, not at once, so the check below asks only that
    // the position has stopped changing.
    const int x1 = f.actor_x;
    tick(5);
    EXPECT_EQ(f.actor_x, x1) << "let go, the character stands";
    hold(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    tick(10);
    EXPECT_LT(f.actor_x, x1);
    // Released before the next game starts, as the pad stays plugged and would carry the held
    // button into it.
    hold(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);

    // Eight lines of text, the same 1-8 that seen.txt lists as read, and a ninth that leads into
    // action mode, where the skip has to end.
    writeScript("demo1", {"一", "二", "三", "四", "五", "六", "七", "八", "place1.actorx50.actor_ractor_graphic=actor1.endcl"});
    writeRaw("files/seen.txt", "demo1\t1-8\n");  // read before: the skip runs through
    TForm1& g = start();
    hold(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    tick(3);
    EXPECT_GE(g.mesno, 3) << "a line a frame while held";
    hold(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    const int at = g.mesno;
    tick(5);
    EXPECT_EQ(g.mesno, at) << "let go, the skip stops";
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kAxisMax);  // the right trigger skips too
    // Bounded, so that a skip that gets stuck fails the check below instead of hanging the test.
    for (int i = 0; i < 40 && g.bamen != u"koudou"; ++i) tick();
    EXPECT_EQ(u8(g.bamen), "koudou") << "skipped to the end of the story part";
    // A raw 0 would come out near 16383, a trigger half pulled, so letting go means the lowest raw
    // value.
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);  // at rest (SDL maps the axis onto 0..32767)
}

// A pad plugged in during play works at once; pulled out while walking, the walk stops and
// the focus goes, the keys go on; plugged in again, it works again.
TEST_F(Pad, PluggedInAndOutDuringPlay) {
    writeScript("ppl1_3", {"/com1", "flag5+1.見た。", "/com2", "flag6+1.話した。"});
    TForm1& f = startInAction("", 167, "actor_r");
    tick(3);
    plug();
    push(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_TRUE(f.padused);
    // The focus starts on the first command, and the first push already moves it; it is not used
    // up in making the focus appear.
    EXPECT_EQ(f.padfocus, 2);
    EXPECT_EQ(label("Com2").fontColor(), tk::rgb(81, 79, 77)) << "the focus shows";
    shoot("pad_focus_command");
    hold(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    tick(5);
    // Read while the button is still down. The exact comparison after the unplug and five more
    // frames allows not even one further step.
    const int walked = f.actor_x;
    EXPECT_GT(walked, 167);
    unplug();
    EXPECT_FALSE(f.isPadDown(tk::pad::Right)) << "a pad pulled out lets go of its buttons";
    tick(5);
    EXPECT_EQ(f.actor_x, walked) << "the walk stopped";
    EXPECT_FALSE(f.padused);
    EXPECT_EQ(label("Com2").fontColor(), tk::clWhite) << "the focus is gone";
    key(tk::key::Escape);
    EXPECT_EQ(u8(f.bamen), "menu") << "the keys go on";
    // Closes the menu again. Start closes an open menu as well as opening one, so without this the
    // last check would find action mode.
    key(tk::key::Escape);
    plug();
    push(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(u8(f.bamen), "menu") << "plugged in again, the pad works";
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

}  // namespace qmtest
