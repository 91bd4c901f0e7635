#pragma once
// A headless engine with every scene of the game registered and memory
// preferences, for the menu screens: a test stores what it needs, opens a
// screen by name and presses its widgets as a player would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/config.h"
#include "core/scenes.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "scene_probe.h"
#include "screens/hand_over.h"

struct ScreenScene : ::testing::Test {
    std::unique_ptr<sv::Engine> engine;

    void SetUp() override {
        sv::EngineOptions o;
        o.quietLog = true;
        o.recordEvents = true;
        engine = std::make_unique<sv::Engine>(o);
        engine->setRenderEveryFrame(false);
        scenes::registerAll(*engine);
        Config::bind(*engine);
        Config::isTutorial = false;
        Config::characterFromStageIndex = 100;
        Config::fromSceneToFree = "title";
        MarketEventHandler::fromScene = "title";
    }
    void TearDown() override { engine.reset(); }

    sv::PrefsStore& prefs() { return engine->prefs(); }
    // Opens a scene directly and runs its first frame; the events start empty.
    void open(const std::string& scene) {
        ASSERT_TRUE(engine->loadScene(scene));
        engine->applyPendingLoad();
        engine->runFrame();
        clearEvents();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame();
    }
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }
    void clearEvents() {
        engine->events().sounds.clear();
        engine->events().scenes.clear();
    }
    sv::GameObject& obj(const std::string& name) {
        sv::GameObject* o = engine->findAny(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Presses a widget by name as a pointer would; false when it was hidden or covered.
    bool click(const std::string& name) { return engine->ui().click(obj(name)); }
    void backKey() {
        engine->input().keyDown[int(sv::Key::Back)] = true;
        engine->runFrame();
        engine->input().keyDown[int(sv::Key::Back)] = false;
    }
    int sounds(const std::string& what) { return probe::sounds(*engine, what); }
    bool loaded(const std::string& scene) {
        for (const auto& s : engine->events().scenes)
            if (s == scene) return true;
        return false;
    }
    bool shown(const std::string& name) { return obj(name).activeInHierarchy(); }
    const std::string& text(const std::string& name) { return obj(name).widget().text; }
};
