// A steady frame of moving, colliding objects with repeating calls makes no
// heap allocation: the engine reuses its buffers.
#include <gtest/gtest.h>

#include "../bench/alloc_counter.h"
#include "core/scenes.h"
#include "platform/core/engine.h"
#include "platform/store/tuning.h"

namespace {
// Gives the first test its load: a hundred of these move, bounce at x -5 and 5, touch each other
// and keep a repeating call going. The second test uses the game's own scenes instead. Both run
// uncounted frames first, then compare the heap counter before and after.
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
                             g.add<Bouncer>()->vx = float(i % 7) - 3.0f;
                             // Boxes are 0.5 high and rows 0.4 apart, so objects in neighbouring
                             // rows meet as they pass.
                             g.setPosition({float(i % 10) - 5.0f, float(i / 10) * 0.4f - 2, 0});
                             g.trigger().size = {0.5f, 0.5f};
                         }
                     }});
    e.loadScene("S");
    e.applyPendingLoad();
    for (int i = 0; i < 240; ++i) e.runFrame();
    long before = heapAllocations.load();
    for (int i = 0; i < 600; ++i) e.runFrame();
    EXPECT_EQ(heapAllocations.load() - before, 0);
}

// A whole run (hero, enemies, a boss, pickups, backdrop, pad): the only frames
// that may allocate are those that clone something new (a shot, a coin).
TEST(SteadyFrame, ARunAllocatesOnlyWhenItClones) {
    sv::EngineOptions o;
    o.quietLog = true;
    o.seed = 5;
    o.platform = sv::Platform::Android;
    sv::Engine e(o);
    scenes::registerAll(e);
    std::string error;
    // A rejected override stops the test here and prints the reason.
    ASSERT_TRUE(e.tuning().addOverride("PowerManager.baseLife", "100000000", error)) << error;
    e.loadScene("Main");
    e.applyPendingLoad();
    e.input().touches.push_back({0, {400, 360}, sv::Touch::Phase::Began});
    // Buffers reach their working size in these frames, which are not counted.
    for (int i = 0; i < 600; ++i) e.runFrame();
    long quietAllocations = 0;
    int quietFrames = 0;
    for (int i = 0; i < 1800; ++i) {
        // The newest object marks whether a frame added one. The pointer is only compared
        // afterwards, never followed, because the object may be gone by then.
        const sv::GameObject* last = e.objects().back().get();
        long before = heapAllocations.load();
        e.runFrame();
        // The list's end changed, so this frame's allocations are left out of the sum.
        if (e.objects().back().get() != last) continue;
        ++quietFrames;
        quietAllocations += heapAllocations.load() - before;
    }
    // Without this floor the zero below would also pass if every frame had been skipped.
    EXPECT_GT(quietFrames, 1000);
    EXPECT_EQ(quietAllocations, 0);
}
