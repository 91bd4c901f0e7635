// The combat pad: the fighter's button group and portrait, paying for skills,
// and the pause panel with its exits.
#include "platform/ui/ui.h"
#include "screens/hand_over.h"
#include "weapons_fixture.h"

namespace {

// Looks up a fighter's skill buttons by group number, which indexes the six-entry table directly
// and so must be 0 to 5. The result refers to the pad's own list, so it must not be used after the
// pad is gone.
const std::vector<sv::ObjectRef>& group(GamePadEventHandler& p, int g) {
    const std::vector<sv::ObjectRef>* all[6] = {&p.heroSkillButtons_0, &p.heroSkillButtons_1, &p.heroSkillButtons_2,
                                                &p.heroSkillButtons_3, &p.heroSkillButtons_4, &p.heroSkillButtons_5};
    return *all[g];
}

}  // namespace

TEST_F(ArsenalScene, EachFighterGetsItsOwnGroupAndPortrait) {
    // The first number is the fighter handed to boot, the second the group and portrait expected.
    // Fighter 7 lies beyond the last group, so group 5 must show.
    const std::pair<int, int> cases[] = {{0, 0}, {4, 4}, {7, 5}, {2, 2}};
    for (const auto& [fighter, shownGroup] : cases) {
        boot(sv::Platform::Desktop, fighter);
        for (int g = 0; g < 6; ++g) {
            // An empty group would let the loop below pass without checking a single button.
            ASSERT_FALSE(group(*pad(), g).empty());
            for (const auto& b : group(*pad(), g)) EXPECT_EQ(b->activeSelf(), g == shownGroup) << fighter << " " << g;
        }
        const sv::Widget& avatar = pad()->heroAvatar->widget();
        // A stored fighter past the last one reads as the last one.
        std::string path = "fightavatars/hero" + std::to_string(shownGroup);
        EXPECT_FALSE(logged("Sprite not found"));
        EXPECT_EQ(engine->assets().pathOf(avatar.sprite), path);
        EXPECT_FLOAT_EQ(engine->timeScale(), 1);
    }
    // A tutorial run has its own buttons: no group is touched.
    boot(sv::Platform::Desktop, 3, 0, true);
    // A normal run leaves one group active and switches five off, so finding the buttons of all
    // six active shows that no choice was made here.
    for (int g = 0; g < 6; ++g)
        for (const auto& b : group(*pad(), g)) EXPECT_TRUE(b->activeSelf()) << g;
}

TEST_F(ArsenalScene, EveryWeaponBelongsToSomeFighter) {
    boot();
    // The operations bound to the buttons are collected as text and searched by name. No button is
    // pressed, so this checks the wiring and not what a press does.
    std::vector<std::string> ops;
    for (int g = 0; g < 6; ++g)
        for (const auto& b : group(*pad(), g)) ops.push_back(b->widget().operation);
    // The summon button of the match core serves the ghost dragon for everyone.
    if (GameManager* gm = GameManager::instance.get())
        if (sv::GameObject* s = gm->dragonRecallBtn.get()) ops.push_back(s->widget().operation);
    // The names are listed without their class. The prefix is added at the comparison, because a
    // widget stores its operation as class, dot, method.
    for (const char* op : {"ClickKiBlast", "ClickBrolyKiBlast", "ClickContinuousKamehameha", "ClickKamehameha",
                           "ClickFinalFlash", "ClickGogetaKameha", "ClickGohanKameha", "ClickDragonGhostRecall",
                           "ClickDragonGolden", "ClickMonkeyRecall", "ClickTrunkSword", "ClickCyberSword",
                           "ClickContinuousSword", "ClickBigKi", "ClickCyberBigKi", "ClickContinuousBigKi"})
        EXPECT_NE(std::find(ops.begin(), ops.end(), std::string("GamePadEventHandler.") + op), ops.end()) << op;
}

TEST_F(ArsenalScene, PadCornerIsOutsideTheFlightArea) {
    boot();
    sv::Vec3 left = pad()->getLeftButtonPos();
    // Every skill button lies in the corner the hero ignores: right of and below the left button's bounds,
    // or in the right-most five units that are out of bounds anyway.
    for (int g = 0; g < 6; ++g)
        for (const auto& b : group(*pad(), g)) {
            sv::Rect r = engine->ui().rectOf(*b);
            // The button's centre goes from canvas to screen to world units, because the flight
            // bounds and the left button's position are world coordinates.
            sv::Vec2 s = engine->ui().canvasToScreen({r.x + r.w / 2, r.y + r.h / 2});
            sv::Vec3 w = engine->camera().screenToWorld({s.x, s.y, 0});
            // The corner begins two units left of and two units above the left button's position.
            // If that were at (4, -3), a point would count with x above 2 and y below -1.
            bool padCorner = w.x > left.x - 2 && w.y < left.y + 2;
            EXPECT_TRUE(padCorner || w.x > Config::vTopRight.x - 5) << b->name();
        }
    // The whole thumb cluster stays low, clear of the top and middle lanes.
    sv::GameObject* cluster[2] = {GameManager::instance->transformBtn.get(),
                                  GameManager::instance->dragonRecallBtn.get()};
    for (sv::GameObject* b : cluster) {
        // The button is checked before it is dereferenced, so a scene built without it fails here
        // instead of crashing.
        ASSERT_TRUE(b);
        sv::Rect r = engine->ui().rectOf(*b);
        // Canvas y counts up from the bottom, so y plus height is the button's top edge, and it
        // must stay within the lowest 45 percent of the reference height.
        EXPECT_LE(r.y + r.h, 0.45f * sv::UiSystem::kRefHeight) << b->name();
        EXPECT_GE(r.x, engine->ui().rectOf(*pad()->leftBtn).x) << b->name() << " lies right of the left button's edge";
    }
    for (int g = 0; g < 6; ++g)
        for (const auto& b : group(*pad(), g))
            EXPECT_LE(engine->ui().rectOf(*b).y + engine->ui().rectOf(*b).h, 0.45f * sv::UiSystem::kRefHeight)
                << b->name();
    EXPECT_LT(left.y, Config::vBottomLeft.y + 3) << "the pad sits at the bottom";
}

TEST_F(ArsenalScene, AFailedPressGruntsTwiceAndFiresNothing) {
    boot();
    frames(30);
    // With this field at 10 a press costs 40. A gauge of 39 is therefore one short and must be
    // refused, while 40 pays exactly and leaves 0.
    wm()->weaponConKamehaPower = 10;
    power()->currentPower = 39;
    // Sounds recorded before the press are dropped, so the two grunts counted below belong to this
    // press alone.
    engine->events().clear();
    pad()->ClickContinuousKamehameha();
    EXPECT_EQ(power()->currentPower, 39);
    EXPECT_EQ(sounds("heroHu"), 2);
    // Shots come some time after the press, so the test waits as long as the paid press below
    // needs for its seven clones before it concludes that nothing was fired.
    frames(secs(0.6));
    EXPECT_EQ(sounds("weaponFire"), 0);
    EXPECT_EQ(count("WeaponManager.weaponConKameha (clone)"), 0);

    power()->currentPower = 40;
    pad()->ClickContinuousKamehameha();
    EXPECT_EQ(power()->currentPower, 0);
    frames(secs(0.6));
    EXPECT_EQ(count("WeaponManager.weaponConKameha (clone)"), 7);
}

TEST_F(ArsenalScene, PricesTheButtonsPay) {
    boot();
    frames(30);
    WeaponManager& w = *wm();
    // The fields get fixed values so that the expected prices don't depend on the scene's own. A
    // price is not simply its field: 0 goes with 60, 40 with 25, 10 with 7 and 20 with 15.
    w.weaponDragonGoldenPower = 0;
    w.weaponCyberBigKiPower = 40;
    w.weaponBrolyKiBlastPower = 10;
    w.weaponBigKiPower = 20;
    const std::pair<void (GamePadEventHandler::*)(), int> cases[] = {
        {&GamePadEventHandler::ClickDragonGolden, 60},
        {&GamePadEventHandler::ClickCyberBigKi, 25},
        {&GamePadEventHandler::ClickBrolyKiBlast, 7},
        {&GamePadEventHandler::ClickBigKi, 15},
    };
    for (const auto& [click, price] : cases) {
        // The gauge is refilled for each button, so one price can't affect the next.
        // ClickCyberBigKi, for example, must leave 100 - 25 = 75.
        power()->currentPower = 100;
        (pad()->*click)();
        EXPECT_EQ(power()->currentPower, 100 - price) << price;
    }
}

TEST_F(ArsenalScene, KamehamehaPressDuringABeamDoesNothingAtAll) {
    boot();
    frames(30);
    wm()->weaponKamehamehaPower = 30;
    // The gauge holds the price of exactly one beam, so the first press empties it.
    power()->currentPower = 30;
    pad()->ClickKamehameha();
    EXPECT_TRUE(wm()->isFiring());
    EXPECT_EQ(power()->currentPower, 0);
    engine->events().clear();
    pad()->ClickKamehameha();
    // The gauge is empty now, and a press refused for lack of power would grunt. Silence shows
    // that the press was dropped because of the running beam, before any payment was tried.
    EXPECT_TRUE(engine->events().sounds.empty());
    EXPECT_EQ(power()->currentPower, 0);
    // Free power does not make a second beam either.
    power()->startUnlimitedPower();
    engine->events().clear();
    // The events were cleared before this wait, so the kameFire count below covers the second that
    // passes here as well as the press that follows.
    frames(secs(1.0));
    float start = Config::heroStartX;
    pad()->ClickKamehameha();
    EXPECT_FLOAT_EQ(Config::heroStartX, start);
    EXPECT_EQ(sounds("kameFire"), 0);
}

TEST_F(ArsenalScene, TransformButtonRunsTheTransformation) {
    boot();
    // The stored level is written before the setup call, so that the setup can pick it up and the
    // transformation has levels to use.
    engine->prefs().setInt("supersaiyanlevel", 3);
    Config::setupSuperSaiyanLevel();
    frames(5);
    GameManager* gm = GameManager::instance.get();
    ASSERT_TRUE(gm);
    // The level is compared with its value before the press, so the test doesn't depend on the
    // level a run starts with.
    int level = gm->currentSuperSaiyanLevel;
    pad()->ClickTransform();
    EXPECT_EQ(gm->currentSuperSaiyanLevel, level + 1);
}

// --- Pause panel and exits ------------------------------------------------------------------

TEST_F(ArsenalScene, PauseTwiceKeepsThePanelAndRewritesTheCaption) {
    // Stages count from 0 and captions from 1, so stage 44 must read as Mission 45.
    boot(sv::Platform::Desktop, 0, 44);
    frames(10);
    pad()->ClickPause();
    EXPECT_EQ(Config::gameStatus, Config::kPaused);
    EXPECT_FLOAT_EQ(engine->timeScale(), 0);
    EXPECT_TRUE(pad()->gamePausePanel->activeSelf());
    // The first caption is wiped between the two presses. Finding it filled again proves that the
    // second press writes it even though the panel is already up.
    pad()->missionTxt0->widget().text.clear();
    pad()->ClickPause();
    EXPECT_TRUE(pad()->gamePausePanel->activeSelf());
    EXPECT_EQ(pad()->missionTxt0->widget().text, "Mission 45");
    EXPECT_EQ(pad()->missionTxt1->widget().text, "Mission 45");
    EXPECT_EQ(sounds("buttonTouch"), 2);
}

TEST_F(ArsenalScene, ContinueRestoresPlayAndPendingCallsResume) {
    boot();
    frames(secs(1));
    // The beam is fired through the weapon manager and not through the pad, so no price has to be
    // paid first.
    wm()->fireKamehameha();
    frames(secs(1.0));
    pad()->ClickPause();
    EXPECT_EQ(pad()->missionTxt0->widget().text, "Mission 1");
    // The beam's body is due about 1.2 s of game time after firing. One second has passed, so it
    // would appear during this wait if the pause didn't hold it back.
    frames(secs(2.0));  // real time passes, game time does not
    EXPECT_FALSE(shown(wm()->weaponKamehamehaLine));
    pad()->ClickContinueGame();
    EXPECT_EQ(Config::gameStatus, Config::kPlaying);
    EXPECT_FLOAT_EQ(engine->timeScale(), 1);
    EXPECT_FALSE(pad()->gamePausePanel->activeSelf());
    // Game time since firing is now 1.0 + 0.3 = 1.3 s, just past the 1.2 s at which the body
    // appears.
    frames(secs(0.3));
    EXPECT_TRUE(shown(wm()->weaponKamehamehaLine)) << "the beam's body came 0.2 s of game time after the continue";
}

TEST_F(ArsenalScene, PauseOverAContinueOfferShowsNoPanel) {
    boot();
    frames(10);
    Config::setPauseGame();  // the gauge's continue offer
    // The offer has to be open before the press, since it is what keeps the pause panel from
    // showing.
    pad()->showSaveMePanel();
    pad()->ClickPause();
    EXPECT_FALSE(pad()->gamePausePanel->activeSelf());
    // Setting the paused status directly leaves the time scale at 1, and the press must not change
    // it to 0 as a normal pause does. The caption and the touch sound still come.
    EXPECT_FLOAT_EQ(engine->timeScale(), 1);
    EXPECT_EQ(pad()->missionTxt0->widget().text, "Mission 1");
    EXPECT_EQ(sounds("buttonTouch"), 1);
}

TEST_F(ArsenalScene, PauseAfterTheRunEndedDoesNothing) {
    boot();
    frames(10);
    Config::setEndGame();  // the result panel is up
    pad()->ClickPause();
    EXPECT_EQ(Config::gameStatus, Config::kEnded);
    EXPECT_FALSE(pad()->gamePausePanel->activeSelf());
    EXPECT_FLOAT_EQ(engine->timeScale(), 1);
    // No touch sound means the press is ignored entirely, unlike a press over a continue offer,
    // which still sounds once.
    EXPECT_EQ(sounds("buttonTouch"), 0);
}

TEST_F(ArsenalScene, PausePanelKeepsThePadOutOfReach) {
    boot();
    frames(10);
    // Gives the middle of an object in canvas units, the coordinates that the hit test takes.
    auto centre = [&](sv::GameObject& o) {
        sv::Rect r = engine->ui().rectOf(o);
        return sv::Vec2{r.x + r.w / 2, r.y + r.h / 2};
    };
    sv::GameObject& skill = *pad()->heroSkillButtons_0[0];
    sv::GameObject& pause = *engine->find("GamePadEventHandler.pauseBtn");
    // The button must be reachable before the pause; otherwise the null result below would prove
    // nothing about the panel.
    ASSERT_EQ(engine->ui().hit(centre(skill)), &skill);
    pad()->ClickPause();
    EXPECT_EQ(engine->ui().hit(centre(skill)), nullptr);
    EXPECT_EQ(engine->ui().hit(centre(pause)), nullptr);
    sv::GameObject& cont = *engine->find("GamePadEventHandler.continueBtn");
    EXPECT_EQ(engine->ui().hit(centre(cont)), &cont);
    pad()->ClickContinueGame();
    EXPECT_EQ(engine->ui().hit(centre(skill)), &skill);
}

TEST_F(ArsenalScene, ExitsSetTheSpeedBackFirst) {
    struct Case {
        void (GamePadEventHandler::*click)();
        const char* scene;
        // How many touch sounds the click must make: none for replay and play, one for the others.
        int touch;
    };
    const Case cases[] = {
        {&GamePadEventHandler::ClickRePlay, "Main", 0},   {&GamePadEventHandler::ClickPlayGame, "Stage", 0},
        {&GamePadEventHandler::ClickToTitle, "Title", 1}, {&GamePadEventHandler::ClickToMarket, "Market", 1},
        {&GamePadEventHandler::ClickHelp, "Help", 1},
    };
    // These are static and outlive each boot. Starting them at another value means that "main" can
    // only come from the click under test.
    MarketEventHandler::fromScene = HelpEventHandler::fromScene = "title";
    for (const Case& c : cases) {
        boot();
        frames(10);
        // Pausing sets the time scale to 0, so the 1 expected below has to come from the exit
        // itself.
        pad()->ClickPause();
        engine->events().clear();
        (pad()->*c.click)();
        EXPECT_FLOAT_EQ(engine->timeScale(), 1) << c.scene;
        ASSERT_EQ(engine->events().scenes.size(), 1u);
        EXPECT_EQ(engine->events().scenes[0], c.scene);
        EXPECT_EQ(sounds("buttonTouch"), c.touch) << c.scene;
        if (std::string(c.scene) == "Market") {
            EXPECT_EQ(MarketEventHandler::fromScene, "main");
        }
        if (std::string(c.scene) == "Help") {
            EXPECT_EQ(HelpEventHandler::fromScene, "main");
        }
        // Main is the one target here that can be loaded. For the others the request is recorded
        // but no load begins.
        bool known = std::string(c.scene) == "Main";
        EXPECT_EQ(engine->isLoading(), known) << c.scene;
        if (known) {
            frames(60);
            EXPECT_EQ(engine->sceneName(), "Main");
            EXPECT_FLOAT_EQ(engine->timeScale(), 1);
            EXPECT_EQ(Config::gameStatus, Config::kPlaying);
        } else {
            frames(5);  // a screen the game does not have: the run stays where it is
            EXPECT_EQ(engine->sceneName(), "Main");
            // The panel stays up although the time scale is already back at 1, because the exit
            // resets the speed whether or not the scene can load.
            EXPECT_TRUE(pad()->gamePausePanel->activeSelf());
        }
    }
}

TEST_F(ArsenalScene, RateAndShareLinksByPlatform) {
    const std::pair<sv::Platform, const std::string*> cases[] = {
        {sv::Platform::IPhone, &Config::rateiOSURL},
        {sv::Platform::Android, &Config::rateAndroidURL},
        {sv::Platform::Desktop, &Config::rateWebURL},
    };
    for (const auto& [platform, url] : cases) {
        boot(platform);
        pad()->ClickToRate();
        pad()->ClickShareFacebook();
        ASSERT_EQ(engine->events().links.size(), 2u);
        // Two empty addresses would compare equal, so the configured one must hold something for
        // the next check to mean anything.
        EXPECT_FALSE(url->empty());
        // Links are recorded in the order of the clicks: the rating page first, the share page
        // second.
        EXPECT_EQ(engine->events().links[0], *url);
        EXPECT_EQ(engine->events().links[1], Config::facebookShareURL);
        EXPECT_EQ(sounds("buttonTouch"), 2);
    }
}

TEST_F(ArsenalScene, ReleasingTheMouseDuringABeamStopsTheSteering) {
    boot();
    frames(secs(1));
    Hero* h = heroObj()->get<Hero>();
    ASSERT_NE(h, nullptr);
    // The pad's corner reaches right and down from this position. Moving it far off to the right
    // and below leaves no point on the screen inside it, so the pointer can steer anywhere.
    h->leftGamePadPos = {1e6f, -1e6f, 0};
    sv::Camera& cam = engine->camera();
    sv::Input& in = engine->input();
    sv::Vec3 a = cam.worldToScreen({-3, 1, 0});
    in.mousePosition = {a.x, a.y};
    in.mouseDown[0] = in.mouseHeld[0] = true;
    frames(2);
    ASSERT_TRUE(h->isMoving);
    wm()->isWeaponFiring = true;  // a beam holds the fighter still
    // The button is let go while the beam flag is set. If that release were missed, the fighter
    // would still count as moving once the beam ends.
    in.mouseHeld[0] = false;
    in.mouseUp[0] = true;
    frames(2);
    wm()->isWeaponFiring = false;
    sv::Vec3 target = h->target;
    sv::Vec3 b = cam.worldToScreen({-6, -2, 0});
    // The pointer moves to a clearly different spot with no button held. A fighter still being
    // steered would change its target here.
    in.mousePosition = {b.x, b.y};
    frames(5);
    EXPECT_FALSE(h->isMoving);
    EXPECT_NEAR(h->target.x, target.x, 1e-4);
    EXPECT_NEAR(h->target.y, target.y, 1e-4);
}
