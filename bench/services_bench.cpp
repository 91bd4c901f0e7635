// The online services in the frame: a frame with a house advertisement up
// (the card's widgets on top, the frame's input hidden from the game and put
// back) beside the same frame with nothing shown, and the heap use of both.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/core/engine.h"
#include "platform/services/ads.h"

namespace {

// A screen of 200 labels and buttons, a finger held down, and the SDK initialised.
std::unique_ptr<sv::Engine> makeScreen(bool withCard) {
    sv::EngineOptions o;
    o.quietLog = true;
    auto e = std::make_unique<sv::Engine>(o);
    e->settings().setFloat("ads_load_delay", 0);
    e->settings().setFloat("ads_failure_rate", 0);
    e->registerScene({"Bench", 0, [](sv::Engine& en) {
                          for (int i = 0; i < 200; ++i) {
                              sv::Widget& w = en.create("W").widget();
                              w.kind = i % 4 == 0 ? sv::WidgetKind::Button : sv::WidgetKind::Label;
                              w.x = float(i % 20) * 60 - 600;
                              w.y = float(i / 20) * 60 + 60;
                              w.text = "label";
                          }
                      }});
    e->loadScene("Bench");
    e->applyPendingLoad();
    e->ads().initialize();
    for (int i = 0; i < 3; ++i) e->runFrame();
    e->ads().request();
    for (int i = 0; i < 3; ++i) e->runFrame();
    if (withCard) e->ads().show();
    e->input().touches.push_back({1, {640, 360}, sv::Touch::Phase::Began});
    for (int i = 0; i < 120; ++i) e->runFrame();  // warm the buffers
    return e;
}

void frames(benchmark::State& state, bool withCard) {
    auto e = makeScreen(withCard);
    if (withCard && !e->ads().covering()) state.SkipWithError("the card is not up");
    long n = 0;
    long before = heapAllocations.load();
    for (auto _ : state) {
        e->runFrame();
        ++n;
    }
    state.counters["allocs_per_frame"] = double(heapAllocations.load() - before) / double(n ? n : 1);
}

void BM_FrameBare(benchmark::State& state) { frames(state, false); }
void BM_FrameUnderHouseAd(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_FrameBare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameUnderHouseAd)->Unit(benchmark::kMicrosecond);

}  // namespace
