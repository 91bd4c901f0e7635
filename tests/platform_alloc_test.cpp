// A steady frame of moving, colliding objects with repeating calls makes no
// heap allocation: the engine reuses its buffers.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "../bench/alloc_counter.h"

namespace {
// Puts the engine's per-frame work under load: it moves its object, bounces it between x -5 and 5,
// takes trigger contacts and keeps a call repeating every 0.1 s. An allocation made by any of
// these in a settled frame would show in the test's count.
class Bouncer : public sv::BehaviourOf<Bouncer> {
public:
    float vx = 2;
    int calls = 0;
    void start() override { invokeRepeating("beat", 0.05f, 0.1f); }
    void update() override {
        auto p = gameObject().position();
        p.x += vx * engine().deltaTime();
        if (p.x < -5 || p.x > 5) vx = -vx;
        gameObject().setPosition(p);
    }
    void onTriggerEnter(sv::GameObject&) override { ++calls; }
    void beat() { ++calls; }
    static const sv::ClassInfo& describe() {
        static const sv::ClassInfo info =
            sv::ClassInfo("Bouncer", &sv::Behaviour::describe()).field("vx", &Bouncer::vx).op("beat", &Bouncer::beat);
        return info;
    }
};
SV_BEHAVIOUR(Bouncer)
}  // namespace

TEST(SteadyFrame, AllocatesNothingOnTheHeap) {
    sv::EngineOptions o;
    o.quietLog = true;
    sv::Engine e(o);
    e.registerScene({"S", 0, [](sv::Engine& en) {
                         for (int i = 0; i < 100; ++i) {
                             sv::GameObject& g = en.create("B");
                             // Speeds run from -3 to 3, and every seventh object stands still, so
                             // overlaps keep beginning and ending.
                             g.add<Bouncer>()->vx = float(i % 7) - 3.0f;
                             // Ten columns by ten rows: i = 37 lands at x 2, y -0.8. Rows are 0.4
                             // apart but boxes 0.5 high, so neighbouring rows can touch.
                             g.setPosition({float(i % 10) - 5.0f, float(i / 10) * 0.4f - 2, 0});
                             g.trigger().size = {0.5f, 0.5f};
                         }
                     }});
    e.loadScene("S");
    e.applyPendingLoad();
    // These frames are not counted; they let buffers grow to their working size.
    for (int i = 0; i < 240; ++i) e.runFrame();
    long before = heapAllocations.load();
    for (int i = 0; i < 600; ++i) e.runFrame();
    EXPECT_EQ(heapAllocations.load() - before, 0);
}
