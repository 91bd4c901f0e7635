// The tutorial: the whole "Tutorial" scene as the game builds it, walked step
// by step through the real reports of the hero, the pad and the beans; the
// hand-over to the real run; every way out of the scene; and the pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../bench/alloc_counter.h"
#include "core/config.h"
#include "core/scenes.h"
#include "enemies/enemy_fire.h"
#include "enemies/enemy_fly.h"
#include "enemies/enemy_weapon_manager.h"
#include "match/game_manager.h"
#include "match/hero.h"
#include "match/power_manager.h"
#include "match/score_manager.h"
#include "platform/core/backend.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "scene_probe.h"
#include "services/game_play_service.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_text_effect.h"
#include "weapons/game_pad_event_handler.h"
#include "world/coin.h"
#include "world/magic_bean.h"

namespace {

struct TutorialRun : ::testing::Test {
    std::unique_ptr<sv::Engine> engine;
    bool recordEvents = true;  // sounds, scenes and log lines kept for the checks

    // Loads "Tutorial" as the game does; the menu screens are stand-ins, so
    // an exit can land somewhere.
    void boot(sv::Platform platform = sv::Platform::Desktop, int storedFighter = 3, int windowW = 0, int windowH = 0) {
        Config::isTutorial = false;
        Config::platformRate = 1;
        MagicBean::forceBeanMode = 7;  // left over from an earlier tutorial
        sv::EngineOptions o;
        o.quietLog = true;
        o.recordEvents = recordEvents;
        o.seed = 7;
        o.platform = platform;
        engine = std::make_unique<sv::Engine>(o);
        engine->setRenderEveryFrame(false);
        engine->prefs().setInt("character_index", storedFighter);
        if (windowW > 0) {  // a real picture of this size (the corners are measured at load)
            engine->setVideo(sv::makeSdlVideo(true, windowW, windowH));
            engine->camera().pixelWidth = engine->video().width();
            engine->camera().pixelHeight = engine->video().height();
        }
        scenes::registerAll(*engine);
        for (const char* name : {"Title", "Stage", "Market", "Help"})
            engine->registerScene({name, -1, [](sv::Engine&) {}});
        ASSERT_TRUE(engine->loadScene("Tutorial"));
        engine->applyPendingLoad();
        engine->runFrame();
        ASSERT_NE(tm(), nullptr);
        engine->events().clear();
    }
    void TearDown() override {
        if (engine) MyGamePlayService::unbind(*engine);
        engine.reset();
        Config::isTutorial = false;
        MagicBean::forceBeanMode = 0;
    }

    // No flying or shooting enemies and no field coins: only the test touches the hero.
    void calm() {
        for (const auto& o : engine->objects()) {
            if (o->isTemplate() || !(o->get<EnemyFly>() || o->get<EnemyFire>() || o->get<Coin>())) continue;
            for (const auto& b : o->behaviours()) b->cancelInvoke();
            o->setActive(false);
        }
        power()->isUnlimitedLife = true;
    }

    TutorialManager* tm() const { return TutorialManager::instance.get(); }
    GameManager* gm() const { return GameManager::instance.get(); }
    PowerManager* power() const { return PowerManager::instance.get(); }
    GamePadEventHandler* pad() const { return GamePadEventHandler::instance.get(); }
    Hero* hero() const { return Hero::instance.get(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame();
    }
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }
    // Frames until a requested scene load is done.
    void untilLoaded() {
        for (int i = 0; i < 600 && engine->isLoading(); ++i) engine->runFrame();
    }

    // The five lesson buttons in the order the script reveals them.
    std::vector<sv::GameObject*> buttons() const {
        return {tm()->kiBlastButton.get(), tm()->multiKiButton.get(), tm()->kamehaButton.get(),
                tm()->transformButton.get(), tm()->dragonRecallButton.get()};
    }
    static bool pulsing(sv::GameObject* b) { return b->get<TutorialTextEffect>()->doingEffect(); }
    std::string text(const sv::ObjectRef& label) const { return label->widget().text; }
    bool shown(const sv::ObjectRef& r) const { return r.get() && r->activeInHierarchy(); }
    int sounds(const std::string& what) const { return probe::sounds(*engine, what); }

    // A finger on the flight area for a frame on a phone; a press and release of
    // the left mouse button on the desktop.
    void pressMouse() {
        sv::Input& in = engine->input();
        sv::Vec3 at = engine->camera().worldToScreen({-4, 0, 0});
        if (engine->platform() != sv::Platform::Desktop) {
            sv::Touch t;
            t.position = {at.x, at.y};
            in.touches.push_back(t);
            frames(1);
            in.touches.clear();
            return;
        }
        in.mousePosition = {at.x, at.y};
        in.mouseDown[0] = in.mouseHeld[0] = true;
        frames(1);
        in.mouseDown[0] = in.mouseHeld[0] = false;
        in.mouseUp[0] = true;
        frames(1);
        in.mouseUp[0] = false;
    }
    // The hero flies into the tutorial bean in this mode.
    void pickBean(int mode) {
        sv::GameObject* bean = gm()->_tutBean.get();
        ASSERT_NE(bean, nullptr);
        bean->get<MagicBean>()->beanMode = mode;
        hero()->onTriggerEnter(*bean);
    }
    // The player's action of step n, by the way the game reaches it: the mouse,
    // the pad's operations (whatever input runs them), the panel's OK, the beans.
    void act(int n) {
        power()->currentPower = power()->maxPower;
        switch (n) {
            case 0:
                pressMouse();
                break;
            case 1:
                pad()->ClickKiBlast();
                break;
            case 2:
                pad()->ClickContinuousKamehameha();
                break;
            case 3:
                pad()->ClickKamehameha();
                break;
            case 4:
                pad()->ClickTransform();
                break;
            case 5:
                pad()->ClickDragonGhostRecall();
                break;
            case 6:
                tm()->ClickOK();
                break;
            case 7:
                pickBean(0);
                break;
            case 8:
                pickBean(7);
                break;
        }
    }
};

TEST_F(TutorialRun, OpensInTutorialModeWithFighterZeroAndOnlyTheFirstInstruction) {
    const std::pair<sv::Platform, const char*> platforms[] = {
        {sv::Platform::Desktop, "Click"}, {sv::Platform::Android, "Tap"}, {sv::Platform::IPhone, "Tap"}};
    for (const auto& [platform, verb] : platforms) {
        boot(platform);
        EXPECT_TRUE(Config::isTutorial);
        EXPECT_EQ(gm()->heroIndex, 0);  // fighter 3 is stored
        EXPECT_EQ(EnemyWeaponManager::instance->currentBossIndex, 0);
        EXPECT_EQ(MagicBean::forceBeanMode, 0);
        EXPECT_EQ(gm()->_tutBean->get<MagicBean>()->beanMode, 0);
        EXPECT_EQ(tm()->stepIndex(), 0);
        EXPECT_TRUE(shown(tm()->infoText));
        EXPECT_EQ(text(tm()->infoText), tm()->instructionStrings[0]);
        EXPECT_FALSE(shown(tm()->coolText));
        EXPECT_FALSE(shown(tm()->powerSavedPanel));
        EXPECT_FALSE(shown(tm()->fightPanel));
        for (sv::GameObject* b : buttons()) EXPECT_FALSE(b->activeInHierarchy()) << b->name();
        // The other fighters' buttons stay out of the lesson.
        for (const auto* group : {&pad()->heroSkillButtons_1, &pad()->heroSkillButtons_3, &pad()->heroSkillButtons_5})
            for (const auto& r : *group) EXPECT_FALSE(r->activeInHierarchy()) << r->name();
        // Ten instructions in the platform's words, and enough praise to go round.
        ASSERT_EQ(tm()->instructionStrings.size(), 10u);
        EXPECT_EQ(tm()->instructionStrings[1].rfind(verb, 0), 0u) << tm()->instructionStrings[1];
        EXPECT_GE(tm()->coolTextStrings.size(), 5u);
    }
    // A second script object gives way to the first and leaves tutorial mode on.
    TutorialManager* first = tm();
    engine->instantiate(first->gameObject());
    frames(2);
    EXPECT_EQ(tm(), first);
    EXPECT_TRUE(Config::isTutorial);
}

TEST_F(TutorialRun, EachStepAdvancesOnlyOnItsOwnReport) {
    boot();
    calm();
    for (int n = 0; n <= 8; ++n) {
        SCOPED_TRACE("step " + std::to_string(n));
        // Repeating the last action or doing the next one early changes nothing
        // (the first bean, in mode 0, is about from the start).
        for (int other : {n - 1, n + 1, 7})
            if (other >= 0 && other <= 8 && other != n) act(other);
        EXPECT_EQ(tm()->stepIndex(), n);
        seconds(2.5);  // any beam of an early press is over
        engine->events().clear();

        act(n);
        ASSERT_EQ(tm()->stepIndex(), n + 1);
        EXPECT_TRUE(shown(tm()->coolText));
        EXPECT_EQ(text(tm()->coolText), tm()->coolTextStrings[size_t(n) % tm()->coolTextStrings.size()]);
        EXPECT_FALSE(shown(tm()->infoText));
        EXPECT_GE(sounds("powerRefill"), 1);
        EXPECT_FLOAT_EQ(engine->timeScale(), 1);  // step 6's pause lasts only through the report
        const int entered = n + 1;
        if (entered <= 5) {  // the next button appears and pulses
            sv::GameObject* b = buttons()[size_t(entered - 1)];
            EXPECT_TRUE(b->activeInHierarchy());
            EXPECT_TRUE(pulsing(b));
        }
        if (entered >= 2 && entered <= 6) {  // the button just used is retired, still in sight
            sv::GameObject* b = buttons()[size_t(entered - 2)];
            EXPECT_TRUE(b->activeInHierarchy());
            EXPECT_FALSE(b->widget().interactable);
            EXPECT_FALSE(b->widget().triggerEnabled);
            EXPECT_FALSE(pulsing(b));
            EXPECT_FLOAT_EQ(b->transform().localScale.x, 1);
        }
        if (entered == 6) {
            EXPECT_TRUE(shown(tm()->powerSavedPanel));
        }
        if (entered == 7) {
            EXPECT_FALSE(shown(tm()->powerSavedPanel));
            for (sv::GameObject* b : buttons()) {  // all usable again, none pulsing
                EXPECT_TRUE(b->widget().interactable) << b->name();
                EXPECT_TRUE(b->widget().triggerEnabled) << b->name();
                EXPECT_FALSE(pulsing(b)) << b->name();
                EXPECT_FLOAT_EQ(b->transform().localScale.x, 1) << b->name();
            }
        }
        if (entered == 7 || entered == 8) {  // the bean shows at once at x 10 in the lesson's mode
            sv::GameObject* bean = gm()->_tutBean.get();
            ASSERT_NE(bean, nullptr);
            if (entered == 8) {
                EXPECT_EQ(bean->get<MagicBean>()->beanMode, 7);
            }
        }
        if (entered == 9) {
            frames(1);
            EXPECT_EQ(gm()->_tutBean.get(), nullptr);
            EXPECT_TRUE(power()->isUnlimitedPower);
        }
        // The praise stays 1.5 s, then the new instruction replaces it.
        seconds(1.4);
        EXPECT_TRUE(shown(tm()->coolText));
        seconds(0.2);
        EXPECT_TRUE(shown(tm()->infoText));
        EXPECT_FALSE(shown(tm()->coolText));
        EXPECT_EQ(text(tm()->infoText), tm()->instructionStrings[size_t(entered)]);
    }
    // Nothing advances past the last step but the hand-over.
    for (int n = 0; n <= 9; ++n) tm()->fireFinishStep(n == 9 ? 8 : n);
    EXPECT_EQ(tm()->stepIndex(), 9);
}

TEST_F(TutorialRun, KiBlastWithoutPowerGruntsAndTheScriptWaits) {
    boot();
    calm();
    pressMouse();
    ASSERT_EQ(tm()->stepIndex(), 1);
    frames(2);
    power()->currentPower = 0;
    engine->events().clear();
    ASSERT_TRUE(engine->ui().click(*tm()->kiBlastButton.get()));
    EXPECT_EQ(sounds("heroHu"), 2);
    EXPECT_EQ(sounds("powerRefill"), 0);
    EXPECT_EQ(tm()->stepIndex(), 1);
    // With power back, the same button does it.
    power()->currentPower = power()->maxPower;
    ASSERT_TRUE(engine->ui().click(*tm()->kiBlastButton.get()));
    EXPECT_EQ(tm()->stepIndex(), 2);
}

TEST_F(TutorialRun, SixthPraiseWrapsRoundFivePraiseTexts) {
    boot();
    calm();
    tm()->coolTextStrings = {"a", "b", "c", "d", "e"};
    for (int n = 0; n <= 5; ++n) TutorialManager::reportStep(n);
    ASSERT_EQ(tm()->stepIndex(), 6);
    ASSERT_TRUE(engine->ui().click(*probe::first(*engine, "TutorialManager.powerSavedPanel.button")));
    EXPECT_EQ(tm()->stepIndex(), 7);
    EXPECT_EQ(text(tm()->coolText), "b");
    // Outside a tutorial run a report goes nowhere.
    Config::isTutorial = false;
    TutorialManager::reportStep(7);
    EXPECT_EQ(tm()->stepIndex(), 7);
}

// The last bean: the fight panel 2 s later; its button, or 15 s without it,
// stores the finished tutorial and starts a real run of the stored fighter.
TEST_F(TutorialRun, HandOverToTheRealRun) {
    for (bool press : {false, true}) {
        SCOPED_TRACE(press ? "FIGHT pressed" : "nothing pressed");
        boot();
        calm();
        for (int n = 0; n <= 8; ++n) act(n);
        ASSERT_EQ(tm()->stepIndex(), 9);
        seconds(1.9);
        EXPECT_FALSE(shown(tm()->fightPanel));
        seconds(0.2);
        EXPECT_TRUE(shown(tm()->fightPanel));
        if (press) {
            ASSERT_TRUE(engine->ui().click(*probe::first(*engine, "TutorialManager.fightPanel.button")));
        } else {
            seconds(12.8);
            EXPECT_FALSE(engine->isLoading());
            seconds(0.2);
        }
        EXPECT_TRUE(engine->isLoading());
        EXPECT_FALSE(Config::isTutorial);
        EXPECT_EQ(engine->prefs().getInt("played_tutorial", 0), 1);
        untilLoaded();
        EXPECT_EQ(engine->sceneName(), "Main");
        EXPECT_EQ(gm()->heroIndex, 3);
        EXPECT_EQ(TutorialManager::instance.get(), nullptr);
        EXPECT_EQ(probe::count(*engine, "GameManager.zensuBean (clone)"), 3);
    }
}

// Every way out of the scene leaves tutorial mode, not only the last page:
// the pause panel's exits, and the result panel's after the fighter died.
TEST_F(TutorialRun, EveryWayOutEndsTutorialMode) {
    struct Exit {
        const char* button;
        bool afterDeath;
        const char* scene;
    };
    const Exit exits[] = {
        {"GamePadEventHandler.replayBtn", false, "Main"}, {"GamePadEventHandler.stagesBtn", false, "Stage"},
        {"GamePadEventHandler.titleBtn", false, "Title"}, {"GamePadEventHandler.marketBtn", false, "Market"},
        {"GamePadEventHandler.helpBtn", false, "Help"},   {"ScoreManager.btnStages", true, "Stage"},
        {"ScoreManager.btnStore", true, "Market"}};
    for (const Exit& x : exits) {
        SCOPED_TRACE(x.button);
        boot();
        pressMouse();
        if (x.afterDeath) {
            // A tutorial whose fighter dies ends like any run.
            power()->stopUnlimitedLife();  // past the opening immunity
            EXPECT_FALSE(power()->decreaseLife(1000000));
            seconds(2.6);
            EXPECT_TRUE(Config::isEndGame());
            EXPECT_TRUE(shown(ScoreManager::instance->gameScorePanel));
            EXPECT_EQ(Config::numOfPlay(), 1);
        } else {
            ASSERT_TRUE(engine->ui().click(*probe::first(*engine, "GamePadEventHandler.pauseBtn")));
        }
        EXPECT_TRUE(Config::isTutorial);
        ASSERT_TRUE(engine->ui().click(*probe::first(*engine, x.button)));
        untilLoaded();
        EXPECT_EQ(engine->sceneName(), x.scene);
        EXPECT_FALSE(Config::isTutorial);
        if (std::string(x.scene) == "Main") {
            EXPECT_EQ(gm()->heroIndex, 3);
        }
        EXPECT_EQ(engine->prefs().getInt("played_tutorial", 0), 0);
    }
}

// A player who loses the tutorial is offered it again on the result panel.
TEST_F(TutorialRun, ALostTutorialIsOfferedAgainOnTheResultPanel) {
    boot();
    pressMouse();
    power()->stopUnlimitedLife();
    EXPECT_FALSE(power()->decreaseLife(1000000));
    seconds(2.6);
    ASSERT_TRUE(Config::isEndGame());
    sv::GameObject* retry = probe::first(*engine, "ScoreManager.btnPlay");
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->findChild("ScoreManager.btnPlay.text")->widget().text, "Retry");
    EXPECT_EQ(probe::first(*engine, "ScoreManager.hintTxt")->widget().text, "Try the tutorial again: press Retry");
    ASSERT_TRUE(engine->ui().click(*retry));
    untilLoaded();
    EXPECT_EQ(engine->sceneName(), "Tutorial");
    EXPECT_TRUE(Config::isTutorial);
    ASSERT_NE(tm(), nullptr);
}

// The lesson's texts and panels fit every screen shape (16:9, the phones up to 21:9,
// 4:3 and square tablets) without covering the gauges or the pad, and the instruction
// and the praise sit between the lanes, so no enemy, bean or coin passes under
// them. With SV_SHOTS set to a folder, each moment is saved there as a PNG.
TEST_F(TutorialRun, TextsAndPanelsKeepClearOfTheRunAtEveryScreenShape) {
    const char* shots = std::getenv("SV_SHOTS");
    struct Shape {
        int w, h;
        int resizedW = 0, resizedH = 0;  // the window takes this size once the lesson has begun
    };
    const Shape shapes[] = {{1280, 720}, {2400, 1080}, {1024, 768}, {900, 900}, {2520, 1080}, {1280, 720, 1024, 768}};
    for (auto [bootW, bootH, resizedW, resizedH] : shapes) {
        const int w = resizedW ? resizedW : bootW, h = resizedW ? resizedH : bootH;
        SCOPED_TRACE(std::to_string(bootW) + "x" + std::to_string(bootH) + (resizedW ? " resized" : ""));
        boot(sv::Platform::Android, 3, bootW, bootH);
        if (resizedW) {
            engine->setVideo(sv::makeSdlVideo(true, w, h));
            engine->camera().pixelWidth = w;
            engine->camera().pixelHeight = h;
        }
        calm();
        const std::vector<sv::GameObject*> ours = {tm()->infoText.get(),
                                                   tm()->coolText.get(),
                                                   tm()->powerSavedPanel.get(),
                                                   tm()->fightPanel.get(),
                                                   engine->findAny("TutorialManager.infoText.plate"),
                                                   engine->findAny("TutorialManager.coolText.plate")};
        auto check = [&](const std::string& moment) {
            SCOPED_TRACE(moment);
            sv::UiSystem& ui = engine->ui();
            const float cw = ui.canvasWidth();
            auto world = [&](const sv::Rect& r) {  // a canvas rectangle's y extent in the world
                sv::Vec3 a = engine->camera().screenToWorld({0, ui.canvasToScreen({r.x, r.y}).y, 0});
                sv::Vec3 b = engine->camera().screenToWorld({0, ui.canvasToScreen({r.x, r.y + r.h}).y, 0});
                return std::pair{std::min(a.y, b.y), std::max(a.y, b.y)};
            };
            for (sv::GameObject* o : ours) {
                if (!ui.visible(*o)) continue;
                const sv::Rect r = ui.rectOf(*o);
                EXPECT_TRUE(r.x >= 0 && r.x + r.w <= cw && r.y >= 0 && r.y + r.h <= ui.canvasHeight()) << o->name();
                for (const auto& up : engine->objects()) {
                    const sv::GameObject& other = *up;
                    const sv::Widget* ow = other.widgetIf();
                    if (!ow || !ui.visible(other) || other.name().starts_with("TutorialManager.")) continue;
                    if (ow->sprite < 0 && !ow->fill && ow->text.empty()) continue;  // an invisible hit area
                    const sv::Rect q = ui.rectOf(other);
                    const bool overlap = r.x < q.x + q.w && q.x < r.x + r.w && r.y < q.y + q.h && q.y < r.y + r.h;
                    EXPECT_FALSE(overlap) << o->name() << " over " << other.name();
                }
                if (o == ours[2] || o == ours[3]) continue;  // a dialog may cover the fight
                auto [y0, y1] = world(r);
                for (const auto& up : engine->objects()) {
                    const sv::GameObject& t = *up;
                    bool lane = t.get<EnemyFly>() || t.get<EnemyFire>() || t.tag() == "coin" || t.tag() == "bean";
                    if (!lane || !t.triggerIf()) continue;
                    const float half = t.triggerIf()->size.y * 0.5f;
                    for (float y : Config::heroLinesY)
                        EXPECT_FALSE(y - half < y1 && y0 < y + half)
                            << o->name() << " over " << t.name() << " on lane " << y;
                }
            }
            if (shots) {
                engine->render();
                engine->video().screenshot(
                    *engine, std::string(shots) + "/tutorial_" + moment + "_" + std::to_string(w) + ".png");
            }
        };
        check("instruction");
        act(0);
        ASSERT_EQ(tm()->stepIndex(), 1);
        check("praise");
        for (int n = 1; n <= 5; ++n) act(n);
        seconds(1.6);
        ASSERT_TRUE(shown(tm()->powerSavedPanel));
        check("power_panel");
        for (int n = 6; n <= 8; ++n) act(n);
        seconds(2.1);
        ASSERT_TRUE(shown(tm()->fightPanel));
        check("fight_panel");
    }
}

// A finger held on the screen reports the first step on every physics step;
// once it is done those reports, the pulse and the run allocate nothing but
// what the run clones (a shot, a coin).
TEST_F(TutorialRun, SteadyFramesWithAFingerDownAllocateOnlyWhenTheRunClones) {
    recordEvents = false;
    boot(sv::Platform::Android);
    sv::Vec3 at = engine->camera().worldToScreen({-4, 0, 0});
    sv::Touch t;
    t.position = {at.x, at.y};
    engine->input().touches.push_back(t);
    seconds(2);  // step 0 done, its praise gone, the ki blast button pulsing
    ASSERT_EQ(tm()->stepIndex(), 1);
    ASSERT_TRUE(pulsing(tm()->kiBlastButton.get()));
    long quietAllocations = 0;
    int quietFrames = 0;
    for (int i = 0; i < 600; ++i) {
        const sv::GameObject* last = engine->objects().back().get();
        long before = heapAllocations.load();
        engine->runFrame();
        if (engine->objects().back().get() != last) continue;
        ++quietFrames;
        quietAllocations += heapAllocations.load() - before;
    }
    EXPECT_GT(quietFrames, 400);
    EXPECT_EQ(quietAllocations, 0);
    EXPECT_EQ(tm()->stepIndex(), 1);
}

// The pulse counts frames, not game time: it runs on at game speed 0.
TEST(TutorialPulse, GrowsToItsTopThenShrinksBelowOneAndStopsAtOne) {
    sv::EngineOptions o;
    o.quietLog = true;
    sv::Engine engine(o);
    engine.setRenderEveryFrame(false);
    TutorialTextEffect* fx = nullptr;
    engine.registerScene({"Pulse", -1, [&fx](sv::Engine& e) { fx = e.create("button").add<TutorialTextEffect>(); }});
    engine.loadScene("Pulse");
    engine.applyPendingLoad();
    engine.setTimeScale(0);
    std::vector<float> xs;
    for (int i = 0; i < 70; ++i) {
        engine.runFrame();
        xs.push_back(fx->gameObject().transform().localScale.x);
    }
    // Up by 0.01 a frame to the first value above 1.2, down to the first below 1, then up again.
    EXPECT_NEAR(xs[0], 1.01f, 1e-4);
    EXPECT_NEAR(xs[20], 1.21f, 1e-4);
    EXPECT_NEAR(xs[21], 1.20f, 1e-4);
    EXPECT_NEAR(xs[41], 1.0f, 1e-4);
    const float low = xs[42];
    EXPECT_NEAR(low, 0.99f, 1e-4);
    EXPECT_NEAR(xs[43], 1.0f, 1e-4);
    EXPECT_NEAR(fx->gameObject().transform().localScale.y, xs.back(), 1e-4);
    fx->stopEffect();
    engine.runFrame();
    EXPECT_FLOAT_EQ(fx->gameObject().transform().localScale.x, 1);
    EXPECT_FALSE(fx->doingEffect());
}

}  // namespace
