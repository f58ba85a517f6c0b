// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/Application.h"
#include "toolkit/Error.h"
#include "toolkit/Form.h"
#include "toolkit/Keys.h"
#include "toolkit/Label.h"
#include "toolkit/backend/Letterbox.h"

namespace {

// The SDL window back-end on SDL's offscreen video driver: a real window and renderer
// without a display. Input is pushed as SDL events and must arrive translated.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        try {
            app().initialize(tk::Application::Mode::Window);
        } catch (const tk::Error& e) {
            GTEST_SKIP() << e.what();
        }
        form = std::make_unique<tk::Form>(660, 440, u"Quillmarsh");
        app().setMainForm(form.get());
        app().ProcessMessages();  // makes the (hidden) window
        log.clear();
        form->onKeyDown = [this](int k) { log.push_back("down " + std::to_string(k)); };
        form->onKeyUp = [this](int k) { log.push_back("up " + std::to_string(k)); };
        form->onKeyPress = [this](char16_t c) { log.push_back("char " + std::to_string(c)); };
    }
    void TearDown() override {
        form.reset();
        app().initialize(tk::Application::Mode::Headless);
    }
    static tk::Application& app() { return tk::Application::instance(); }
    static SDL_Window* window() {
        for (Uint32 id = 1; id < 256; ++id) {
            if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
        }
        return nullptr;
    }
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static void key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    static void text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        push(e);
    }
    static void button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    static void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(window());
        push(e);
    }

    std::unique_ptr<tk::Form> form;
    std::vector<std::string> log;
    using V = std::vector<std::string>;
};

// The offscreen driver's desktop holds the picture once: the window opens at 1x.
TEST_F(WindowTest, TheWindowOpensAtTheFactorTheDesktopHoldsWithItsTitleAndCanBeResized) {
    SDL_Window* w = window();
    ASSERT_NE(w, nullptr);
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    EXPECT_EQ(width, 660);
    EXPECT_EQ(height, 440);
    EXPECT_STREQ(SDL_GetWindowTitle(w), "Quillmarsh");
    const Uint32 flags = SDL_GetWindowFlags(w);
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(flags & SDL_WINDOW_HIDDEN);  // shown only by run()
}

TEST_F(WindowTest, KeysAndTextBecomeKeyEventsAndTypedCharacters) {
    key(SDL_KEYDOWN, SDLK_RETURN);
    key(SDL_KEYUP, SDLK_RETURN);
    key(SDL_KEYDOWN, SDLK_SPACE);
    text(" ");
    key(SDL_KEYUP, SDLK_SPACE);
    key(SDL_KEYDOWN, SDLK_KP_2);
    text("2");
    key(SDL_KEYDOWN, SDLK_RIGHT);
    app().ProcessMessages();
    EXPECT_EQ(log, (V{"down 13", "char 13", "up 13", "down 32", "char 32", "up 32", "down 50", "char 50", "down 39"}));
    EXPECT_TRUE(form->isKeyDown(tk::key::Right));
    EXPECT_TRUE(form->isKeyDown('2'));
    // Keys held while the focus goes elsewhere are released.
    log.clear();
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    app().ProcessMessages();
    EXPECT_FALSE(form->isKeyDown(tk::key::Right));
    EXPECT_FALSE(form->isKeyDown('2'));
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(WindowTest, MouseButtonsClickTheControlUnderThePointer) {
    auto& l = form->add<tk::Label>("Clicklabel");
    l.setBounds(100, 100, 50, 50);
    l.onMouseDown = [this](tk::Control&, tk::MouseButton, int x, int y) {
        log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    };
    l.onClick = [this](tk::Control&) { log.push_back("click"); };
    button(SDL_MOUSEBUTTONDOWN, 110, 120);
    button(SDL_MOUSEBUTTONUP, 111, 121);
    button(SDL_MOUSEBUTTONDOWN, 10, 10);
    button(SDL_MOUSEBUTTONUP, 10, 10);
    app().ProcessMessages();
    EXPECT_EQ(log, (V{"down 10,20", "click"}));
}

TEST_F(WindowTest, ClosingTheWindowEndsRun) {
    int ticks = 0;
    auto& t = form->addTimer("movetimer");
    t.setInterval(1);
    t.onTimer = [&](tk::Timer&) {
        if (++ticks == 3) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            push(quit);
        }
    };
    t.setEnabled(true);
    app().run();  // returns once the close arrives
    EXPECT_TRUE(form->closed());
    EXPECT_GE(ticks, 3);
    EXPECT_FALSE(SDL_GetWindowFlags(window()) & SDL_WINDOW_HIDDEN);
}

TEST_F(WindowTest, ErrorsAreRecordedAndTheLoopGoesOn) {
    app().clearErrors();
    app().dispatch([] { throw tk::Error("リソース BG999 が見つかりません"); });
    ASSERT_EQ(app().errors().size(), 1u);
    EXPECT_EQ(app().errors()[0], "リソース BG999 が見つかりません");
}

}  // namespace

namespace {

TEST_F(WindowTest, FullscreenTogglesMapsTheMouseAndComesBackToTheClientSize) {
    auto& l = form->add<tk::Label>("Com1");
    l.setBounds(8, 290, 84, 22);
    l.onMouseDown = [this](tk::Control&, tk::MouseButton, int x, int y) {
        log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    };
    app().toggleFullscreen();
    EXPECT_TRUE(app().fullscreen());
    app().ProcessMessages();
    // (The offscreen driver has no desktop to grow to; the scaling itself is the
    // letterbox's, tested on its own.)
    int w = 0, h = 0;
    SDL_GetWindowSize(window(), &w, &h);
    const tk::Letterbox box = tk::letterbox(660, 440, w, h);
    button(SDL_MOUSEBUTTONDOWN, box.x + box.scale.toPx(8 + 4), box.y + box.scale.toPx(290 + 6));
    app().ProcessMessages();
    EXPECT_EQ(log, (V{"down 4,6"})) << "window " << w << "x" << h;
    app().toggleFullscreen();
    app().ProcessMessages();
    SDL_GetWindowSize(window(), &w, &h);
    EXPECT_EQ(w, 660);
    EXPECT_EQ(h, 440);
}

}  // namespace

namespace {

// The player drags the window to an odd size: the picture stays centred at the whole
// factor the window holds (or fills it in the fit mode), clicks land on the control under
// them, and the game hears of the new factor once.
TEST_F(WindowTest, AResizedWindowKeepsThePictureCentredAndMapsClicks) {
    auto& l = form->add<tk::Label>("Select2");
    l.setBounds(162, 142, 240, 18);
    l.onMouseDown = [this](tk::Control&, tk::MouseButton, int x, int y) {
        log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    };
    std::vector<int> heard;
    app().onWindowScaleChanged = [&](int s) { heard.push_back(s); };
    struct Case {
        bool fit;
        int pictureX, pictureY;  // where client (0, 0) lands in the 1501x1001 window
        tk::Scale scale;
    };
    for (const Case c : {Case{false, 90, 60, {2, 1}}, Case{true, 0, 0, {1501, 660}}}) {
        log.clear();
        app().setWindowLayout(app().windowScale(), c.fit);
        SDL_SetWindowSize(window(), 1501, 1001);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.windowID = SDL_GetWindowID(window());
        e.window.data1 = 1501;
        e.window.data2 = 1001;
        push(e);
        app().ProcessMessages();
        int w = 0, h = 0;
        SDL_GetWindowSize(window(), &w, &h);
        if (w != 1501 || h != 1001) GTEST_SKIP() << "the video driver keeps the window at " << w << "x" << h;
        // The first pixel of the label's unit (0, 0) and the last of its unit (239, 17).
        button(SDL_MOUSEBUTTONDOWN, c.pictureX + c.scale.toPx(162), c.pictureY + c.scale.toPx(142));
        button(SDL_MOUSEBUTTONUP, 0, 0);
        button(SDL_MOUSEBUTTONDOWN, c.pictureX + c.scale.toPx(162 + 240) - 1, c.pictureY + c.scale.toPx(142 + 18) - 1);
        button(SDL_MOUSEBUTTONUP, 0, 0);
        // One pixel left of it: outside.
        button(SDL_MOUSEBUTTONDOWN, c.pictureX + c.scale.toPx(162) - 1, c.pictureY + c.scale.toPx(142));
        button(SDL_MOUSEBUTTONUP, 0, 0);
        app().ProcessMessages();
        EXPECT_EQ(log, (V{"down 0,0", "down 239,17"})) << (c.fit ? "fit" : "whole");
    }
    EXPECT_EQ(heard, (std::vector<int>{2}));
}

}  // namespace
