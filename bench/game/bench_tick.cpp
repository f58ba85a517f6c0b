// SPDX-License-Identifier: MIT
// The cost of the frame tick in action mode, alone and with a full repaint of the
// window (at 1x, and at 2x, the frame a 1320x880 window draws, text at its resolution),
// against the tick period itself (15.625 ms): the "pct_of_period" counter is the share of
// one period, in percent, that the work takes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/Unit1.h"
#include "toolkit/Application.h"
#include "toolkit/Canvas.h"
#include "toolkit/Keys.h"
#include "toolkit/Timer.h"

namespace {

// A game standing in place 1 in action mode, run from a scratch folder whose only
// override is an opening script that goes straight to the platform.
class ActionModeGame {
public:
    ActionModeGame() {
        oldDir_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() / ("qm_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "text");
        std::filesystem::current_path(dir_);
        std::ofstream(dir_ / "text" / "demo1.txt", std::ios::binary)
            << "place1.actorx200.actor_ractor_graphic=actor1.endcl\r\n";
        auto& app = tk::Application::instance();
        app.initialize(tk::Application::Mode::Headless);
        form_ = std::make_unique<TForm1>();
        app.setMainForm(form_.get());
        app.tick(5);
    }
    ~ActionModeGame() {
        tk::Application::instance().setMainForm(nullptr);
        form_.reset();
        std::filesystem::current_path(oldDir_);
        std::filesystem::remove_all(dir_);
    }
    TForm1& form() { return *form_; }

private:
    std::filesystem::path oldDir_, dir_;
    std::unique_ptr<TForm1> form_;
};

ActionModeGame& game() {
    static ActionModeGame g;
    return g;
}

// The share of one tick period, in percent, that the measured work took on average.
void reportAgainstPeriod(benchmark::State& state, std::chrono::steady_clock::duration spent) {
    const double msPerIteration =
        std::chrono::duration<double, std::milli>(spent).count() / static_cast<double>(state.iterations());
    state.counters["pct_of_period"] = 100.0 * msPerIteration / tk::kTimerGranularityMs;
}

void BM_IdleTick(benchmark::State& state) {
    auto& app = tk::Application::instance();
    if (game().form().bamen != u"koudou") state.SkipWithError("not in action mode");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) app.tick(1);
    reportAgainstPeriod(state, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_IdleTick);

void BM_WalkingTickWithFullRepaint(benchmark::State& state) {
    auto& app = tk::Application::instance();
    TForm1& f = game().form();
    if (f.bamen != u"koudou") state.SkipWithError("not in action mode");
    const int scale = static_cast<int>(state.range(0));
    tk::Canvas canvas(f.clientWidth(), f.clientHeight(), tk::Scale{scale, 1});
    app.keyDown(tk::key::Right);
    int n = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Walk back and forth across the platform so that every tick changes the picture.
        if (++n % 100 == 0) {
            app.keyUp(n % 200 == 0 ? tk::key::Left : tk::key::Right);
            app.keyDown(n % 200 == 0 ? tk::key::Right : tk::key::Left);
        }
        app.tick(1);
        f.invalidate();
        f.paint(canvas);
        benchmark::DoNotOptimize(canvas.pixels().data());
    }
    const auto spent = std::chrono::steady_clock::now() - start;
    app.keyUp(tk::key::Right);
    app.keyUp(tk::key::Left);
    reportAgainstPeriod(state, spent);
}
BENCHMARK(BM_WalkingTickWithFullRepaint)->ArgName("scale")->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
