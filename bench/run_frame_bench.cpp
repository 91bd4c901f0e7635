// The busiest frame of a run on the software renderer at 1280x720
// (run_frame.h: boss, 20 enemies, 100 shots, explosions, pad and gauges); the
// logic frames between draws are not timed.
//
// Side by side in the same run: our back end as it draws now, our back end
// drawing everything the plain way (every backdrop tile whole, every
// particle on its own, every frame of the pad piece by piece), and the bare
// SDL program (bench/bare/bare_quads.cpp) drawing exactly those plain quads
// with its own textures and nothing of ours around it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <vector>

#include "alloc_counter.h"
#include "bare/bare_quads.h"
#include "platform/sdl/render_probe.h"
#include "run_frame.h"

namespace {

// Our back end: a logic frame (untimed), then the frame drawn (timed).
void BM_RunFrameOurs(benchmark::State& state) {
    bench::RunFrame run;
    sv::sdlprobe::drawPlainly(run.engine->video(), state.range(0) != 0);
    long allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run.step();
        const long before = heapAllocations.load();
        state.ResumeTiming();
        run.engine->render();
        allocs += heapAllocations.load() - before;
    }
    state.counters["allocs_per_frame"] = double(allocs) / double(state.iterations());
    sv::sdlprobe::recordDraws(run.engine->video(), true);
    run.engine->render();
    state.counters["draws"] = sv::sdlprobe::recordedDraws(run.engine->video());
    state.counters["shots"] = run.shots;
    state.counters["enemies"] = run.enemies;
}
BENCHMARK(BM_RunFrameOurs)->Unit(benchmark::kMillisecond)->ArgName("plain")->Arg(0)->Arg(1);

// The three in turns on the same moving frame, with the ratios as counters:
// ours against our plain drawing and against the bare program's quads.
void BM_RunFrameSideBySide(benchmark::State& state) {
    bench::RunFrame run;
    sv::VideoBackend& video = run.engine->video();
    using clock = std::chrono::steady_clock;
    double ours = 0, plain = 0, bare = 0;
    std::vector<sv::sdlprobe::Quad> quads;
    bench::BareQuads bareFrame(video.width(), video.height());
    for (auto _ : state) {
        run.step();
        auto t0 = clock::now();
        run.engine->render();
        auto t1 = clock::now();
        sv::sdlprobe::drawPlainly(video, true);
        sv::sdlprobe::recordDraws(video, true);
        auto t2 = clock::now();
        run.engine->render();
        auto t3 = clock::now();
        sv::sdlprobe::recordDraws(video, false);
        sv::sdlprobe::drawPlainly(video, false);
        sv::sdlprobe::recordedQuads(video, quads);
        bareFrame.load(quads);
        auto t4 = clock::now();
        bareFrame.draw();
        auto t5 = clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t3 - t2).count();
        bare += std::chrono::duration<double>(t5 - t4).count();
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["plain_ms"] = plain / n * 1e3;
    state.counters["bare_ms"] = bare / n * 1e3;
    state.counters["ours_over_bare"] = bare > 0 ? ours / bare : 0;
    state.counters["ours_over_plain"] = plain > 0 ? ours / plain : 0;
    state.counters["bare_quads"] = double(quads.size());
    state.counters["budget_ms"] = 1000.0 / 60.0;
}
BENCHMARK(BM_RunFrameSideBySide)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
