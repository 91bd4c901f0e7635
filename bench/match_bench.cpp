// A whole run's frame: the Main scene with the hero steering, enemies on the
// lanes, a boss, coins, beans, the backdrop and the pad. Reports the frame
// cost and the heap allocations of frames in which nothing new is cloned.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "core/config.h"
#include "core/scenes.h"
#include "platform/engine.h"
#include "platform/tuning.h"

namespace {

std::unique_ptr<sv::Engine> startRun() {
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
    for (int i = 0; i < 600; ++i) e->runFrame();  // glide in, first boss, pools warm
    return e;
}

void BM_MatchFrame(benchmark::State& state) {
    auto e = startRun();
    long frames = 0, quietFrames = 0, quietAllocs = 0;
    for (auto _ : state) {
        const sv::GameObject* last = e->objects().back().get();
        long before = heapAllocations.load();
        e->runFrame();
        long made = heapAllocations.load() - before;
        // Frames that clone a shot or a coin allocate the new object; the rest must not.
        if (e->objects().back().get() == last) {
            ++quietFrames;
            quietAllocs += made;
        }
        ++frames;
    }
    state.counters["status"] = Config::gameStatus;
    state.counters["objects"] = double(e->objects().size());
    state.counters["allocs_per_quiet_frame"] = quietFrames ? double(quietAllocs) / double(quietFrames) : 0;
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
