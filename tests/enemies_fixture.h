#pragma once
// The whole match scene, as the game builds it, for the enemy, score and
// pickup tests. `calm()` takes the recycled flying and shooting enemies and
// the field coins out of play, so only what a test does reaches the hero and
// the coin counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/config.h"
#include "core/scenes.h"
#include "enemies/enemy_boss.h"
#include "enemies/enemy_fire.h"
#include "enemies/enemy_fly.h"
#include "enemies/enemy_weapon.h"
#include "enemies/enemy_weapon_manager.h"
#include "match/game_manager.h"
#include "match/hero.h"
#include "match/power_manager.h"
#include "match/score_manager.h"
#include "platform/core/engine.h"
#include "scene_probe.h"
#include "services/game_play_service.h"
#include "weapons/weapon_manager.h"
#include "world/coin.h"
#include "world/magic_bean.h"

struct StageScene : ::testing::Test {
    std::unique_ptr<sv::Engine> engine;
    // Stored integers a test wants in place before the scene is built.
    std::vector<std::pair<std::string, int>> storedBefore;
    // Where the progress file is kept; empty: in memory only.
    std::string dataDir;

    void boot(int stage = 0, bool tutorial = false) {
        Config::platformRate = 1;
        Config::isTutorial = tutorial;
        Config::isDoubleCoin = false;
        MagicBean::forceBeanMode = 0;
        sv::EngineOptions o;
        o.quietLog = true;
        o.recordEvents = true;
        o.seed = 7;
        o.dataDir = dataDir;
        engine = std::make_unique<sv::Engine>(o);
        engine->setRenderEveryFrame(false);
        engine->prefs().setInt("current_stage", stage);
        for (const auto& [key, value] : storedBefore) engine->prefs().setInt(key, value);
        engine->registerScene({"Main", 0, [](sv::Engine& e) {
                                   std::vector<scenes::Part> parts;
                                   for (const auto& p : scenes::parts())
                                       if (p.scene == "Main") parts.push_back(p);
                                   std::stable_sort(parts.begin(), parts.end(),
                                                    [](const auto& a, const auto& b) { return a.order < b.order; });
                                   scenes::buildParts(e, parts);
                               }});
        ASSERT_TRUE(engine->loadScene("Main"));
        engine->applyPendingLoad();
        engine->runFrame();
        ASSERT_NE(mgr(), nullptr);
        ASSERT_NE(score(), nullptr);
        engine->events().clear();
    }
    void TearDown() override {
        Config::isTutorial = false;
        Config::isMagnet = false;
        Config::isDoubleCoin = false;
        if (engine) MyGamePlayService::unbind(*engine);
    }

    EnemyWeaponManager* mgr() const { return EnemyWeaponManager::instance.get(); }
    ScoreManager* score() const { return ScoreManager::instance.get(); }
    PowerManager* power() const { return PowerManager::instance.get(); }
    WeaponManager* wm() const { return WeaponManager::instance.get(); }
    GameManager* gm() const { return GameManager::instance.get(); }
    EnemyBoss* boss() const {
        sv::GameObject* o = mgr()->currentBoss.get();
        return o && !o->destroyed() ? o->get<EnemyBoss>() : nullptr;
    }

    // No flying or shooting enemies, no field coins, a hero that cannot die (or one that can, at once).
    void calm(bool heroCanDie = false) {
        for (const auto& o : engine->objects()) {
            if (o->isTemplate()) continue;
            if (o->get<EnemyFly>() || o->get<EnemyFire>() || o->get<Coin>() || o->get<MagicBean>()) {
                for (const auto& b : o->behaviours()) b->cancelInvoke();
                o->setActive(false);
            }
        }
        if (!power()) return;
        if (heroCanDie)
            power()->stopUnlimitedLife();  // past the run's opening immunity
        else
            power()->isUnlimitedLife = true;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame();
    }
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }

    // A player's shot with this tag at a point on the screen.
    sv::GameObject& shot(const std::string& tag, sv::Vec3 at = {0, 0, 0}) {
        sv::GameObject& s = engine->create("test shot " + tag);
        s.setTag(tag);
        s.setPosition(at);
        return s;
    }
    // Kills the current boss with one overwhelming ki blast.
    void killBoss() {
        ASSERT_NE(boss(), nullptr);
        wm()->weaponKiBlastPower = 1000000;
        boss()->onTriggerEnter(shot("weapon_kiblast"));
    }

    int count(const std::string& name) const { return probe::count(*engine, name); }
    sv::GameObject* first(const std::string& name) const { return probe::first(*engine, name); }
    std::string text(const sv::ObjectRef& label) const { return label ? label->widget().text : "<none>"; }
    int sounds(const std::string& what) const { return probe::sounds(*engine, what); }
    int stored(const std::string& key) const { return engine->prefs().getInt(key, 0); }
};
