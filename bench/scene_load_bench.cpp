// The run's load as a player sees it: from the title, the loading screen of
// the play button, the run scene built behind it and its first two seconds,
// every frame drawn (headless, 1280x720, with the sound clips loaded). The
// longest time between two shown frames (the loading screen's own included)
// is the freeze a player would see; the reference is the budget of one frame
// at 60 fps. `title_longest_ms` is the same for the title's first second,
// which is loaded without a loading screen:
//
//   build/release/svbench --benchmark_filter=RunLoad
//
// Cold: a fresh picture cache (nothing drawn before); warm: a cache that has
// seen the run once (its pictures and the note of what it needs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/scenes.h"
#include "platform/core/engine.h"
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
    e->setAudio(sv::makeSdlAudio(sv::AudioOutput::Dummy, ""));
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

// The longest gaps a player sees: the title's first second, from its first
// drawn frame (it is loaded without a loading screen), and the run's load.
struct Gaps {
    double title = 0, load = 0;
    double loadMs = 0;  // from the play button to the run's first frame
};

// Title, then the run behind the loading screen; the longest gap of the load and the run's start.
Gaps runLoad(const std::string& cacheDir) {
    Gaps g;
    auto e = makeGame(cacheDir);
    e->loadScene("Title");
    e->applyPendingLoad();
    frames(*e, 60);
    g.title = sv::sdlprobe::longestFrameGap(e->video());
    const auto t0 = std::chrono::steady_clock::now();
    e->loadSceneWithScreen("Main");
    while (e->isLoading()) frames(*e, 1);
    frames(*e, 1);
    g.loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    frames(*e, 119);
    g.load = sv::sdlprobe::longestFrameGap(e->video());
    return g;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

// Every iteration is a whole load; the worst of them is the figure, the median
// shows whether the worst was one unlucky moment of the shared machine.
void BM_RunLoad(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    std::string templ = (fs::temp_directory_path() / "svload-XXXXXX").string();
    const std::string root = mkdtemp(templ.data()) ? templ : std::string();
    std::vector<double> load, title;
    double loadMs = 0;
    if (warm) runLoad(root + "/warm");
    for (auto _ : state) {
        const std::string cache = warm ? root + "/warm" : root + "/cold" + std::to_string(load.size());
        const Gaps g = runLoad(cache);
        load.push_back(g.load);
        title.push_back(g.title);
        loadMs += g.loadMs;
    }
    const double worst = load.empty() ? 0 : *std::max_element(load.begin(), load.end());
    state.counters["longest_frame_ms"] = worst;
    state.counters["median_longest_ms"] = median(load);
    state.counters["over_budget"] = worst / kFrameBudgetMs;
    state.counters["title_longest_ms"] = title.empty() ? 0 : *std::max_element(title.begin(), title.end());
    state.counters["load_ms"] = load.empty() ? 0 : loadMs / double(load.size());
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_RunLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(0)->Arg(1);

}  // namespace
