// SPDX-License-Identifier: MIT
// Fuzz target: the bytes are a script, text/fz.txt, run in a fresh game window through
// the interpreter and its inline commands, driven by clicks, a choice key and frame
// ticks for a bounded number of steps. Faults are errors in the box, never a crash,
// a hang or a leak.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/Unit1.h"
#include "tests/fuzz/FuzzInput.h"
#include "toolkit/Keys.h"

namespace {

// Enough clicks for a page of story lines, its choices and a turn of action mode.
constexpr int kSteps = 24;

void enterWorkFolder() {
    static const bool done = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("qm_fuzz_script_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "text");
        std::filesystem::current_path(dir);
        return true;
    }();
    (void)done;
}

void writeScript(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen("text/fz.txt", "wb");
    if (f == nullptr) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tk::Application& app = qmfuzz::app();
    enterWorkFolder();
    writeScript(data, size);
    {
        auto form = std::make_unique<TForm1>();
        app.setMainForm(form.get());
        app.dispatch([&] {
            form->mesdemo = u"fz";
            form->messagestart();
        });
        for (int step = 0; step < kSteps && app.mainForm() != nullptr; ++step) {
            app.click(330, 380);
            if (step % 4 == 3) {
                const char digit = static_cast<char>('1' + step % 3);
                app.pressKey(digit, static_cast<char16_t>(digit));
            }
            app.tick(2);
        }
        app.setMainForm(nullptr);
    }
    app.pump();
    app.clearErrors();
    return 0;
}
