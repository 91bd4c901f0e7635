// The browser's side of BM_MatchFrame (bench/match_bench.cpp): the same run
// set up the same way, its logic frames timed inside the page, so the benchmark
// page can set the browser's frame cost beside the native one.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/scenes.h"
#include "platform/engine.h"
#include "platform/tuning.h"

// Runs `frames` logic frames of a run (after the same 600 of warming up) and returns microseconds per frame.
extern "C" EMSCRIPTEN_KEEPALIVE double sv_bench_match_frame(int frames) {
    sv::EngineOptions o;
    o.quietLog = true;
    o.seed = 5;
    o.platform = sv::Platform::Android;
    auto e = std::make_unique<sv::Engine>(o);
    scenes::registerAll(*e);
    std::string error;
    e->tuning().addOverride("PowerManager.baseLife", "100000000", error);  // the run must not end
    e->loadScene("Main");
    e->applyPendingLoad();
    e->input().touches.push_back({0, {400, 360}, sv::Touch::Phase::Began});
    for (int i = 0; i < 600; ++i) e->runFrame();
    const double start = emscripten_get_now();
    for (int i = 0; i < frames; ++i) e->runFrame();
    return (emscripten_get_now() - start) * 1000.0 / std::max(1, frames);
}
