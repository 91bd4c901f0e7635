#pragma once
// A match scene without the enemies, so nothing but the test ends a beam or
// takes a shot out of the world; everything else (gauges, hero, sounds, pad,
// arsenal) is the game's own scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/config.h"
#include "core/scenes.h"
#include "match/game_manager.h"
#include "match/hero.h"
#include "match/power_manager.h"
#include "platform/core/engine.h"
#include "scene_probe.h"
#include "weapons/game_pad_event_handler.h"
#include "weapons/weapon_manager.h"
#include "world/effect_manager.h"

struct ArsenalScene : ::testing::Test {
    std::unique_ptr<sv::Engine> engine;

    void boot(sv::Platform platform = sv::Platform::Desktop, int fighter = 0, int stage = 0, bool tutorial = false) {
        Config::platformRate = 1;
        Config::isTutorial = tutorial;
        sv::EngineOptions o;
        o.quietLog = true;
        o.recordEvents = true;
        o.seed = 7;
        o.platform = platform;
        engine = std::make_unique<sv::Engine>(o);
        engine->prefs().setInt("character_index", fighter);
        engine->prefs().setInt("current_stage", stage);
        engine->registerScene({"Main", 0, [](sv::Engine& e) {
                                   std::vector<scenes::Part> mine;
                                   for (const auto& p : scenes::parts())
                                       if (p.scene == "Main" && p.order != 50) mine.push_back(p);
                                   std::stable_sort(mine.begin(), mine.end(),
                                                    [](const auto& a, const auto& b) { return a.order < b.order; });
                                   scenes::buildParts(e, mine);
                               }});
        ASSERT_TRUE(engine->loadScene("Main"));
        engine->applyPendingLoad();
        engine->runFrame();
        ASSERT_NE(wm(), nullptr);
        ASSERT_NE(pad(), nullptr);
        engine->events().clear();  // the log is kept: start-up lines are checked
    }
    void TearDown() override {
        Config::platformRate = 1;
        Config::isTutorial = false;
    }
    bool logged(const std::string& what) const { return probe::logged(*engine, what); }

    WeaponManager* wm() const { return WeaponManager::instance.get(); }
    GamePadEventHandler* pad() const { return GamePadEventHandler::instance.get(); }
    PowerManager* power() const { return PowerManager::instance.get(); }
    sv::GameObject* heroObj() const { return wm()->hero.get(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame();
    }
    // Frames for s seconds of game time at speed 1.
    static int secs(double s) { return int(s * 60.0 + 0.5); }

    int count(const std::string& name) const { return probe::count(*engine, name); }
    sv::GameObject* first(const std::string& name) const { return probe::first(*engine, name); }
    // How many sounds played whose object name contains `what`, since the last clear.
    int sounds(const std::string& what) const { return probe::sounds(*engine, what); }
    static bool shown(const sv::ObjectRef& r) { return r.get() && r->activeSelf(); }
};
