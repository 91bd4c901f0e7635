#pragma once
// A headless engine with memory preferences that builds the match core's part
// of the "Main" scene (plus any extra parts a test names) and runs frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/scenes.h"
#include "match/game_manager.h"
#include "match/hero.h"
#include "match/power_manager.h"
#include "platform/core/engine.h"

class MatchFixture : public ::testing::Test {
protected:
    std::unique_ptr<sv::Engine> engine;

    void SetUp() override { resetConfig(); }
    void TearDown() override {
        engine.reset();
        resetConfig();
    }

    // Config lives for the whole process: every test starts from its initial values.
    static void resetConfig() { Config::resetRunState(); }

    sv::Engine& make(sv::EngineOptions opts = {}) {
        opts.quietLog = true;
        engine = std::make_unique<sv::Engine>(opts);
        Config::bind(*engine);
        return *engine;
    }

    // The registered parts of these names, in this order.
    static std::vector<scenes::Part> partsNamed(const std::vector<std::string>& names) {
        std::vector<scenes::Part> out;
        for (const auto& name : names)
            for (const auto& p : scenes::parts())
                if (name == p.name) out.push_back(p);
        return out;
    }

    // Loads a scene of the match core's objects (and the named extra parts,
    // and whatever `extra` builds), which wakes and starts them.
    void load(const std::vector<std::string>& parts = {}, std::function<void(sv::Engine&)> extra = {}) {
        if (!engine) make();
        engine->registerScene({"MatchTest", -1, [parts, extra](sv::Engine& e) {
                                   std::vector<std::string> names = {"buildMatchCore"};
                                   names.insert(names.end(), parts.begin(), parts.end());
                                   scenes::buildParts(e, partsNamed(names));
                                   if (extra) extra(e);
                               }});
        engine->loadScene("MatchTest");
        engine->applyPendingLoad();
    }

    // Ends the run's opening immunity at once, for tests of what hits do.
    void endGrace() { pm().stopUnlimitedLife(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame();
    }
    // Whole frames covering `s` seconds of game time at speed 1.
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }

    GameManager& gm() { return *GameManager::instance.get(); }
    PowerManager& pm() { return *PowerManager::instance.get(); }
    Hero& hero() { return *Hero::instance.get(); }
    sv::GameObject& heroObj() { return *gm().hero.get(); }
    sv::Widget& widgetOf(const sv::ObjectRef& r) { return r.get()->widget(); }
};
