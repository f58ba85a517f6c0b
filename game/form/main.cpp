// SPDX-License-Identifier: MIT
// Program entry: the command line, where the game's files are, the window mode
// application, the game window, the event loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "game/Unit1.h"
#include "game/form/GameFiles.h"
#include "toolkit/Application.h"

TForm1* Form1 = nullptr;

namespace {

bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

void usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: quillmarsh [--help] [--version]\n"
                 "Starts the game in its window. Run from a folder that holds files/, the game\n"
                 "keeps its save and reads its overrides there; otherwise in\n"
                 "$XDG_DATA_HOME/quillmarsh (~/.local/share/quillmarsh when unset).\n");
}

// -1 to start the game, else the exit status.
int readCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage(stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quillmarsh %s\n", QM_VERSION);
            return 0;
        }
        std::fprintf(stderr, "quillmarsh: unknown option '%s'\n", argv[i]);
        usage(stderr);
        return 2;
    }
    return -1;
}

// The tunes and backdrops installed with the program: QM_SHIPPED_FROM_BIN is their
// folder relative to the installed executable's, so an installation can be moved.
std::filesystem::path shippedFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return (exe.parent_path() / QM_SHIPPED_FROM_BIN).lexically_normal();
}

}  // namespace

int main(int argc, char** argv) {
    if (const int status = readCommandLine(argc, argv); status >= 0) return status;
    qm::gamefiles::chooseAtStartup(shippedFolder());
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
