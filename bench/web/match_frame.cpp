// The browser's side of BM_MatchFrame (bench/match_bench.cpp): the same run,
// its logic frames timed inside the page, so the benchmark page can set the
// browser's frame cost beside the native one.
#include <emscripten.h>

#include <algorithm>

#include "../match_run.h"

// Runs `frames` logic frames of the run and returns microseconds per frame.
extern "C" EMSCRIPTEN_KEEPALIVE double sv_bench_match_frame(int frames) {
    auto e = benchrun::startMatchRun();
    const double start = emscripten_get_now();
    for (int i = 0; i < frames; ++i) e->runFrame();
    return (emscripten_get_now() - start) * 1000.0 / std::max(1, frames);
}
