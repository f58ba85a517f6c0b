// SPDX-License-Identifier: MIT
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Canvas.h"
#include "toolkit/Control.h"
#include "toolkit/ErrorBox.h"

namespace tk {

class Form;
class Timer;

// One input or timer event waiting in the queue.
struct InputEvent {
    enum class Type { MouseDown, MouseMove, MouseUp, Click, KeyDown, KeyUp, Char, Wheel, Quit, PadDown, PadUp, PadPlugged, Focus };
    Type type;
    int x = 0, y = 0;
    MouseButton button = MouseButton::Left;
    int key = 0;  // KeyDown, KeyUp: Keys.h; PadDown, PadUp: a pad button (Pad.h); PadPlugged: 1 in, 0 out;
                  // Focus: 1 the window has the keyboard focus again, 0 it lost it
    char16_t ch = 0;
    int wheelSteps = 0;  // Wheel: notches turned, > 0 away from the user (up)
};

// The event loop on the UI thread. Two back-ends: a real SDL window, or headless (no
// window, a virtual clock advanced by the tests, the same hit testing and rendering).
class Application {
public:
    enum class Mode { Window, Headless };

    static Application& instance();
    // Chooses the back-end; called once before the main form is created.
    void initialize(Mode mode);
    Mode mode() const { return mode_; }

    void setTitle(std::u16string title);
    // The form that run() shows and whose closing ends the loop.
    void setMainForm(Form* form);
    Form* mainForm() const { return mainForm_; }

    // Shows the main form and dispatches events until it closes.
    void run();
    // Dispatches pending input, due timer ticks and media notices, then repaints if
    // needed, and returns. May be called from inside a handler (re-entrant).
    void ProcessMessages();
    // Runs a handler at the dispatch boundary: a tk::Error or any std::exception it
    // throws is shown in the error box, and the program goes on.
    void dispatch(const std::function<void()>& handler);
    // Reports an error: one line on stderr, recorded, and shown in the error box (a
    // modal panel in the window) when the box is on. The message is cut at a sane length.
    void showError(const std::string& messageUtf8);
    // The error box is on in the window and off in headless runs, whose tests read
    // errors() instead; a test of the box itself turns it on.
    void setErrorBoxEnabled(bool on);
    const ErrorBox& errorBox() const { return errorBox_; }
    // Paints the form and, over it, the error box if it is up.
    void paintFrame(Form& form, Canvas& canvas);

    // Milliseconds on the application clock (virtual in headless mode).
    double nowMs() const;
    // Sleeps (window) or advances the virtual clock (headless).
    void sleepMs(int ms);

    // Fullscreen: the client picture scaled by the largest whole factor that fits,
    // centred on black, or where that factor would be 1, fitted to the screen (sharp,
    // nearest neighbour). Headless mode only records the state.
    void toggleFullscreen();
    bool fullscreen() const;

    // The window's size as a whole factor of the client size (0: the largest that fits
    // the desktop's work area) and whether a window of another size shows the picture at
    // whole factors with a black border or fitted to it. Applied at once to a window
    // that is up (a factor it already has leaves its size alone), else when it opens.
    void setWindowLayout(int scale, bool fit);
    int windowScale() const { return windowScale_; }
    bool windowFit() const { return windowFit_; }
    // The player has resized the window: the whole factor it now holds (its size over the
    // client size, rounded down, at least 1). Called only when that factor changes.
    std::function<void(int scale)> onWindowScaleChanged;
    // Back-end hook: the window now holds the factor.
    void windowScaleChanged(int scale);

    // --- headless driving, used by the tests ---
    void post(const InputEvent& e);
    // Dispatches queued events until the queue is empty.
    void pump();
    void click(int x, int y, MouseButton b = MouseButton::Left);  // down, up and click, then pump
    void mouseDown(int x, int y, MouseButton b = MouseButton::Left);
    void mouseMove(int x, int y);
    void mouseUp(int x, int y, MouseButton b = MouseButton::Left);
    void keyDown(int key);
    void keyUp(int key);
    void typeChar(char16_t ch);
    void wheel(int steps);  // > 0 up, < 0 down
    void pressKey(int key, char16_t ch = 0);  // key down, typed character (if any), key up
    // A game controller's button (Pad.h), and a controller plugged in or pulled out.
    void padDown(int button);
    void padUp(int button);
    void padPress(int button);  // down, then up
    void padPlugged(bool in);
    // The window gains (true) or loses (false) the keyboard focus.
    void focus(bool in);
    // Advances the virtual clock by n ticks of the timer granularity, firing due timers.
    void tick(int n = 1);
    void advanceMs(double ms);
    // Errors shown since the last clear (both back-ends record them and print them to
    // stderr; the window also shows them in the error box). The oldest are dropped past
    // kMaxErrorsKept, so that an error repeated for hours takes no more memory.
    static constexpr std::size_t kMaxErrorsKept = 100;
    const std::vector<std::string>& errors() const { return errors_; }
    void clearErrors() { errors_.clear(); }
    // Renders the main form into a new canvas.
    Canvas render();
    // The pointer leaves the window: the control it was over gets its mouse-leave event.
    void mouseLeaveWindow();

    // Back-end hook (implemented per back-end).
    struct Backend;

private:
    friend class Form;
    Application();
    ~Application();
    void registerForm(Form* f);
    void unregisterForm(Form* f);
    // The form input goes to: the main form, else the one created last.
    Form* activeForm() const;
    void dispatchEvent(const InputEvent& e);
    void drainQueue();
    void fireDueTimers();
    void pollMedia();
    // The application-clock time of the next timer tick or media check (infinity if none).
    double nextDueMs() const;
    // Sends the mouse-leave event when the control under the pointer is no longer the one
    // it was over: after mouse events and whenever the loop has emptied its queue.
    void updateHover();

    Mode mode_ = Mode::Headless;
    Form* mainForm_ = nullptr;
    std::u16string title_;
    std::deque<InputEvent> queue_;
    std::vector<std::string> errors_;
    ErrorBox errorBox_;
    bool errorBoxEnabled_ = false;
    std::unique_ptr<Backend> backend_;
    double virtualNowMs_ = 0;
    std::vector<Form*> forms_;
    Control* captured_ = nullptr;  // the control a held mouse button went down on
    Control* hover_ = nullptr;     // the control under the pointer
    int pointerX_ = -1, pointerY_ = -1;
    bool pointerInside_ = false;
    bool buttonDown_ = false;
    bool fullscreen_ = false;
    int windowScale_ = 0;
    bool windowFit_ = false;
    int depth_ = 0;  // nesting of ProcessMessages
};

}  // namespace tk
