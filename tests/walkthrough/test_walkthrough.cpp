// SPDX-License-Identifier: MIT
// The built-in story played from the first line of "demo1" to "gameover" by input only:
// Enter, Space and clicks advance the story, held arrow keys and a held mouse button walk,
// the digit keys and the command buttons act, the key I opens the item list. The route
// is the one of data/scripts/ROUTE.md.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/game/GameFixture.h"
#include "toolkit/Keys.h"

namespace qmtest {
namespace {

enum class Dir { Right, Left };
enum class Walk { Keys, Mouse };

// One step of the route: stand at `x` facing `dir` in `place`, apply `action` to the slot
// in reach (whose script is `script`), with `item` in hand when it is not 0, then read on,
// answering `choices` in order, until the game is back in action mode.
struct RouteStep {
    int place;
    int x;
    Dir dir;
    Walk walk;
    int action;
    const char* script;
    int item;
    std::vector<int> choices;
    int flagNo;     // a flag the step sets (0: none checked)
    int flagValue;
    int placeAfter;
};

const std::vector<RouteStep>& route() {
    static const std::vector<RouteStep> steps = {
        {1, 317, Dir::Right, Walk::Keys, 2, "ppl1_1", 0, {}, 2, 1, 1},
        {1, 37, Dir::Left, Walk::Mouse, 3, "obj1_1", 0, {}, 2, 3, 1},
        {1, 317, Dir::Right, Walk::Keys, 3, "ppl1_1", 1, {}, 2, 5, 1},    // the pipe handed over from the item list
        {1, 453, Dir::Right, Walk::Mouse, 2, "ppl1_2", 0, {1}, 0, 0, 2},  // demo2
        {2, 142, Dir::Right, Walk::Keys, 4, "obj2_5", 0, {}, 31, 1, 2},
        {2, 576, Dir::Right, Walk::Mouse, 2, "ppl2_4", 0, {3, 1}, 10, 2, 2},  // the bag, then water
        {2, 108, Dir::Right, Walk::Keys, 3, "obj2_3", 0, {}, 10, 3, 2},
        {2, 368, Dir::Right, Walk::Keys, 3, "obj2_2", 0, {}, 6, 1, 2},
        {2, 64, Dir::Right, Walk::Mouse, 3, "ppl2_1", 0, {}, 11, 1, 2},
        {2, 108, Dir::Right, Walk::Keys, 3, "obj2_3", 0, {}, 0, 0, 3},    // demo3
        {3, 36, Dir::Left, Walk::Keys, 3, "obj3_1", 0, {}, 0, 0, 4},      // demo4
        {4, 418, Dir::Right, Walk::Mouse, 2, "ppl4_2", 0, {}, 14, 1, 4},
        {4, 134, Dir::Right, Walk::Keys, 3, "obj4_2", 0, {2}, 16, 1, 4},
        {4, 534, Dir::Right, Walk::Mouse, 2, "obj4_5", 0, {}, 0, 0, 5},   // demo5
        {5, 21, Dir::Right, Walk::Keys, 2, "ppl5_2", 0, {}, 0, 0, 5},      // the letter: story 6
        {5, 167, Dir::Right, Walk::Keys, 3, "obj5_2", 0, {}, 0, 0, 6},    // demo6
        {6, 324, Dir::Right, Walk::Mouse, 3, "ppl6_2", 0, {}, 23, 1, 6},
        {6, 204, Dir::Right, Walk::Keys, 2, "ppl6_1", 0, {}, 28, 1, 6},
        {6, 320, Dir::Right, Walk::Keys, 2, "ppl6_3", 0, {}, 0, 0, 0},    // demo7, the credits (demo8), then "gameover"
    };
    return steps;
}

// The same route with the side paths of ROUTE.md: ナギ's scarf taken in the carriage and
// handed back in the station from the item list, a coin knocked out of the broken
// telephone and used on the other one, a rest on the bench, ナギ's postcard given to ゲン,
// and the old name plate from the woman in the flat.
std::vector<RouteStep> routeWithSidePaths() {
    std::vector<RouteStep> steps = route();
    auto at = [&](const char* script) {
        auto it = steps.begin();
        while (it != steps.end() && std::string(it->script) != script) ++it;
        if (it == steps.end()) throw std::logic_error(std::string("no route step for ") + script);
        return it;
    };
    steps.insert(at("obj3_1"), {3, 60, Dir::Right, Walk::Keys, 3, "obj3_4", 0, {}, 21, 1, 3});
    steps.insert(at("ppl4_2"), {4, 250, Dir::Right, Walk::Mouse, 3, "ppl4_1", 8, {}, 21, 2, 4});
    steps.insert(at("obj4_2"), {4, 166, Dir::Right, Walk::Keys, 4, "obj4_3", 0, {}, 19, 1, 4});
    const auto phone = at("obj4_2");  // the coin instead of the telephone card
    phone->item = 7;
    phone->flagNo = 19;
    phone->flagValue = 2;
    steps.insert(at("obj5_2"), {5, 485, Dir::Right, Walk::Mouse, 3, "obj5_1", 0, {}, 18, 1, 5});
    steps.insert(at("obj5_2"), {5, 360, Dir::Right, Walk::Keys, 2, "ppl5_1", 0, {}, 17, 1, 5});
    steps.insert(at("obj5_2"), {5, 21, Dir::Right, Walk::Keys, 2, "ppl5_2", 0, {}, 17, 2, 5});
    steps.insert(at("ppl6_1"), {6, 324, Dir::Right, Walk::Keys, 2, "ppl6_2", 0, {}, 26, 1, 6});
    return steps;
}

class Walkthrough : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The music and the backdrops beside the program; never a saved game.
        std::filesystem::create_directories("files");
        for (const auto& e : std::filesystem::directory_iterator(QM_FILES_DIR))
            if (e.path().filename() != "save.dat") std::filesystem::copy_file(e.path(), "files" / e.path().filename());
    }

    // What the game has shown so far.
    void observe() {
        if (form().closed()) return;
        if (!form().mesdemo.empty()) scripts_.insert(u8(form().mesdemo));
        if (form().bamen == u"koudou") places_.insert(form().place);
        observePortrait();
    }

    // A portrait that is up: nobody of the place is drawn over its figure, and it belongs to
    // the script being read, not to the one before it.
    void observePortrait() {
        const TForm1& f = form();
        const tk::Picture* p = f.Chara->visible() ? f.Chara->picture() : nullptr;
        const std::string script = u8(f.mesdemo);
        if (p) {
            ++portraitLines_;
            if (script != lastScript_ && f.Chara->picturePtr() == lastPortrait_)
                ADD_FAILURE() << "the portrait of " << lastScript_ << " is carried into " << script;
            expectPortraitUncovered(f, *p);
        }
        lastScript_ = script;
        lastPortrait_ = p ? f.Chara->picturePtr() : nullptr;
    }

    void expectPortraitUncovered(const TForm1& f, const tk::Picture& p) {
        // The box around the figure (the pixels that are not the key colour).
        int left = p.width(), top = p.height(), right = -1, bottom = -1;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                if (p.pixel(x, y) != p.keyPixel()) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        left += f.Chara->left();
        right += f.Chara->left();
        top += f.Chara->top();
        bottom += f.Chara->top();
        const auto& order = f.stackingOrder();
        const auto at = [&](const tk::Control* c) { return std::find(order.begin(), order.end(), c) - order.begin(); };
        std::vector<std::string> names{"actor", "Bg_front"};
        for (int k = 1; k <= 10; ++k) names.push_back("obj" + std::to_string(k));
        for (int k = 1; k <= 6; ++k) names.push_back("ppl" + std::to_string(k));
        for (const std::string& name : names) {
            const tk::Image& c = f.imageNamed(name);
            if (!c.visible() || !c.picture()) continue;
            const bool apart = c.left() > right || c.left() + c.width() <= left || c.top() > bottom ||
                               c.top() + c.height() <= top;
            if (!apart && at(&c) > at(f.Chara))
                ADD_FAILURE() << name << " covers the portrait in " << u8(f.mesdemo) << ", place " << f.place;
        }
    }

    bool inAction() { return form().bamen == u"koudou"; }

    // Reads on: Enter, Space and clicks on the message window in turn, a choice when one is
    // offered, until the game is back in action mode or the window has closed.
    void advanceUntilActionMode(std::vector<int> choices = {}) {
        for (int guard = 0; guard < 300; ++guard) {
            if (form().closed() || inAction()) break;
            if (form().nowcommand == u"sentaku") {
                ASSERT_FALSE(choices.empty()) << "an unexpected choice is offered";
                choose(choices.front());
                choices.erase(choices.begin());
            } else {
                switch (advances_++ % 3) {
                    case 0: press(tk::key::Enter, u'\r'); break;
                    case 1: press(tk::key::Space, u' '); break;
                    default: click(500, 420); break;
                }
            }
            tick(2);
            observe();
        }
        ASSERT_TRUE(form().closed() || inAction()) << "the story did not come back to action mode";
        EXPECT_TRUE(choices.empty()) << "a choice was expected but not offered";
    }

    // Picks choice k: by its digit key or by a click on its label, in turn.
    void choose(int k) {
        tick(10);  // a moment to read the choices
        if (choices_++ % 2 == 0) {
            press('0' + k, static_cast<char16_t>(u'0' + k));
        } else {
            tick(40);  // let the labels slide in
            clickOn(label("Select" + std::to_string(k)));
        }
    }

    // Holds an arrow key while the character walks toward x, or until it stops at a bound.
    void holdKeyWhile(Dir d, int x) {
        const int code = d == Dir::Right ? tk::key::Right : tk::key::Left;
        keyDown(code);
        for (int guard = 0; guard < 400; ++guard) {
            const int ax = form().actor_x;
            if (d == Dir::Right ? ax >= x - 1 : ax <= x + 1) break;
            tick();
            if (form().actor_x == ax) break;  // against a bound
        }
        keyUp(code);
        tick();
    }

    // Holds the mouse button over the stage, beside the character, until it stands still.
    void holdMouseWhile(Dir d, int x) {
        // The character walks right while actor_x < mouse_x - 31.67 and left while
        // actor_x > mouse_x + 20.33: these pointers stop it on x or one pixel short.
        const int mx = d == Dir::Right ? x + 31 : x - 20;
        app().mouseDown(mx, 90);
        ASSERT_TRUE(form().mousedown) << "the press at " << mx << ",90 did not reach the stage";
        for (int guard = 0; guard < 400; ++guard) {
            const int ax = form().actor_x;
            tick();
            if (form().actor_x == ax) break;
        }
        app().mouseUp(mx, 90);
        app().pump();
        tick();
    }

    void walkToward(Dir d, int x, Walk how) {
        if (how == Walk::Keys) holdKeyWhile(d, x);
        else holdMouseWhile(d, x);
    }

    // Walks to x and ends facing `dir`: when x lies behind, the character first goes a little
    // past it, so that its last steps are taken in the direction it must face.
    void walkTo(int x, Dir dir, Walk how) {
        const int ax = form().actor_x;
        if (dir == Dir::Right && ax >= x) walkToward(Dir::Left, x - 10, how);
        if (dir == Dir::Left && ax <= x) walkToward(Dir::Right, x + 10, how);
        walkToward(dir, x, how);
        if (form().actor_dir != (dir == Dir::Right ? u"right" : u"left")) type(dir == Dir::Right ? u'\'' : u'%');
        tick(10);  // stand, and let the command bar come back beside the character
        EXPECT_LE(std::abs(form().actor_x - x), 2) << "walking to " << x;
    }

    // Action n on what is in reach: its digit key or a click on its button, in turn.
    void act(int n) {
        ASSERT_TRUE(inAction());
        if (actions_++ % 2 == 0) {
            press('0' + n, static_cast<char16_t>(u'0' + n));
        } else {
            tk::Label& button = label("Com" + std::to_string(n));
            ASSERT_TRUE(button.visible()) << "the command bar is not shown";
            clickOn(button);
        }
        observe();
    }

    // Opens the item list with I, takes `item` in hand by clicking its entry (or by the
    // keys 5 and 6 for the entries 5 and 6) and uses it on what is in reach with "1:使う".
    void useItem(int item) {
        ASSERT_TRUE(inAction());
        press('I', u'i');
        ASSERT_EQ(u8(form().nowcommand), "item") << "I did not open the item list";
        int entry = 0;
        for (int k = 1; k <= 8; ++k)
            if (form().select[k] == item) entry = k;
        ASSERT_NE(entry, 0) << "item " << item << " is not in the list";
        tick(40);
        if (entry == 5 || entry == 6) press('0' + entry, static_cast<char16_t>(u'0' + entry));
        else clickOn(label("Select" + std::to_string(entry)));
        ASSERT_EQ(u8(form().bamen), "itemuse");
        ASSERT_EQ(form().equipitem, item);
        tk::Label& use = label("Com1");
        ASSERT_EQ(u8(use.caption()), "1:使う");
        clickOn(use);
        observe();
    }

    // Plays the story from its first line along `steps`; it must end in "gameover" after
    // every demo script and every place, without an error on the way.
    void play(const std::vector<RouteStep>& steps);

private:
    std::set<std::string> scripts_;
    std::set<int> places_;
    std::string lastScript_;
    tk::PicturePtr lastPortrait_;

protected:
    int portraitLines_ = 0;

private:
    int advances_ = 0, choices_ = 0, actions_ = 0;
};

void Walkthrough::play(const std::vector<RouteStep>& steps) {
    ASSERT_FALSE(std::filesystem::exists("text")) << "the built-in scripts only";
    ASSERT_FALSE(std::filesystem::exists("files/save.dat"));
    start();
    observe();
    ASSERT_EQ(u8(form().mesdemo), "demo1");
    advanceUntilActionMode();
    ASSERT_TRUE(errors().empty()) << errors().front();

    for (std::size_t i = 0; i < steps.size(); ++i) {
        const RouteStep& s = steps[i];
        SCOPED_TRACE("route step " + std::to_string(i + 1) + " (" + s.script + ")");
        ASSERT_FALSE(form().closed());
        ASSERT_EQ(form().place, s.place);

        walkTo(s.x, s.dir, s.walk);
        if (s.item) {
            ASSERT_NO_FATAL_FAILURE(useItem(s.item));
        } else {
            ASSERT_NO_FATAL_FAILURE(act(s.action));
        }
        EXPECT_EQ(u8(form().mesdemo).substr(0, 6), s.script) << "the action reached another slot";
        EXPECT_EQ(form().com_basic_select, s.action);
        ASSERT_NO_FATAL_FAILURE(advanceUntilActionMode(s.choices));

        ASSERT_TRUE(errors().empty()) << errors().front();
        if (s.flagNo) {
            EXPECT_EQ(form().flag[s.flagNo], s.flagValue) << "flag " << s.flagNo;
        }
        if (s.placeAfter) {
            ASSERT_EQ(form().place, s.placeAfter);
        }
    }

    EXPECT_TRUE(form().closed()) << "\"gameover\" should close the window";
    EXPECT_TRUE(errors().empty()) << errors().front();
    for (int n = 1; n <= 8; ++n) {  // demo8: the credits
        EXPECT_TRUE(scripts_.count("demo" + std::to_string(n))) << "demo" << n << " never ran";
    }
    EXPECT_EQ(places_, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_GT(portraitLines_, 0) << "no portrait was looked at";
}

TEST_F(Walkthrough, PlaysTheBuiltInStoryFromTheFirstLineToGameOver) { play(route()); }

TEST_F(Walkthrough, TakesTheSidePathsOnTheWay) { play(routeWithSidePaths()); }

}  // namespace
}  // namespace qmtest
