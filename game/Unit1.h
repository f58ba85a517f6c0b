// SPDX-License-Identifier: MIT
#pragma once
// The game window: every control, every field of the game state and every game
// operation. The methods are spread over game/form, game/scenario, game/stage,
// game/actor and game/menu; this header is the one place that declares them.
#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/MediaPlayer.h"
#include "toolkit/TextBox.h"
#include "toolkit/Timer.h"

class TMidiPlayV;
namespace qm {
class ItemTable;
}

class TForm1 : public tk::Form {
public:
    // Builds the window with its controls in stacking order, then runs FormCreate.
    TForm1();
    ~TForm1() override;

    // ---- controls (families such as Select1..Select8, obj1..obj10, ppl1..ppl6,
    //      Com1..Com4, Comf1..Comf4, act_caption1..4 are found by name at run time) ----
    tk::Image* Backimg = nullptr;
    tk::Label* Clicklabel = nullptr;
    tk::Image* Bg = nullptr;
    tk::Label* Pagecursor = nullptr;
    tk::Label* Flash = nullptr;
    tk::Label* Select_label = nullptr;
    tk::Label* Itemcursor_up = nullptr;
    tk::Label* Itemcursor_down = nullptr;
    tk::Image* Chara = nullptr;
    tk::Image* Eg = nullptr;
    tk::Label* menucaption = nullptr;
    tk::Image* actor = nullptr;
    tk::Label* test_label = nullptr;
    tk::Image* balloon = nullptr;
    tk::Image* Bg_front = nullptr;
    tk::Label* Meswin = nullptr;
    tk::TextBox* Memo1 = nullptr;
    tk::MediaPlayer* MediaPlayer1 = nullptr;
    tk::Timer* movetimer = nullptr;
    tk::Timer* Miditimer = nullptr;
    tk::Timer* skiptimer = nullptr;
    tk::Label* Panelcover = nullptr;  // under the help and backlog panels: takes every click
    tk::Label* Backlogwin = nullptr;
    tk::Label* Helpbox = nullptr;  // the black box the help text stands on
    tk::Label* Helpwin = nullptr;

    // Lookup by name; throws tk::Error when there is no such control of that kind.
    tk::Label& labelNamed(std::string_view name) const;
    tk::Image& imageNamed(std::string_view name) const;

    // ---- game state (declaration order of the original window class) ----
private:
    int BgmOn = 0;

public:
    int mesno = 0;
    int story = 0;
    int place = 0;
    int printchu = 0;
    int useitem = 0;
    int equipitem = 0;
    int showitempage = 0;
    int midifade = 0;
    int walk_speed = 0;
    int walk_charge = 0;
    int chara_range = 0;
    std::u16string actor_graphic;
    std::u16string actor_dir;
    int actor_x = 0;
    int actor_y = 0;
    int mouse_x = 0;
    int mouse_y = 0;
    int map_left = 0;
    int map_right = 0;
    bool mousedown = false;
    bool keycontrol = false;
    int balloon_time = 0;
    int caption_time = 0;
    int combutton_time = 0;
    bool comkeypush = false;
    int com_basic_select = 0;
    bool act_caption_mode = false;
    std::u16string mesdemo;
    std::u16string bamen;
    std::u16string activeobj;
    std::u16string nowcommand;
    std::u16string pastcommand;
    bool exist_scenariofile = false;
    bool menumode = false;
    std::u16string nowmidi;
    // Indexed from 1; element 0 is never used.
    std::array<int, 9> select{};
    std::array<std::u16string, 9> selectcaption{};
    std::array<int, 51> flag{};
    std::array<int, 51> item{};

    // The music's sequencer (MediaPlayer1's, the one that plays); nullptr before the first tune.
    TMidiPlayV* midi() const;
    int bgmOn() const { return BgmOn; }

    // ---- game/form: entry, state, pictures ----
    void FormCreate();
    void gamestart();
    void gameclose();
    void ImagefromRS(std::string_view component, std::u16string_view filename, std::string_view extension);
    // The title screen shown at start-up when a saved game exists.
    void showtitle();

    // ---- game/scenario: message mode, interpreter, inline commands, choices ----
    void messagestart();
    // Loads the script named by mesdemo and enters message mode at its start, without
    // running a step; false (with the error shown) when it cannot be loaded.
    bool startscript();
    std::u16string readstory();
    void mesmodeon();
    void mesmodeoff();
    void clickmes();
    void ClicklabelClick(tk::Control& Sender);
    void MeswinClick(tk::Control& Sender);
    void showselect();
    void clearselect();
    void Selectmove();
    void SelectMouseMove(tk::Control& Sender);
    void SelectMouseLeave(tk::Control& Sender);
    void SelectClick(tk::Control& Sender);
    void selectdecide(int i);

    // ---- game/stage: places, slots, action commands, captions, balloons, flashes ----
    void showplace();
    void clearplace();
    std::u16string placename(int placeno);
    void showobj(int no, std::u16string_view filename, int x, int y);
    void showppl(int no, std::u16string_view filename, int x, int y);
    void koudouon();
    void showcommand();
    void clearcommand();
    void com_basic(int comno);
    void Com1Click(tk::Control& Sender);
    void Com2Click(tk::Control& Sender);
    void Com3Click(tk::Control& Sender);
    void Com4Click(tk::Control& Sender);
    void cmdbutton1();
    void cmdbutton2();
    void cmdbutton3();
    void cmdbutton4();
    void ComMouseMove(tk::Control& Sender);
    void ComMouseLeave(tk::Control& Sender);
    void default_message_koudou();
    void act_caption_scroll();
    void clear_act_caption();
    void act_caption_entry(std::u16string_view text);
    // Cuts a caption to what its row of the rack can show; returns the code units dropped.
    std::size_t fitcaption(std::u16string& text) const;
    void balloon_place(char16_t n);
    void atkeffect();
    void dmgeffect();

    // ---- game/actor: player character and frame timer ----
    void showactor();
    void actorwalk(std::u16string_view dir);
    void actormove();
    void movecancel();
    void ClicklabelMouseDown(tk::Control& Sender, tk::MouseButton Button, int X, int Y);
    void ClicklabelMouseMove(tk::Control& Sender, int X, int Y);
    void ClicklabelMouseUp(tk::Control& Sender, tk::MouseButton Button, int X, int Y);
    void movetimerTimer(tk::Timer& Sender);

private:
    // The picture showactor loaded last, so that a tick that changes nothing reloads nothing.
    std::u16string actorShownName;
    tk::PicturePtr actorShownPicture;
    // Pictures of the set actorMissingFor that failed to load; not asked for again.
    std::u16string actorMissingFor;
    std::set<std::u16string> actorMissing;

public:
    // ---- game/menu: menu, items, save and load, keyboard, music ----
    void openmenu();
    void closemenu();
    void cmdbuttonmenu();
    void CommenuClick(tk::Control& Sender);
    int getitem(int getno);
    void lostitem(int lostno);
    int haveitem();
    std::u16string itemname(int itemno);
    std::u16string itemtext(int itemno);
    // The item table, read on first use (game/menu/ItemTable.h).
    const qm::ItemTable& itemtable();
    void cmd_item();
    void showitem();
    void itemdown();
    void itemup();
    void Itemcursor_downClick(tk::Control& Sender);
    void Itemcursor_upClick(tk::Control& Sender);
    void CursorMouseMove(tk::Control& Sender, int X, int Y);
    void CursorMouseLeave(tk::Control& Sender);
    void selectitemdecide();
    void itemuseon();
    void itemcancel();
    void savegamefile();
    void loadgamefile();
    void decidesave();
    void savemode();
    void loadmode();
    void FormKeyPress(char16_t Key);
    void FormKeyDown(int Key);
    void FormKeyUp(int Key);
    void FormOtherButtonUp(tk::MouseButton Button);
    // Esc and the right mouse button.
    void cancelkey();
    void playmidi(std::u16string_view s);
    void stopmidi();
    void MediaPlayer1Notify(tk::MediaPlayer& Sender);
    void MiditimerTimer(tk::Timer& Sender);
    void midifadein();
    void midifadeout();

    // ---- game/menu: the comforts around the story ----
    // The backlog: the story lines and captions shown last, read back over the screen.
    std::deque<std::u16string> backlog;  // oldest first; one entry a shown line (CR LF between its rows)
    int backlogscrolled = 0;             // rows scrolled up from the newest
    void backlogadd(std::u16string text);
    void openbacklog();
    void closebacklog();
    void backlogscroll(int rows);
    bool backlogkey(int Key);
    void FormMouseWheel(int Steps);
    // Help: the keys and mouse actions, shown over the current screen by F1.
    bool helphinted = false;  // the first action mode has mentioned F1
    void openhelp();
    void closehelp();
    bool helpkey(int Key);
    void helphint();
    // A panel is over the screen (help, backlog, the option panel, or the message window is
    // hidden): the game below takes no input.
    bool panelshown() const;
    void PanelMouseUp(tk::Control& Sender, tk::MouseButton Button, int X, int Y);
    int panelkeyheld = 0;  // the key that opened or closed a panel, until a key comes up
    // Skipping: while Ctrl (or the pad's skip button) is held in message mode, a line a
    // frame, each shown at once; it stops at the first line never seen unless the setting
    // skips unseen lines too, and goes on from there once the key is pressed again.
    void skipstart();
    bool skipping() const;
    void skiptimerTimer(tk::Timer& Sender);
    bool skipblocked = false;  // skipping stopped at an unseen line until the key comes up
    // Settings, kept in the config file (game/menu/Settings.h), stepped on the settings screen.
    std::array<int, 12> settingchoice{};    // the chosen value of each setting, by its index
    std::vector<std::string> settingskept;  // config lines of keys this version does not know
    void loadsettings();
    // Moves setting k by one value (+1 or -1, round), applies it and keeps it.
    void settingstep(int k, int by);
    int musicvolume() const;
    bool reachmarkeron() const;  // the marker over what is in reach, unless turned off
    bool largetext() const;      // the message window's large text layout
    void applytextsize();
    // Characters typed a second; 0 types the whole line at once (skipping, or "すぐ").
    int typingspeed() const;
    bool typingrest = false;  // a click or key while a line types: the rest of it at once

    // ---- reading comforts: auto-advance, seen lines, hiding the message window ----
    // Auto-advance (game/scenario/AutoAdvance.cpp): A, the pad's left shoulder, the menus.
    tk::Timer* autotimer = nullptr;
    tk::Label* Modemark = nullptr;  // "AUTO" or "SKIP" in the corner while either runs
    double autowaitfrom = 0;        // when the wait for the shown line began (application clock)
    int autolinechars = 0;          // characters of the line shown last
    bool windowfocused = true;      // auto-advance waits while the window has lost the focus
    void toggleauto();
    bool autoon() const;
    // Milliseconds auto-advance waits after a line of `chars` characters has been typed.
    int autowaitms(int chars) const;
    void autotimerTimer(tk::Timer& Sender);
    void showmodemark();
    void FormFocusChanged(bool Focused);
    // Lines seen, per script and line, kept beside the settings (game/menu/SeenLines.h).
    std::set<std::pair<std::u16string, int>> seenset;
    bool seenchanged = false;  // lines seen since the file was written
    void loadseenlines();
    bool lineseen(std::u16string_view script, int line) const;
    // Marks a line seen; true when it had not been seen before.
    bool markseen(std::u16string_view script, int line);
    void saveseenlines();
    // A story line is about to be typed: marks it seen, and stops skipping at it when it
    // had not been seen and unseen lines are not skipped.
    void noteshownline(std::u16string_view script, int line);
    // Hiding the message window (H, or the right button in a story scene).
    bool meswinhidden = false;
    std::vector<tk::Control*> meswinparts;  // what hiding it hid
    void hidemessagewindow();
    void showmessagewindow();

    // ---- game/menu/Options.cpp: the option panel over the screen ----
    // The story scene's menu, the settings screen and the close question.
    enum class OptionPanel { None, StoryMenu, Settings, Close };
    OptionPanel optionpanel = OptionPanel::None;
    OptionPanel settingsfrom = OptionPanel::None;  // what the settings screen returns to
    int optionfocus = 0;                           // the row the keys act on, from 0
    tk::Label* Optionbox = nullptr;
    tk::Label* Optionnote = nullptr;
    void openstorymenu();
    void showsettings();  // the settings screen (TForm1::opensettings is connected to it)
    void closeoptions();
    void showoptions();  // draws the panel named by optionpanel
    void optionback();   // Esc, the right button, the pad's B
    bool optionkey(int Key);
    void optionactivate(int row, int by);
    void OptionRowClick(tk::Control& Sender);
    void OptionRowMouseMove(tk::Control& Sender);
    // Leaving with unsaved progress asks first (game/menu/CloseQuestion.cpp).
    bool unsavedprogress = false;  // something was played since the start, the title or the last save
    bool FormCloseQuery();         // true: the window may close now
    void closeanswer(bool yes);

    // ---- game/menu/Pad.cpp: the game controller ----
    // The focus: the entry the pad's A would pick (a choice, an item, a menu row, a
    // question's answer, a command button), shown once the pad has been used.
    bool padused = false;  // a pad button went down; the focus shows until the pad is pulled out
    int padfocus = 0;      // Select<n> or Com<n> in focus; 0: the first of the list shown
    void FormPadDown(int Button);
    void FormPadUp(int Button);
    void FormPadPlugged(bool In);
    void padshowfocus();               // highlights the focused entry (after anything redraws them)
    bool padwalk(int Button) const;    // Left or Right held to walk in action mode
    bool skipheld() const;             // Ctrl or the pad's skip button held
    // Hooks, connected in game/form/Controls.cpp: the left shoulder turns auto-advance on
    // and off; the title offers "3:設定" while a settings screen is connected.
    std::function<void()> padautotoggle;
    std::function<void()> opensettings;

private:
    void createControls();  // game/form/Controls.cpp
    std::shared_ptr<const qm::ItemTable> itemTable_;
};
