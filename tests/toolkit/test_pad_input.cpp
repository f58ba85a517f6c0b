// SPDX-License-Identifier: MIT
// Game controllers in the SDL window back-end: SDL's virtual game controller on the dummy
// video driver, its buttons, stick and trigger turned into the form's pad events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/Application.h"
#include "toolkit/Error.h"
#include "toolkit/Form.h"
#include "toolkit/Pad.h"

namespace {

class PadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // the dummy window has no focus
        try {
            app().initialize(tk::Application::Mode::Window);
        } catch (const tk::Error& e) {
            GTEST_SKIP() << e.what();
        }
        form = std::make_unique<tk::Form>(660, 440, u"Quillmarsh");
        app().setMainForm(form.get());
        app().ProcessMessages();
        form->onPadDown = [this](int b) { log.push_back("down " + std::to_string(b)); };
        form->onPadUp = [this](int b) { log.push_back("up " + std::to_string(b)); };
        form->onPadPlugged = [this](bool in) { log.push_back(in ? "in" : "out"); };
    }
    void TearDown() override {
        for (std::size_t i = 0; i < pads.size(); ++i) unplug(i);
        form.reset();
        app().initialize(tk::Application::Mode::Headless);
    }
    static tk::Application& app() { return tk::Application::instance(); }
    static void settle() {
        for (int i = 0; i < 3; ++i) app().ProcessMessages();
    }
    std::size_t plug() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        pads.push_back(SDL_JoystickOpen(index));
        settle();
        return pads.size() - 1;
    }
    void unplug(std::size_t i) {
        if (!pads[i]) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(pads[i]);
        SDL_JoystickClose(pads[i]);
        pads[i] = nullptr;
        for (int k = 0; k < SDL_NumJoysticks(); ++k)
            if (SDL_JoystickGetDeviceInstanceID(k) == id) SDL_JoystickDetachVirtual(k);
        settle();
    }
    void button(std::size_t i, SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pads[i], b, down ? SDL_PRESSED : SDL_RELEASED);
        settle();
    }
    void axis(std::size_t i, SDL_GameControllerAxis a, int v) {
        SDL_JoystickSetVirtualAxis(pads[i], a, static_cast<Sint16>(v));
        settle();
    }
    static std::string down(int b) { return "down " + std::to_string(b); }
    static std::string up(int b) { return "up " + std::to_string(b); }

    std::unique_ptr<tk::Form> form;
    std::vector<SDL_Joystick*> pads;
    std::vector<std::string> log;
    using V = std::vector<std::string>;
};

TEST_F(PadInputTest, EachButtonBecomesItsPadButton) {
    const std::size_t p = plug();
    EXPECT_EQ(log, V{"in"});
    const struct {
        SDL_GameControllerButton sdl;
        int pad;  // 0: not one the game uses
    } table[] = {
        {SDL_CONTROLLER_BUTTON_A, tk::pad::A},           {SDL_CONTROLLER_BUTTON_B, tk::pad::B},
        {SDL_CONTROLLER_BUTTON_X, tk::pad::X},           {SDL_CONTROLLER_BUTTON_Y, tk::pad::Y},
        {SDL_CONTROLLER_BUTTON_BACK, tk::pad::Back},     {SDL_CONTROLLER_BUTTON_START, tk::pad::Start},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, tk::pad::Up},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, tk::pad::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, tk::pad::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, tk::pad::Right},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, tk::pad::Skip},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, tk::pad::Auto}, {SDL_CONTROLLER_BUTTON_GUIDE, 0},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0},
    };
    for (const auto& c : table) {
        log.clear();
        button(p, c.sdl, true);
        EXPECT_EQ(form->isPadDown(c.pad), c.pad != 0) << c.sdl;
        button(p, c.sdl, false);
        const V want = c.pad ? V{down(c.pad), up(c.pad)} : V{};
        EXPECT_EQ(log, want) << "SDL button " << c.sdl;
        EXPECT_FALSE(form->isPadDown(c.pad));
    }
}

// The stick counts as a direction past its dead zone and lets go only well inside it; the
// right trigger is the skip button past half way.
TEST_F(PadInputTest, StickAndTriggerHaveADeadZoneAndLetGoWithAMargin) {
    const std::size_t p = plug();
    log.clear();
    const struct {
        SDL_GameControllerAxis axis;
        int value;
        V events;
    } steps[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 15999, {}},                   // just short of the dead zone's edge
        {SDL_CONTROLLER_AXIS_LEFTX, 16000, {down(tk::pad::Right)}},  // on it
        {SDL_CONTROLLER_AXIS_LEFTX, 8000, {}},                    // still held on the margin
        {SDL_CONTROLLER_AXIS_LEFTX, 7999, {up(tk::pad::Right)}},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, {down(tk::pad::Left)}},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, {up(tk::pad::Left), down(tk::pad::Right)}},  // flicked across
        {SDL_CONTROLLER_AXIS_LEFTX, 0, {up(tk::pad::Right)}},
        {SDL_CONTROLLER_AXIS_LEFTY, -20000, {down(tk::pad::Up)}},
        {SDL_CONTROLLER_AXIS_LEFTY, 20000, {up(tk::pad::Up), down(tk::pad::Down)}},
        {SDL_CONTROLLER_AXIS_LEFTY, 0, {up(tk::pad::Down)}},
        // SDL maps the virtual axis's full range onto the trigger's 0..32767: -32768 is at
        // rest, 0 just short of half way, 32767 pulled through.
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768, {}},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -200, {}},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 200, {down(tk::pad::Skip)}},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -8000, {}},  // on the margin, about a third
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -20000, {up(tk::pad::Skip)}},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, {}},  // the right stick is not used
    };
    for (const auto& s : steps) {
        log.clear();
        axis(p, s.axis, s.value);
        EXPECT_EQ(log, s.events) << "axis " << s.axis << " at " << s.value;
    }
}

// Two pads act as one; a pad pulled out lets go of what it held before it is gone.
TEST_F(PadInputTest, TwoPadsActAsOneAndAPadPulledOutLetsGo) {
    const std::size_t a = plug();
    const std::size_t b = plug();
    EXPECT_EQ(log, (V{"in", "in"}));
    log.clear();
    button(a, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    button(b, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    button(a, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    EXPECT_EQ(log, V{down(tk::pad::Right)}) << "held while the other pad holds it";
    EXPECT_TRUE(form->isPadDown(tk::pad::Right));
    axis(b, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    log.clear();
    unplug(b);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "out") << "what it held comes up first";
    EXPECT_FALSE(form->isPadDown(tk::pad::Right));
    EXPECT_FALSE(form->isPadDown(tk::pad::Down));
    log.clear();
    button(a, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(log, V{down(tk::pad::A)}) << "the other pad goes on";
}

}  // namespace
