#pragma once
// The busiest frame of a run at 1280x720 (or any size): the real "Main"
// scene with its backdrop, clouds, the fighter, a boss, 20 enemies, 100 shots
// (half the fighter's ki blasts with their trails, half the enemies' shots),
// explosions, the pad and the gauges, on the SDL back end (headless: the
// software renderer). The boss, the enemies and the shots are held where they
// were put (their behaviours and trigger areas are switched off, so nothing
// is hit and nothing leaves), while the backdrop scrolls, the clouds drift,
// the explosions restart and the gauges move as in a real run. Shared by the
// render benchmark and the test that the frame looks the same drawn either way.
#include <memory>
#include <vector>

#include "core/scenes.h"
#include "enemies/enemy_weapon_manager.h"
#include "platform/core/engine.h"
#include "platform/sdl/render_probe.h"
#include "weapons/weapon_manager.h"
#include "world/effect_manager.h"

namespace bench {

constexpr int kEnemies = 20;
constexpr int kShots = 100;

// Holds an object where it is: no behaviour runs and nothing touches it.
inline void hold(sv::GameObject& o) {
    for (const auto& b : o.behaviours()) b->enabled = false;
    if (sv::TriggerArea* t = o.triggerIf()) t->enabled = false;
}

// A busy run: the scene, its objects and the ones the frame adds.
struct RunFrame {
    std::unique_ptr<sv::Engine> engine;
    std::vector<sv::ObjectRef> held;  // boss, enemies and shots, all in view
    int shots = 0, enemies = 0;
    int frame = 0;

    explicit RunFrame(int width = 1280, int height = 720) {
        sv::EngineOptions o;
        o.quietLog = true;
        engine = std::make_unique<sv::Engine>(o);
        sv::Engine& e = *engine;
        e.setVideo(sv::makeSdlVideo(true, width, height));
        e.camera().pixelWidth = e.video().width();
        e.camera().pixelHeight = e.video().height();
        scenes::registerAll(e);
        e.setRenderEveryFrame(false);
        e.loadScene("Main");
        e.applyPendingLoad();
        for (int i = 0; i < 30; ++i) e.runFrame();  // the fighter glides in
        populate();
        // Trails and explosions fill up; the frames are drawn, so every picture,
        // text and particle look has been made once before anyone measures.
        for (int i = 0; i < 60; ++i) {
            step();
            engine->render();
        }
        sv::sdlprobe::finishPreparing(engine->video(), *engine);  // nothing still made on the side
        for (int i = 0; i < 40; ++i) {
            step();
            engine->render();
        }
    }

    // The boss, the enemies and the shots, spread over the view.
    void populate() {
        sv::Engine& e = *engine;
        sv::Random r(7);
        auto* ewm = EnemyWeaponManager::instance.get();
        if (ewm && !ewm->currentBoss.get()) ewm->activateBossByIndex(9);
        if (ewm && ewm->currentBoss.get()) place(*ewm->currentBoss.get(), {6.0f, 0.5f, 0.5f});
        // The scene's own enemies, then clones of the flyers up to twenty.
        std::vector<sv::GameObject*> foes;
        for (const auto& up : e.objects())
            if (up->name().rfind("EnemyFly", 0) == 0 || up->name().rfind("EnemyFire", 0) == 0)
                if (!up->isTemplate()) foes.push_back(up.get());
        for (size_t i = 0; foes.size() < size_t(kEnemies); ++i) foes.push_back(e.instantiate(*foes[i % 7], {}));
        for (int i = 0; i < kEnemies; ++i)
            place(*foes[size_t(i)], {-2.0f + 2.2f * float(i % 5), -4.0f + 2.0f * float(i / 5), 1});
        enemies = kEnemies;
        // Half the fighter's ki blasts (each with its trail), half the enemies' shots.
        const sv::GameObject* ki = WeaponManager::instance ? WeaponManager::instance->weaponKiBlast.get() : nullptr;
        const sv::GameObject* foeShots[4] = {ewm->weapon1.get(), ewm->weapon2.get(), ewm->weapon3.get(),
                                             ewm->weapon4.get()};
        for (int i = 0; i < kShots; ++i) {
            const sv::GameObject* t = i % 2 == 0 ? ki : foeShots[(i / 2) % 4];
            if (!t) continue;
            sv::Vec3 at{r.range(-7.5f, 9.0f), r.range(-5.0f, 4.0f), 0};
            if (sv::GameObject* s = e.instantiate(*t, at)) {
                place(*s, at);
                ++shots;
            }
        }
    }

    void place(sv::GameObject& o, const sv::Vec3& at) {
        o.setPosition(at);
        hold(o);
        held.emplace_back(&o);
    }

    // One logic frame: explosions restart in turn, the rest of the run goes on.
    void step() {
        if (frame % 12 == 0)
            if (auto* fx = EffectManager::instance.get())
                fx->showBomp({-4.0f + 3.0f * float((frame / 12) % 5), 2.5f - 1.5f * float((frame / 12) % 3), 0});
        ++frame;
        engine->runFrame();
    }
};

}  // namespace bench
