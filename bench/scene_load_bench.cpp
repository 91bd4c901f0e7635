// The run's load as a player sees it: from the title, the loading screen of
// the play button, the run scene built behind it and its first two seconds,
// every frame drawn (headless, 1280x720). The longest time between two shown
// frames (the loading screen's own included) is the freeze a player would
// see; the reference is the budget of one frame at 60 fps:
//
//   build/release/svbench --benchmark_filter=RunLoad
//
// Cold: a fresh picture cache (nothing drawn before); warm: a cache that has
// seen the run once (its pictures and the note of what it needs).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/scenes.h"
#include "platform/engine.h"
#include "platform/sdl/render_probe.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

std::unique_ptr<sv::Engine> makeGame(const std::string& cacheDir) {
    sv::EngineOptions o;
    o.quietLog = true;
    o.cacheDir = cacheDir;
    auto e = std::make_unique<sv::Engine>(o);
    e->setVideo(sv::makeSdlVideo(true, 1280, 720));
    e->camera().pixelWidth = e->video().width();
    e->camera().pixelHeight = e->video().height();
    scenes::registerAll(*e);
    e->setRenderEveryFrame(false);
    return e;
}

void frames(sv::Engine& e, int n) {
    for (int i = 0; i < n; ++i) {
        e.runFrame();
        e.render();
    }
}

// Title, then the run behind the loading screen; the longest gap of the load and the run's start.
double runLoad(const std::string& cacheDir, double& loadMs) {
    auto e = makeGame(cacheDir);
    e->loadScene("Title");
    e->applyPendingLoad();
    frames(*e, 30);
    sv::sdlprobe::longestFrameGap(e->video());
    const auto t0 = std::chrono::steady_clock::now();
    e->loadSceneWithScreen("Main");
    while (e->isLoading()) frames(*e, 1);
    frames(*e, 1);
    loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    frames(*e, 119);
    return sv::sdlprobe::longestFrameGap(e->video());
}

void BM_RunLoad(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    std::string templ = (fs::temp_directory_path() / "svload-XXXXXX").string();
    const std::string root = mkdtemp(templ.data()) ? templ : std::string();
    double gap = 0, load = 0;
    long n = 0;
    if (warm) {
        double ignored = 0;
        runLoad(root + "/warm", ignored);
    }
    for (auto _ : state) {
        const std::string cache = warm ? root + "/warm" : root + "/cold" + std::to_string(n);
        double ms = 0;
        gap = std::max(gap, runLoad(cache, ms));
        load += ms;
        ++n;
    }
    state.counters["longest_frame_ms"] = gap;
    state.counters["over_budget"] = gap / kFrameBudgetMs;
    state.counters["load_ms"] = n ? load / double(n) : 0;
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_RunLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1);

}  // namespace
