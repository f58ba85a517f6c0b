// Program entry: the window mode application, the game window, the event loop.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "game/Unit1.h"
#include "toolkit/Application.h"

TForm1* Form1 = nullptr;

namespace {

bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

int main() {
    // Without a display the video layer may fall back to an invisible offscreen surface;
    // a game nobody can see is no use, so say so and stop.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "quillmarsh: cannot open the game window: no display (DISPLAY is not set)\n");
        return 1;
    }
    auto& app = tk::Application::instance();
    try {
        app.initialize(tk::Application::Mode::Window);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmarsh: cannot open the game window: %s\n", e.what());
        return 1;
    }
    app.setTitle(u"Quillmarsh");
    auto form = std::make_unique<TForm1>();
    Form1 = form.get();
    app.setMainForm(Form1);
    app.run();
    app.setMainForm(nullptr);
    Form1 = nullptr;
    return 0;
}
