#pragma once
// The run BM_MatchFrame times, set up once for both builds: the native
// benchmark (match_bench.cpp) and the browser's (web/match_frame.cpp), so the
// two figures are of the same frames.
#include <memory>
#include <string>

#include "core/scenes.h"
#include "platform/core/engine.h"
#include "platform/store/tuning.h"

namespace benchrun {

// A stage run 600 frames in (glide in, first boss, pools warm), the hero steering, never ending.
inline std::unique_ptr<sv::Engine> startMatchRun() {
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
    return e;
}

}  // namespace benchrun
