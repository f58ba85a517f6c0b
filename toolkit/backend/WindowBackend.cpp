// SPDX-License-Identifier: MIT
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "toolkit/Canvas.h"
#include "toolkit/Error.h"
#include "toolkit/Form.h"
#include "toolkit/Resources.h"
#include "toolkit/Text.h"
#include "toolkit/backend/Backend.h"
#include "toolkit/backend/KeyMap.h"
#include "toolkit/backend/Letterbox.h"
#include "toolkit/backend/PadInput.h"

namespace tk {
namespace {

using Clock = std::chrono::steady_clock;

// The real window: SDL2 video, one window the player may resize. The toolkit composes
// every frame in software at the size the picture has on screen (so text is drawn at the
// screen's resolution), and the frame goes straight into the window's own surface
// (shared memory with the X server): no renderer, and so no GL driver, is ever loaded.
class WindowBackend : public Application::Backend {
public:
    WindowBackend() : start_(Clock::now()) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            throw Error(std::string("ウィンドウを開けません: ") + SDL_GetError());
        }
        // When no display answers, SDL falls back to a driver that draws nowhere; a game
        // running unseen is no use, so that counts as no display unless asked for by name.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        const bool unseen = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
        if (unseen && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw Error("ウィンドウを開けません: 画面に接続できません");
        }
        pads_ = std::make_unique<PadInput>();
    }

    ~WindowBackend() override {
        pads_.reset();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    double nowMs() const override {
        return std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
    }

    void sleepMs(double ms) override {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
    }

    void collectInput(Application& app) override {
        // A wait has just read the display's queue (its last step, whether an event came or the
        // time ran out); reading it again at once would only cost an idle frame tick more calls.
        if (!pumped_) SDL_PumpEvents();
        pumped_ = false;
        SDL_Event ev;
        while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) translate(app, ev);
    }

    void waitForEvents(double timeoutMs) override {
        // Up to the next frame tick, sleep and read the queue once when it comes: that is
        // as soon as a tick would act on the input, and waiting on the display instead
        // reads its queue several times a wake, which is most of what an idle window costs.
        if (timeoutMs >= 0 && timeoutMs <= kTimerGranularityMs + 1) {
            sleepMs(timeoutMs);
            pumped_ = false;
            return;
        }
        if (timeoutMs < 0) {
            SDL_WaitEvent(nullptr);
        } else {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(timeoutMs)));
        }
        pumped_ = true;
    }

    void present(Form& form, bool nested) override {
        if (!ensureWindow(form)) return;
        // Inside a handler (text being typed, a flash) each frame stays up for about one
        // display frame, so that the steps can be seen.
        if (nested && shown_) {
            const double due = lastPresentMs_ + kTimerGranularityMs;
            const double now = nowMs();
            if (now < due) sleepMs(due - now);
        }
        SDL_Surface* out = SDL_GetWindowSurface(window_);  // remade by SDL when the size changed
        if (!out) return;
        const Letterbox box = boxFor(form, out->w, out->h);
        if (!(canvas_.scale() == box.scale) || canvas_.width() != form.clientWidth() ||
            canvas_.height() != form.clientHeight()) {
            canvas_ = Canvas(form.clientWidth(), form.clientHeight(), box.scale);
        }
        Application::instance().paintFrame(form, canvas_);
        if (!blitFrame(out, box)) return;
        SDL_UpdateWindowSurface(window_);
        lastPresentMs_ = nowMs();
    }

    void showWindow(Form& form) override {
        if (!ensureWindow(form)) return;
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
        shown_ = true;
        form.invalidate();
        present(form, false);
    }

    void setFullscreen(Form& form, bool on) override {
        if (!window_) return;
        if (on) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
        fullscreen_ = on;
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!on) SDL_SetWindowSize(window_, windowedW_, windowedH_);
        form.invalidate();
    }

    void applyWindowLayout(Form& form) override {
        if (!window_) return;
        const int scale = initialScale(form);
        int w = 0, h = 0;
        if (fullscreen_) {
            w = windowedW_;
            h = windowedH_;
        } else {
            SDL_GetWindowSize(window_, &w, &h);
        }
        // A window already at the factor keeps the size the player gave it.
        heldScale_ = scale;
        if (wholeScaleOf(form, w, h) != scale) {
            w = form.clientWidth() * scale;
            h = form.clientHeight() * scale;
            if (fullscreen_) {
                windowedW_ = w;
                windowedH_ = h;
            } else {
                SDL_SetWindowSize(window_, w, h);
            }
        }
        form.invalidate();
    }

private:
    static int wholeScaleOf(const Form& form, int w, int h) {
        return std::max(1, std::min(w / std::max(1, form.clientWidth()), h / std::max(1, form.clientHeight())));
    }

    // The factor the window opens at: the one asked for, but never more than the desktop's
    // work area holds; none asked for, the most it holds.
    int initialScale(const Form& form) const {
        SDL_Rect area{0, 0, form.clientWidth(), form.clientHeight()};
        if (SDL_GetDisplayUsableBounds(0, &area) != 0) SDL_GetDisplayBounds(0, &area);
        const int fits = wholeScaleOf(form, area.w, area.h);
        const int asked = Application::instance().windowScale();
        return asked > 0 ? std::min(asked, fits) : fits;
    }

    // Where the picture goes: in a window as the player chose (whole factors or a fit);
    // full screen at the largest whole factor, or fitted where that factor would be 1.
    Letterbox boxFor(const Form& form, int outW, int outH) const {
        const int cw = form.clientWidth(), ch = form.clientHeight();
        FitMode mode = Application::instance().windowFit() ? FitMode::Fit : FitMode::Whole;
        if (fullscreen_) mode = letterbox(cw, ch, outW, outH).scale.num >= 2 ? FitMode::Whole : FitMode::Fit;
        return letterbox(cw, ch, outW, outH, mode);
    }

    bool ensureWindow(Form& form) {
        if (window_) return true;
        const int scale = initialScale(form);
        window_ = SDL_CreateWindow(toUtf8(form.caption()).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   form.clientWidth() * scale, form.clientHeight() * scale,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        if (!window_) throw Error(std::string("ウィンドウを作れません: ") + SDL_GetError());
        SDL_SetWindowMinimumSize(window_, form.clientWidth(), form.clientHeight());
        setIcon();
        windowId_ = SDL_GetWindowID(window_);
        windowedW_ = form.clientWidth() * scale;
        windowedH_ = form.clientHeight() * scale;
        heldScale_ = scale;
        return true;
    }

    // The game's icon (the bitmap ICON of the data set, its key white left out), shown by
    // the window manager in the title bar and the task list.
    void setIcon() {
        const auto bytes = findResource("BITMAP", "ICON");
        if (!bytes) return;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        SDL_Surface* icon = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
        if (!icon) return;
        SDL_SetColorKey(icon, SDL_TRUE, SDL_MapRGB(icon->format, 255, 255, 255));
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }

    // The frame into the window surface as the letterbox places it. Surfaces of the
    // canvas's own layout (0x00RRGGBB words) are written directly; any other goes
    // through SDL's converting blit.
    bool blitFrame(SDL_Surface* out, const Letterbox& box) {
        if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
        const SDL_PixelFormat* f = out->format;
        const bool sameLayout = f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
        if (sameLayout) blitLetterboxed(canvas_.data(), box, static_cast<std::uint8_t*>(out->pixels), out->pitch, out->w, out->h);
        if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
        if (sameLayout) return true;
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(canvas_.data(), canvas_.pixelWidth(), canvas_.pixelHeight(),
                                                              32, canvas_.pixelWidth() * 4, SDL_PIXELFORMAT_RGB888);
        if (!src) return false;
        SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
        SDL_Rect dst{box.x, box.y, box.w, box.h};
        const bool ok = SDL_BlitSurface(src, nullptr, out, &dst) == 0;
        SDL_FreeSurface(src);
        return ok;
    }

    // Window coordinates to client coordinates of the 660x440 picture, through the same
    // letterbox the frame was drawn with.
    void toClient(int wx, int wy, int& cx, int& cy) const {
        int winW = 0, winH = 0;
        SDL_GetWindowSize(window_, &winW, &winH);
        Form* f = Application::instance().mainForm();
        const Letterbox box = f ? boxFor(*f, winW, winH) : letterbox(canvas_.width(), canvas_.height(), winW, winH);
        cx = box.toClientX(wx);
        cy = box.toClientY(wy);
    }

    static MouseButton buttonOf(Uint8 b) {
        if (b == SDL_BUTTON_LEFT) return MouseButton::Left;
        if (b == SDL_BUTTON_RIGHT) return MouseButton::Right;
        return MouseButton::Middle;  // the middle and the side buttons: none of them clicks
    }

    void translate(Application& app, const SDL_Event& ev) {
        if (pads_->translate(app, ev)) return;
        InputEvent e{InputEvent::Type::Quit};
        switch (ev.type) {
            case SDL_QUIT:
                app.post(e);
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.windowID != windowId_) break;
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: app.post(e); break;
                    case SDL_WINDOWEVENT_LEAVE:
                        e.type = InputEvent::Type::MouseMove;
                        e.x = e.y = -1;
                        app.post(e);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        releaseKeys(app);
                        pads_->releaseAll(app);
                        e.type = InputEvent::Type::Focus;
                        e.key = 0;
                        app.post(e);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        e.type = InputEvent::Type::Focus;
                        e.key = 1;
                        app.post(e);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (Form* f = app.mainForm()) {
                            const int held = wholeScaleOf(*f, ev.window.data1, ev.window.data2);
                            if (!fullscreen_ && held != heldScale_) {
                                heldScale_ = held;
                                app.windowScaleChanged(held);
                            }
                            f->invalidate();
                        }
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_RESTORED:
                        if (Form* f = app.mainForm()) f->invalidate();
                        break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
                e.button = buttonOf(ev.button.button);
                toClient(ev.button.x, ev.button.y, e.x, e.y);
                app.post(e);
                break;
            case SDL_MOUSEMOTION:
                e.type = InputEvent::Type::MouseMove;
                toClient(ev.motion.x, ev.motion.y, e.x, e.y);
                app.post(e);
                break;
            case SDL_KEYDOWN: {
                e.type = InputEvent::Type::KeyDown;
                e.key = keyCodeOf(ev.key.keysym);
                app.post(e);
                if (std::find(held_.begin(), held_.end(), e.key) == held_.end()) held_.push_back(e.key);
                if (char16_t c = controlCharOf(ev.key.keysym)) {
                    InputEvent ch{InputEvent::Type::Char};
                    ch.ch = c;
                    app.post(ch);
                }
                break;
            }
            case SDL_KEYUP:
                e.type = InputEvent::Type::KeyUp;
                e.key = keyCodeOf(ev.key.keysym);
                held_.erase(std::remove(held_.begin(), held_.end(), e.key), held_.end());
                app.post(e);
                break;
            case SDL_MOUSEWHEEL:
                e.type = InputEvent::Type::Wheel;
                e.wheelSteps = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
                if (e.wheelSteps != 0) app.post(e);
                break;
            case SDL_TEXTINPUT:
                for (char16_t c : fromUtf8(ev.text.text)) {
                    InputEvent ch{InputEvent::Type::Char};
                    ch.ch = c;
                    app.post(ch);
                }
                break;
            default: break;
        }
    }

    // Keys held while the window loses the focus would never come up: release them.
    void releaseKeys(Application& app) {
        for (int k : held_) {
            InputEvent up{InputEvent::Type::KeyUp};
            up.key = k;
            app.post(up);
        }
        held_.clear();
    }

    Clock::time_point start_;
    SDL_Window* window_ = nullptr;
    Uint32 windowId_ = 0;
    Canvas canvas_{0, 0};
    bool shown_ = false;
    bool pumped_ = false;
    bool fullscreen_ = false;
    int windowedW_ = 0, windowedH_ = 0;  // the window's size before it went full screen
    int heldScale_ = 1;                  // the whole factor the window's size holds
    double lastPresentMs_ = -1e9;
    std::vector<int> held_;
    std::unique_ptr<PadInput> pads_;
};

}  // namespace

std::unique_ptr<Application::Backend> makeWindowBackend() { return std::make_unique<WindowBackend>(); }

}  // namespace tk
