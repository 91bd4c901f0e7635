// A whole run's frame: the Main scene with the hero steering, enemies on the
// lanes, a boss, coins, beans, the backdrop and the pad. Reports the frame
// cost and the heap allocations of frames in which nothing new is cloned.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "core/config.h"
#include "match_run.h"

namespace {

void BM_MatchFrame(benchmark::State& state) {
    auto e = benchrun::startMatchRun();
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
