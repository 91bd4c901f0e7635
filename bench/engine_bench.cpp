// Engine frame costs: a steady frame must not touch the heap, and the contact
// broad phase must keep 2,000 moving trigger areas well under a millisecond.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/core/engine.h"

namespace {

// Wanders inside a box, bouncing off its walls; schedules a repeating call.
class Wanderer : public sv::BehaviourOf<Wanderer> {
public:
    // Units per second, since update() scales it by deltaTime(); makeWorld() replaces both
    // defaults with random values.
    float vx = 1, vy = 0.5f;
    int pings = 0;
    // The name has to match the op registered in describe(), not just the C++ method.
    void start() override { invokeRepeating("ping", 0.1f, 0.2f); }
    void update() override {
        auto p = gameObject().position();
        p.x += vx * engine().deltaTime();
        p.y += vy * engine().deltaTime();
        // Only the velocity turns; the position is stored as it is, so an area can lie slightly
        // past the wall before heading back.
        if (p.x < -40 || p.x > 40) vx = -vx;
        if (p.y < -5 || p.y > 5) vy = -vy;
        gameObject().setPosition(p);
    }
    void onTriggerEnter(sv::GameObject&) override { ++pings; }
    void ping() { ++pings; }
    static const sv::ClassInfo& describe() {
        static const sv::ClassInfo info = sv::ClassInfo("Wanderer", &sv::Behaviour::describe())
                                              .field("vx", &Wanderer::vx)
                                              .field("pings", &Wanderer::pings)
                                              .op("ping", &Wanderer::ping);
        return info;
    }
};
SV_BEHAVIOUR(Wanderer)

std::unique_ptr<sv::Engine> makeWorld(int count) {
    sv::EngineOptions o;
    o.quietLog = true;
    auto e = std::make_unique<sv::Engine>(o);
    // count is captured by copy, so the stored builder does not depend on this function's
    // argument.
    e->registerScene({"Bench", 0, [count](sv::Engine& en) {
                          // The fixed seed gives the same world on every run; adding or reordering
                          // draws changes the layout and so the figures.
                          sv::Random r(3);
                          for (int i = 0; i < count; ++i) {
                              sv::GameObject& g = en.create("W");
                              auto* w = g.add<Wanderer>();
                              w->vx = r.range(-3.0f, 3.0f);
                              w->vy = r.range(-1.0f, 1.0f);
                              g.setPosition({r.range(-40.0f, 40.0f), r.range(-5.0f, 5.0f), 0});
                              // With 2,000 objects these areas add up to 2,000 * 0.09 = 180 square
                              // units in an 80 by 10 box, so overlaps are common.
                              g.trigger().size = {0.3f, 0.3f};
                          }
                      }});
    e->loadScene("Bench");
    e->applyPendingLoad();
    for (int i = 0; i < 120; ++i) e->runFrame();  // warm the buffers
    return e;
}

void BM_SteadyFrameHeapAllocations(benchmark::State& state) {
    auto e = makeWorld(int(state.range(0)));
    long frames = 0;
    // Read after makeWorld(), so building and warming the world are not counted.
    long before = heapAllocations.load();
    for (auto _ : state) {
        e->runFrame();
        ++frames;
    }
    // Division in double keeps rare allocations visible: 1 in 1,000 frames gives 0.001.
    state.counters["allocs_per_frame"] = double(heapAllocations.load() - before) / double(frames ? frames : 1);
}
BENCHMARK(BM_SteadyFrameHeapAllocations)->Arg(200);

// Times the whole frame, updates included; testing every pair would take 1,999,000 checks.
void BM_FrameWith2000TriggerAreas(benchmark::State& state) {
    auto e = makeWorld(2000);
    for (auto _ : state) e->runFrame();
}
BENCHMARK(BM_FrameWith2000TriggerAreas)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
