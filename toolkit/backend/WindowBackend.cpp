#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "toolkit/Canvas.h"
#include "toolkit/Error.h"
#include "toolkit/Form.h"
#include "toolkit/Text.h"
#include "toolkit/backend/Backend.h"
#include "toolkit/backend/KeyMap.h"
#include "toolkit/backend/Letterbox.h"
#include "toolkit/backend/PadInput.h"

namespace tk {
namespace {

using Clock = std::chrono::steady_clock;

// The real window: SDL2 video, one fixed-size window. The toolkit composes every frame
// in software, so the frame goes straight into the window's own surface (shared memory
// with the X server): no renderer, and so no GL driver, is ever loaded.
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
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) translate(app, ev);
    }

    void waitForEvents(double timeoutMs) override {
        if (timeoutMs < 0) {
            SDL_WaitEvent(nullptr);
        } else {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(timeoutMs)));
        }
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
        Application::instance().paintFrame(form, canvas_);
        SDL_Surface* out = SDL_GetWindowSurface(window_);  // remade by SDL when the size changed
        if (!out) return;
        const Letterbox box = letterbox(canvas_.width(), canvas_.height(), out->w, out->h);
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
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!on) SDL_SetWindowSize(window_, form.clientWidth(), form.clientHeight());
        form.invalidate();
    }

private:
    bool ensureWindow(Form& form) {
        if (window_) return true;
        window_ = SDL_CreateWindow(toUtf8(form.caption()).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   form.clientWidth(), form.clientHeight(), SDL_WINDOW_HIDDEN);
        if (!window_) throw Error(std::string("ウィンドウを作れません: ") + SDL_GetError());
        canvas_ = Canvas(form.clientWidth(), form.clientHeight());
        windowId_ = SDL_GetWindowID(window_);
        return true;
    }

    // The canvas into the window surface as the letterbox places it. Surfaces of the
    // canvas's own layout (0x00RRGGBB words) are written directly; any other goes
    // through SDL's converting blit.
    bool blitFrame(SDL_Surface* out, const Letterbox& box) {
        if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
        const SDL_PixelFormat* f = out->format;
        const bool sameLayout = f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
        if (sameLayout) {
            blitLetterboxed(canvas_.data(), canvas_.width(), canvas_.height(), static_cast<std::uint8_t*>(out->pixels),
                            out->pitch, out->w, out->h, box);
        }
        if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
        if (sameLayout) return true;
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(canvas_.data(), canvas_.width(), canvas_.height(), 32,
                                                              canvas_.width() * 4, SDL_PIXELFORMAT_RGB888);
        if (!src) return false;
        SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
        SDL_Rect dst{box.x, box.y, box.w, box.h};
        const bool ok = SDL_BlitScaled(src, nullptr, out, &dst) == 0;
        SDL_FreeSurface(src);
        return ok;
    }

    // Window coordinates to client coordinates of the 660x440 picture.
    void toClient(int wx, int wy, int& cx, int& cy) const {
        int winW = 0, winH = 0;
        SDL_GetWindowSize(window_, &winW, &winH);
        const Letterbox box = letterbox(canvas_.width(), canvas_.height(), winW, winH);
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
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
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
    double lastPresentMs_ = -1e9;
    std::vector<int> held_;
    std::unique_ptr<PadInput> pads_;
};

}  // namespace

std::unique_ptr<Application::Backend> makeWindowBackend() { return std::make_unique<WindowBackend>(); }

}  // namespace tk
