// Particle emitters (burst, rate, lifetime, pool, stop and clear with child
// effects) and animations (the trigger-driven animator, legacy clips).
#include <gtest/gtest.h>

#include "platform/core/engine.h"

using namespace sv;

namespace {

struct FxFixture : ::testing::Test {
    static EngineOptions opts() {
        EngineOptions o;
        o.quietLog = true;
        return o;
    }
    Engine engine{opts()};
    void SetUp() override {
        engine.registerScene({"Fx", -1, [](Engine&) {}});
        engine.loadScene("Fx");
        engine.applyPendingLoad();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame();
    }
};

TEST_F(FxFixture, BurstRateLifetimeAndPool) {
    GameObject& o = engine.create("fx");
    ParticleEffect& fx = o.particles();
    fx.maxParticles = 50;
    fx.burst = 20;
    fx.rate = 30;
    fx.duration = 1;
    fx.lifetime = 0.5f;
    fx.play();
    EXPECT_EQ(fx.aliveCount(), 20);  // the burst is out at once
    frames(15);                      // 0.25 s: 20 + 7 or 8 released by rate
    EXPECT_GE(fx.aliveCount(), 26);
    EXPECT_LE(fx.aliveCount(), 28);
    frames(20);  // past the burst's lifetime: only the rate's last half second is alive
    EXPECT_GE(fx.aliveCount(), 13);
    EXPECT_LE(fx.aliveCount(), 16);
    frames(60);  // emission ended after its duration; the last particles die
    EXPECT_EQ(fx.aliveCount(), 0);
    EXPECT_FALSE(fx.isPlaying());

    // A burst larger than the pool fills the pool and no more.
    fx.burst = 80;
    fx.rate = 0;
    fx.play();
    EXPECT_EQ(fx.aliveCount(), 50);
    EXPECT_EQ(fx.particles.size(), 50u);

    // Game speed 0 freezes particles.
    engine.setTimeScale(0);
    frames(120);
    EXPECT_EQ(fx.aliveCount(), 50);
}

TEST_F(FxFixture, LoopingEffectsBurstEachCycleAndStopOrClearWithTheirChildren) {
    GameObject& parent = engine.create("parent");
    GameObject& child = engine.create("child");
    child.setParent(&parent);
    for (GameObject* g : {&parent, &child}) {
        ParticleEffect& fx = g->particles();
        fx.burst = 10;
        fx.loop = true;
        fx.duration = 0.5f;
        fx.lifetime = 2;
    }
    parent.particles().play();
    EXPECT_TRUE(child.particles().isPlaying());
    EXPECT_EQ(child.particles().aliveCount(), 10);
    frames(31);  // one cycle later the burst goes out again
    EXPECT_EQ(parent.particles().aliveCount(), 20);

    parent.particles().stop();
    EXPECT_FALSE(child.particles().isPlaying());
    frames(31);
    EXPECT_EQ(child.particles().aliveCount(), 20);  // live particles finish their lives
    parent.particles().clear();
    EXPECT_EQ(parent.particles().aliveCount(), 0);
    EXPECT_EQ(child.particles().aliveCount(), 0);
}

TEST_F(FxFixture, ParticlesFollowDirectionSpeedAndGravity) {
    GameObject& o = engine.create("fx");
    o.transform().localPosition = {2, 1, 0};
    ParticleEffect& fx = o.particles();
    fx.burst = 5;
    fx.speed = 3;
    fx.direction = 0;
    fx.spread = 0;
    fx.lifetime = 10;
    fx.play();
    frames(60);
    for (const Particle& p : fx.particles) {
        if (!p.alive) continue;
        EXPECT_NEAR(p.pos.x, 5, 0.01);
        EXPECT_NEAR(p.pos.y, 1, 0.01);
    }
    fx.clear();
    fx.gravity = 2;
    fx.speed = 0;
    fx.play();
    frames(60);
    for (const Particle& p : fx.particles) {
        if (!p.alive) continue;
        EXPECT_NEAR(p.pos.y, 1 - 1.0, 0.05);  // half g t^2
    }
}

TEST_F(FxFixture, AnimatorFollowsTriggersFromItsCurrentState) {
    GameObject& hero = engine.create("hero");
    GameObject& aura = engine.create("aura");
    aura.setParent(&hero);
    aura.setActive(false);
    Animator& an = hero.animator();
    an.states = {{"normal", {{"", 10}, {"aura", -1, false, {}, 0, 0}}},
                 {"level1", {{"", 11}, {"aura", -1, false, {}, 0, 1}}},
                 {"exhausted", {{"", 12, true, {0.5f, 0.5f, 0.5f, 1}, 0.9f}}}};
    an.transitions = {
        {"normal", "hero_0_to_1", "level1"}, {"*", "hero_back", "exhausted"}, {"*", "hero_to_normal", "normal"}};
    an.play("normal");
    EXPECT_EQ(hero.sprite().sprite, 10);

    struct Step {
        const char* trigger;
        bool changed;
        const char* state;
        int sprite;
        bool auraOn;
    };
    const Step steps[] = {
        {"hero_0_to_1", true, "level1", 11, true},
        {"hero_0_to_1", false, "level1", 11, true},  // no transition from level1 on this trigger
        {"nonsense", false, "level1", 11, true},
        {"hero_back", true, "exhausted", 12, true},
        {"hero_0_to_1", false, "exhausted", 12, true},
        {"hero_to_normal", true, "normal", 10, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.trigger);
        EXPECT_EQ(an.setTrigger(s.trigger), s.changed);
        EXPECT_EQ(an.currentName(), s.state);
        EXPECT_EQ(hero.sprite().sprite, s.sprite);
        EXPECT_EQ(aura.activeSelf(), s.auraOn);
    }
    an.setTrigger("hero_back");
    EXPECT_FLOAT_EQ(hero.sprite().color.r, 0.5f);
    EXPECT_FLOAT_EQ(hero.transform().localScale.x, 0.9f);
    EXPECT_FALSE(an.play("nowhere"));
    EXPECT_EQ(an.currentName(), "exhausted");
}

TEST_F(FxFixture, LegacyClipsMoveOnTopOfTheGamesOwnMotion) {
    GameObject& o = engine.create("coin");
    o.transform().localPosition = {1, 0, 0};
    LegacyAnimation& la = o.animation();
    la.clips = {{"bob", 1, true, {{0, {0, 0, 0}}, {0.5f, {0, 1, 0}, {2, 2}}, {1, {0, 0, 0}}}},
                {"fade", 0.5f, false, {{0, {}, {1, 1}, 0, 1}, {0.5f, {}, {1, 1}, 0, 0}}}};
    EXPECT_TRUE(la.play("bob"));
    frames(30);  // half a cycle: at the top, twice the size
    EXPECT_NEAR(o.transform().localPosition.y, 1, 0.02);
    EXPECT_NEAR(o.transform().localScale.x, 2, 0.04);
    // The game moves the coin meanwhile; the clip keeps adding its bob.
    o.transform().localPosition.x += 3;
    frames(30);
    EXPECT_NEAR(o.transform().localPosition.x, 4, 1e-4);
    EXPECT_NEAR(o.transform().localPosition.y, 0, 0.02);
    EXPECT_NEAR(o.transform().localScale.x, 1, 0.04);
    EXPECT_TRUE(la.isPlaying());

    o.sprite().sprite = 3;
    EXPECT_TRUE(la.play("fade"));
    frames(40);  // a clip that does not loop ends on its last key
    EXPECT_FALSE(la.isPlaying());
    EXPECT_FLOAT_EQ(o.sprite().color.a, 0);
    EXPECT_FALSE(la.play("missing"));
}

}  // namespace
