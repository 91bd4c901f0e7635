#pragma once
// The economy's screens as the game builds them ("Market", "FreeCoin",
// "BuyCoin"), each in a fresh headless engine with its own memory store, the
// shipped price list and recorded events. The screens' class-wide hand-over
// values start from their initial values in every test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/config.h"
#include "core/number_format.h"
#include "core/scenes.h"
#include "platform/core/engine.h"
#include "platform/services/ads.h"
#include "scene_probe.h"
#include "screens/buy_coin_event_handler.h"
#include "screens/free_coin_event_handler.h"
#include "screens/hero_select_box.h"
#include "screens/hero_upgrade_box.h"
#include "screens/market_event_handler.h"
#include "screens/message_box.h"
#include "screens/special_offer_box.h"

struct EconomyScreens : ::testing::Test {
    std::unique_ptr<sv::Engine> engine;
    std::vector<std::pair<std::string, int>> storedBefore;  // integers in the store before the scene is built
    std::string dataDir;                                    // empty: memory only

    void SetUp() override { resetHandOver(); }
    void TearDown() override {
        engine.reset();
        resetHandOver();
    }
    static void resetHandOver() {
        Config::isTutorial = false;
        Config::fromSceneToFree = "title";
        Config::watchReadyAt = 0;
        Config::characterFromStageIndex = 100;
        MarketEventHandler::fromScene = "title";
        MarketEventHandler::offerShownThisRun = true;  // the offer stays out of the way unless a test wants it
        BuyCoinEventHandler::fromScene = "Market";
    }

    // A new engine (keeping nothing of the last one but the data folder, if any).
    void makeEngine() {
        engine.reset();
        sv::EngineOptions o;
        o.quietLog = true;
        o.recordEvents = true;
        o.dataDir = dataDir;
        engine = std::make_unique<sv::Engine>(o);
        engine->setRenderEveryFrame(false);
        engine->log().setRecording(true);
        scenes::registerAll(*engine);
        Config::bind(*engine);
        for (const auto& [key, value] : storedBefore) engine->prefs().setInt(key, value);
    }
    // Builds and starts a screen in the current engine (a new one when there is none).
    void open(const std::string& scene) {
        if (!engine) makeEngine();
        ASSERT_TRUE(engine->loadScene(scene));
        engine->applyPendingLoad();
        engine->runFrame();
        engine->events().clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame();
    }
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }
    // Makes the house advertisements load at once and never fail, starts them and
    // asks for one, then lets it load.
    void loadAnAdvertisement() {
        engine->settings().setFloat("ads_load_delay", 0);
        engine->settings().setFloat("ads_failure_rate", 0);
        engine->ads().initialize();
        frames(2);
        engine->ads().request();
        frames(2);
    }

    MarketEventHandler& market() { return *MarketEventHandler::instance.get(); }
    FreeCoinEventHandler& freeCoin() { return *engine->find("FreeCoinEventHandler")->get<FreeCoinEventHandler>(); }
    BuyCoinEventHandler& shop() { return *BuyCoinEventHandler::instance.get(); }
    MessageBox& box() { return *MessageBox::instance.get(); }
    HeroSelectBox& fighterBox(int i) {
        return *engine->findAny("HeroSelectBox[" + std::to_string(i) + "]")->get<HeroSelectBox>();
    }
    HeroUpgradeBox& levelBox(int fighter, int level) {
        auto* o = engine->findAny("HeroUpgradeBox[" + std::to_string(fighter) + "][" + std::to_string(level) + "]");
        return *o->get<HeroUpgradeBox>();
    }

    int stored(const std::string& key, int def = 0) { return engine->prefs().getInt(key, def); }
    // A coin total as the coin labels write it.
    static std::string coinText(int n) { return formatNumber(n, "### ### ###"); }
    static std::string text(const sv::ObjectRef& r) { return r ? r->widget().text : "<none>"; }
    static bool shown(const sv::ObjectRef& r) { return r && r->activeInHierarchy(); }
    static bool usable(const sv::ObjectRef& r) { return r && r->widget().interactable; }
    // The message the box shows, or "" when it is closed.
    std::string message() { return box().isShowing() ? text(box().infoTxt) : std::string(); }
    // Scenes requested since the events were last cleared.
    const std::vector<std::string>& requested() { return engine->events().scenes; }
    bool requestedScene(const std::string& name) {
        for (const auto& s : requested())
            if (s.find(name) != std::string::npos) return true;
        return false;
    }
    bool opened(const std::string& link) {
        for (const auto& l : engine->events().links)
            if (l == link) return true;
        return false;
    }
    // From the opening page to the fighter list; its boxes start in the next frame.
    void toList() {
        market().ClickBack();
        frames(1);
    }
    // Runs the back action as the back key does.
    void backKey() {
        engine->input().keyDown[int(sv::Key::Back)] = true;
        engine->runFrame();
    }
};
