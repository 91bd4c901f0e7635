// The arsenal: power table and prices, beam timing, bursts, timed strikes,
// projectile flight and the explosion pool.
#include <cmath>

#include "weapons/projectiles.h"
#include "weapons_fixture.h"

namespace {

// Sixteen distinct powers so a wrong column shows up as a wrong number.
void distinctPowers(WeaponManager& w) {
    // Both tables below are worked out from these numbers, so changing one here means changing its
    // expected tag result and price. The number identifies the field that was read: a lookup
    // returning 12 came from weaponConSwordPower.
    w.weaponKiBlastPower = 1;
    w.weaponConKamehaPower = 2;
    w.weaponKamehamehaPower = 3;
    w.weaponDragonRecallPower = 4;
    w.weaponDragonGoldenPower = 5;
    w.weaponMonkeyRecallPower = 6;
    w.weaponFinalFlashPower = 7;
    w.weaponGogetaKamehaPower = 8;
    w.weaponGohanKamehaPower = 9;
    w.weaponTrunkSwordPower = 10;
    w.weaponCyberSwordPower = 11;
    w.weaponConSwordPower = 12;
    w.weaponBrolyKiBlastPower = 13;
    w.weaponBigKiPower = 14;
    w.weaponCyberBigKiPower = 15;
    w.weaponConBigKiPower = 16;
}

}  // namespace

// The match is exact: a capital letter, a trailing space, a bare prefix and the empty string all
// give 0. Several tags share a column, so 9, 14, 15 and 16 are expected for no tag, although those
// fields are set.
TEST(WeaponsPowerTable, TagsHitWithTheirColumnAndAnythingElseIsZero) {
    WeaponManager w;
    distinctPowers(w);
    const std::pair<const char*, int> cases[] = {
        {"weapon_kiblast", 1},
        {"weapon_conkameha", 2},
        {"weapon_kamehameha", 3},
        {"weapon_finalflash", 7},
        {"weapon_gogetakameha", 8},
        {"weapon_gohankameha", 8},  // Gogeta's
        {"weapon_dragonrecall", 4},
        {"weapon_monkeyrecall", 6},
        {"weapon_dragongolden", 5},
        {"weapon_consword", 12},
        {"weapon_sword", 10},
        {"weapon_cybersword", 11},
        {"weapon_brolykiblast", 13},
        {"weapon_conbigki", 12},    // the sword burst's
        {"weapon_bigki", 10},       // the sword's
        {"weapon_cyberbigki", 11},  // the cyber sword's
        {"Weapon_kiblast", 0},
        {"weapon_kiblast ", 0},
        {"weapon_", 0},
        {"", 0},
        {"weapon_trunksword", 0},
        {"hero", 0},
    };
    // The tag is streamed into the message because the loop would otherwise report the same source
    // line for each failing case.
    for (const auto& [tag, want] : cases) EXPECT_EQ(w.getPowerByTag(tag), want) << tag;
}

// A price is the stored power put through a weapon's own factor or surcharge. With the powers
// above, the beam burst costs 2 * 4 = 8, the dragon 4 + 50 = 54, the golden dragon 5 + 60 = 65 and
// the monkey 6 + 50 = 56.
TEST(WeaponsPowerTable, PricesMultiplyOrAddTheirConstants) {
    WeaponManager w;
    distinctPowers(w);
    // The sword burst (12 * 4) and the big ki burst (16 * 3) both come to 48 here. The later check
    // with a power of 5 is what tells the second one's factor apart.
    const std::pair<int (WeaponManager::*)() const, int> cases[] = {
        {&WeaponManager::getKiBlastPower, 1},       {&WeaponManager::getConKamehamehaPower, 8},
        {&WeaponManager::getKamehamehaPower, 3},    {&WeaponManager::getDragonRecallPower, 54},
        {&WeaponManager::getDragonGoldenPower, 65}, {&WeaponManager::getMonkeyRecallPower, 56},
        {&WeaponManager::getFinalflashPower, 7},    {&WeaponManager::getGogetaKamehaPower, 8},
        {&WeaponManager::getGohanKamehaPower, 9},   {&WeaponManager::getTrunkSwordPower, 10},
        {&WeaponManager::getCyberSwordPower, 11},   {&WeaponManager::getConSwordPower, 48},
        {&WeaponManager::getBrolyKiBlastPower, 13}, {&WeaponManager::getBigKiPower, 14},
        {&WeaponManager::getCyberBigKiPower, 15},   {&WeaponManager::getConBigKiPower, 48},
    };
    // The getters are called through member pointers, which print no name, so the message gives
    // the index. It counts from 0, left to right along each row: getter 3 is getDragonRecallPower.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ((w.*cases[i].first)(), cases[i].second) << "getter " << i;

    WeaponManager zero;  // every power 0: only the summons' constants remain
    EXPECT_EQ(zero.getDragonRecallPower(), 50);
    EXPECT_EQ(zero.getDragonGoldenPower(), 60);
    EXPECT_EQ(zero.getMonkeyRecallPower(), 50);
    EXPECT_EQ(zero.getConKamehamehaPower(), 0);
    // A second input pins down the formula. A power of 2 giving 8 could be 2 * 4 or 2 + 6, but 5
    // giving 20 leaves only the factor 4 of those two.
    zero.weaponConKamehaPower = 5;
    zero.weaponConBigKiPower = 5;
    EXPECT_EQ(zero.getConKamehamehaPower(), 20);
    // The tag lookup returns the raw 5 while the price getter returns 20 from the same field:
    // damage and price must not be merged into one function.
    EXPECT_EQ(zero.getPowerByTag("weapon_conkameha"), 5);
    EXPECT_EQ(zero.getConBigKiPower(), 15);
}

TEST_F(ArsenalScene, TheSceneGivesEveryWeaponAPowerAndATaggedTemplate) {
    boot();
    WeaponManager& w = *wm();
    // The table keeps pointers to the manager's own references, so it tests what the scene builder
    // filled in. The beam's head and body carry the same tag and so hit with the same power.
    const std::pair<const sv::ObjectRef*, const char*> templates[] = {
        {&w.weaponKiBlast, "weapon_kiblast"},
        {&w.weaponConKameha, "weapon_conkameha"},
        {&w.weaponDragonRecall, "weapon_dragonrecall"},
        {&w.weaponDragonGolden, "weapon_dragongolden"},
        {&w.weaponMonkeyRecall, "weapon_monkeyrecall"},
        {&w.weaponFinalFlashBomp, "weapon_finalflash"},
        {&w.weaponGogetaKameha, "weapon_gogetakameha"},
        {&w.weaponGohanKameha, "weapon_gohankameha"},
        {&w.weaponTrunkSword, "weapon_sword"},
        {&w.weaponCyberSword, "weapon_cybersword"},
        {&w.weaponConSword, "weapon_consword"},
        {&w.weaponBrolyKiBlast, "weapon_brolykiblast"},
        {&w.weaponBigKi, "weapon_bigki"},
        {&w.weaponCyberBigKi, "weapon_cyberbigki"},
        {&w.weaponConBigKi, "weapon_conbigki"},
        {&w.weaponKamehamehaBomp, "weapon_kamehameha"},
        {&w.weaponKamehamehaLine, "weapon_kamehameha"},
    };
    for (const auto& [ref, tag] : templates) {
        // This has to be an ASSERT, because the next line dereferences the reference.
        ASSERT_TRUE(ref->get()) << tag;
        EXPECT_EQ((*ref)->tag(), tag);
        // An unknown tag yields 0, so this also proves that each tag used in the scene is one the
        // power table knows.
        EXPECT_GT(w.getPowerByTag(tag), 0) << tag << " has no power from the tuning data";
    }
    // Every clone needs a way out of the world: a removing behaviour, or a strike timer.
    for (const sv::ObjectRef* t : {&w.weaponKiBlast, &w.weaponBrolyKiBlast, &w.weaponConKameha, &w.weaponConSword,
                                   &w.weaponConBigKi, &w.weaponCyberSword})
        EXPECT_TRUE((*t)->get<WeaponKiBlast>() || (*t)->get<WeaponConKameha>()) << (*t)->name();
    for (const sv::ObjectRef* t : {&w.weaponDragonRecall, &w.weaponDragonGolden})
        EXPECT_TRUE((*t)->get<WeaponDragonRecall>()) << (*t)->name();
    for (const sv::ObjectRef* t : {&w.weaponMonkeyRecall, &w.weaponCyberBigKi})
        EXPECT_TRUE((*t)->get<WeaponMonkeyRecall>()) << (*t)->name();
    // These clones are removed by travelling past the right edge, so a zero or negative x speed
    // would keep them in the world for good. The timed strikes are left out because a timer
    // removes them.
    for (const sv::ObjectRef* t : {&w.weaponKiBlast, &w.weaponBrolyKiBlast, &w.weaponConKameha, &w.weaponConSword,
                                   &w.weaponConBigKi, &w.weaponCyberSword, &w.weaponDragonRecall, &w.weaponDragonGolden,
                                   &w.weaponMonkeyRecall, &w.weaponCyberBigKi})
        EXPECT_GT((*t)->get<Weapon>()->moveSpeed.x, 0) << (*t)->name() << " would never leave";
    // The beam's three parts are scene objects that get shown and hidden, not cloned. They must
    // start hidden, since the tests below read their visibility as the stage of the beam.
    EXPECT_FALSE(w.isFiring());
    EXPECT_FALSE(shown(w.weaponKamehamehaStart));
    EXPECT_FALSE(shown(w.weaponKamehamehaBomp));
    EXPECT_FALSE(shown(w.weaponKamehamehaLine));
}

// --- The beam ---------------------------------------------------------------------------

TEST_F(ArsenalScene, BeamChargesThenShowsBodyAndHeadThenEnds) {
    boot();
    WeaponManager& w = *wm();
    frames(secs(1));
    // Taken before firing, because the beam copies the hero's x into Config::heroStartX and the
    // body length is later measured from that point.
    float heroX = heroObj()->position().x;
    w.fireKamehameha();
    EXPECT_TRUE(w.isFiring());
    EXPECT_FLOAT_EQ(Config::heroStartX, heroX);
    EXPECT_TRUE(shown(w.weaponKamehamehaStart));
    EXPECT_FLOAT_EQ(w.weaponKamehamehaStart->position().x, heroX + 1.2f);
    EXPECT_FLOAT_EQ(w.weaponKamehamehaStart->position().z, -3);
    EXPECT_EQ(sounds("kameFire"), 1);
    // The body is due at 1.2 s, which is 72 frames. Checking at frame 70 and again at 73 leaves
    // room for a frame of rounding on either side.
    frames(secs(1.2) - 2);
    EXPECT_FALSE(shown(w.weaponKamehamehaLine));
    EXPECT_FALSE(shown(w.weaponKamehamehaBomp));
    frames(3);
    ASSERT_TRUE(shown(w.weaponKamehamehaLine));
    ASSERT_TRUE(shown(w.weaponKamehamehaBomp));
    EXPECT_FLOAT_EQ(w.weaponKamehamehaLine->position().x, heroX + 1.2f);
    EXPECT_FLOAT_EQ(heroObj()->position().x, heroX) << "the hero holds still during the beam";
    // The head has travelled on; the body reaches it: one unit of travel, one unit of length.
    float headX = w.weaponKamehamehaBomp->position().x;
    EXPECT_GT(headX, heroX + 2.2f);
    // With the head 2.2 to the right of the hero the scale is 1, and 2.54 units is the body's
    // length at that scale. A head 2.54 units further on therefore gives a scale of 2.
    EXPECT_NEAR(w.weaponKamehamehaLine->localScale().x, (2.54f + headX - 2.2f - heroX) / 2.54f, 1e-4);
    // 73 frames have run, so this reaches frame 190, just short of the end at 3.2 s (192 frames).
    // The next three go past it.
    frames(secs(2.0) - 3);
    EXPECT_TRUE(w.isFiring());
    frames(3);
    EXPECT_FALSE(w.isFiring());
    EXPECT_FALSE(shown(w.weaponKamehamehaStart));
    EXPECT_FALSE(shown(w.weaponKamehamehaLine));
    EXPECT_FALSE(shown(w.weaponKamehamehaBomp));
}

TEST_F(ArsenalScene, BeamHeadStopsJustPastTheEdgeAndKeepsTheBodyLength) {
    boot();
    WeaponManager& w = *wm();
    frames(secs(1));
    w.fireKamehameha();
    // 3.1 s is late enough for the head to have reached its limit and still before the beam ends
    // at 3.2 s.
    frames(secs(3.1));
    ASSERT_TRUE(w.isFiring());
    float headX = w.weaponKamehamehaBomp->position().x;
    EXPECT_GE(headX, Config::vBottomRight.x + 1);
    // The head moves in whole steps, so it can overshoot the limit by less than one step of 0.3.
    // The factor 1.001 only absorbs float rounding.
    EXPECT_LT(headX, Config::vBottomRight.x + 1 + 0.3f * 1.001f);
    float scale = w.weaponKamehamehaLine->localScale().x;
    // Frame 188 is still inside the beam, so an unchanged position and scale mean that the head
    // has stopped, not that the parts were hidden.
    frames(2);
    EXPECT_FLOAT_EQ(w.weaponKamehamehaBomp->position().x, headX);
    EXPECT_FLOAT_EQ(w.weaponKamehamehaLine->localScale().x, scale);
}

TEST_F(ArsenalScene, EarlyEndCancelsTheOldTimerAndARestartRunsAFullBeam) {
    boot();
    WeaponManager& w = *wm();
    frames(secs(1));
    // An enemy that survives the beam at 2.0 s ends it; a new beam at 2.5 s runs its full time.
    w.fireKamehameha();
    frames(secs(2.0));
    // Ending early must also drop the pending end call. If it stayed queued, it would fire at 3.2
    // s and cut short the beam started at 2.5 s.
    w.fireKamehamehaEnd();
    EXPECT_FALSE(w.isFiring());
    EXPECT_FALSE(shown(w.weaponKamehamehaLine));
    frames(secs(0.5));
    w.fireKamehameha();
    frames(secs(1.0));  // past the old 3.2 s mark
    EXPECT_TRUE(w.isFiring());
    EXPECT_TRUE(shown(w.weaponKamehamehaStart));
    // One second of the new beam has already run, so this stops at frame 190 of its 192.
    frames(secs(2.2) - 2);
    EXPECT_TRUE(w.isFiring());
    frames(4);
    EXPECT_FALSE(w.isFiring());

    // Fired again while a beam runs: the old calls are cut off, the new beam starts over.
    w.fireKamehameha();
    frames(secs(1.0));
    float firstStart = Config::heroStartX;
    w.fireKamehameha();
    EXPECT_FLOAT_EQ(Config::heroStartX, firstStart);  // the hero held still
    // The first beam is now 1.3 s old and the second 0.3 s. A body on screen here could only come
    // from a call left over from the first.
    frames(secs(0.3));                                // the first beam's body call would have come at 1.2 s
    EXPECT_FALSE(shown(w.weaponKamehamehaLine));
    frames(secs(1.0));
    EXPECT_TRUE(shown(w.weaponKamehamehaLine));
    // The second beam is 2.8 s old here and the first would be 3.8 s, so a leftover end call would
    // already have cleared the flag. The half second after this takes the second beam past its own
    // 3.2 s.
    frames(secs(1.5));  // past the first beam's 3.2 s
    EXPECT_TRUE(w.isFiring());
    frames(secs(0.5));
    EXPECT_FALSE(w.isFiring());
}

TEST_F(ArsenalScene, BeamWithoutAHeroStillEndsAndClearsTheFlag) {
    boot();
    WeaponManager& w = *wm();
    frames(secs(1));
    w.fireKamehameha();
    // The hero goes after the beam has started, so the body call due at 1.2 s finds no hero and
    // shows nothing. The end call must still run, or isFiring would stay true.
    engine->destroy(*heroObj());
    frames(secs(1.5));
    EXPECT_FALSE(shown(w.weaponKamehamehaLine));
    EXPECT_TRUE(w.isFiring());
    // 1.5 s and 1.8 s make 3.3 s, just past the end of the beam at 3.2 s.
    frames(secs(1.8));
    EXPECT_FALSE(w.isFiring());
    w.fireKamehameha();  // no hero: nothing at all
    EXPECT_FALSE(w.isFiring());
}

// --- Bursts and strikes -----------------------------------------------------------------

TEST_F(ArsenalScene, BurstsReleaseSevenWithinHalfASecondAndStopWhenTheHeroDies) {
    boot();
    WeaponManager& w = *wm();
    frames(secs(1));
    const std::pair<void (WeaponManager::*)(), const char*> bursts[] = {
        {&WeaponManager::fireContinuousKamehameha, "WeaponManager.weaponConKameha (clone)"},
        {&WeaponManager::fireContinuousSword, "WeaponManager.weaponConSword (clone)"},
        {&WeaponManager::fireContinuousBigKi, "WeaponManager.weaponConBigKi (clone)"},
    };
    for (const auto& [fire, clone] : bursts) {
        // The sound count covers the whole event log, so without this the second burst would
        // report 14 shots instead of 7.
        engine->events().clear();
        (w.*fire)();
        // The extra frame lets a release that falls due exactly at the half second happen before
        // the count.
        frames(secs(0.5) + 1);
        EXPECT_EQ(count(clone), 7) << clone;
        EXPECT_EQ(sounds("weaponFire"), 7) << clone;
        frames(secs(1.5));  // they fly off and are removed
        EXPECT_EQ(count(clone), 0) << clone;
    }
    // The hero dies right after the press: no projectile follows.
    w.fireContinuousKamehameha();
    // No frame runs between the press and the hero's removal. The earlier clones are already gone,
    // so any clone counted afterwards would belong to this burst.
    engine->destroy(*heroObj());
    frames(secs(0.6));
    EXPECT_EQ(count("WeaponManager.weaponConKameha (clone)"), 0);
}

TEST_F(ArsenalScene, BigStrikesAreRemovedAtTheirTimesOnGameTime) {
    boot();
    WeaponManager& w = *wm();
    frames(secs(1));
    // The time is in seconds of game time from firing to removal.
    struct Case {
        void (WeaponManager::*fire)();
        const char* clone;
        double time;
    };
    const Case cases[] = {
        {&WeaponManager::fireTrunkSword, "WeaponManager.weaponTrunkSword (clone)", 2.5},
        {&WeaponManager::fireBigKi, "WeaponManager.weaponBigKi (clone)", 6.0},
        {&WeaponManager::fireFinalflash, "WeaponManager.weaponFinalFlashBomp (clone)", 5.0},
        {&WeaponManager::fireGogetaKameha, "WeaponManager.weaponGogetaKameha (clone)", 3.5},
        {&WeaponManager::fireGohanKameha, "WeaponManager.weaponGohanKameha (clone)", 3.5},
    };
    for (const Case& c : cases) {
        engine->events().clear();
        // Read again for each case and before firing, as the earlier cases have let many frames
        // pass.
        sv::Vec3 p = heroObj()->position();
        (w.*c.fire)();
        sv::GameObject* strike = first(c.clone);
        ASSERT_TRUE(strike) << c.clone;
        EXPECT_FLOAT_EQ(strike->position().x, p.x);
        EXPECT_FLOAT_EQ(strike->position().y, p.y);
        EXPECT_EQ(sounds("dragonRecall"), 1) << c.clone;
        // For the 2.5 s sword this is frame 148 of 150, when the clone must still exist. Three
        // more frames reach 151, when it must be gone.
        frames(secs(c.time) - 2);
        EXPECT_EQ(count(c.clone), 1) << c.clone;
        frames(3);
        EXPECT_EQ(count(c.clone), 0) << c.clone;
    }
    // A pause (speed 0) holds the timer.
    w.fireTrunkSword();
    frames(secs(1.0));
    // Frames keep running at speed 0 but game time does not advance. The sword has used 1.0 s of
    // its 2.5 s, so 1.5 s must remain after the pause, although four seconds' worth of frames have
    // run by then.
    engine->setTimeScale(0);
    frames(secs(3.0));
    EXPECT_EQ(count("WeaponManager.weaponTrunkSword (clone)"), 1);
    engine->setTimeScale(1);
    frames(secs(1.5) - 2);
    EXPECT_EQ(count("WeaponManager.weaponTrunkSword (clone)"), 1);
    frames(3);
    EXPECT_EQ(count("WeaponManager.weaponTrunkSword (clone)"), 0);
}

TEST_F(ArsenalScene, SummonsAppearAtTheHeroAndLeaveByThemselves) {
    boot();
    WeaponManager& w = *wm();
    frames(secs(1));
    sv::Vec3 p = heroObj()->position();
    w.fireMonkeyRecall();
    w.fireDragonRecall();
    w.fireCyberSword();
    sv::GameObject* monkey = first("WeaponManager.weaponMonkeyRecall (clone)");
    sv::GameObject* dragon = first("WeaponManager.weaponDragonRecall (clone)");
    // Both pointers are dereferenced next, so a missing clone has to stop the test here.
    ASSERT_TRUE(monkey && dragon);
    // The monkey enters two units to the left of the hero, while the dragon starts level with him.
    EXPECT_FLOAT_EQ(monkey->position().x, p.x - 2);
    EXPECT_FLOAT_EQ(dragon->position().x, p.x);
    frames(secs(12));
    EXPECT_EQ(count("WeaponManager.weaponMonkeyRecall (clone)"), 0);
    EXPECT_EQ(count("WeaponManager.weaponDragonRecall (clone)"), 0);
    EXPECT_EQ(count("WeaponManager.weaponCyberSword (clone)"), 0);
}

// --- Flight -------------------------------------------------------------------------------

TEST_F(ArsenalScene, ShotsStandStillUnlessPlaying) {
    boot();
    WeaponManager& w = *wm();
    frames(secs(1));
    w.fireKamehameha();
    // The beam's head appears at 1.2 s, so by now it is moving as well, and the freeze can be
    // checked on head and shot together.
    frames(secs(1.3));
    w.fireKiBlast();
    frames(2);
    sv::GameObject* shot = first("WeaponManager.weaponKiBlast (clone)");
    ASSERT_TRUE(shot);
    // The time scale stays at 1 throughout, so it is the game status alone that stops the
    // movement.
    for (int status : {Config::kPaused, Config::kEnded}) {
        Config::gameStatus = status;
        float x = shot->position().x, head = w.weaponKamehamehaBomp->position().x;
        frames(10);
        EXPECT_FLOAT_EQ(shot->position().x, x) << status;
        EXPECT_FLOAT_EQ(w.weaponKamehamehaBomp->position().x, head) << status;
    }
    Config::setStartGame();
    float x = shot->position().x;
    frames(1);
    // On the default platform the rate is 1, so a single frame adds moveSpeed.x exactly once.
    EXPECT_FLOAT_EQ(shot->position().x, x + shot->get<Weapon>()->moveSpeed.x);
}

TEST_F(ArsenalScene, ShotsCoverOnePointSevenTimesTheDistanceOnIPhone) {
    float step[2];
    const sv::Platform platforms[2] = {sv::Platform::Android, sv::Platform::IPhone};
    for (int i = 0; i < 2; ++i) {
        // Each boot replaces the engine, so the manager and the shot are looked up again on every
        // pass. It also resets platformRate to 1 first, which keeps one platform's rate from
        // leaking into the other's run.
        boot(platforms[i]);
        frames(secs(1));
        wm()->fireKiBlast();
        sv::GameObject* shot = first("WeaponManager.weaponKiBlast (clone)");
        ASSERT_TRUE(shot);
        float x = shot->position().x;
        frames(5);
        step[i] = (shot->position().x - x) / 5;
    }
    EXPECT_NEAR(step[1], step[0] * 1.7f, 1e-4);
}

TEST(WeaponsFlight, ShotsAreRemovedOnlyPastTheirMargins) {
    sv::EngineOptions o;
    o.quietLog = true;
    sv::Engine e(o);
    // Shots move only while the game is playing. No match scene is loaded here, so the status,
    // rate and screen edge are set by hand.
    Config::setStartGame();
    Config::platformRate = 1;
    Config::vBottomRight = {8, -5, 0};
    struct Case {
        const char* name;
        float margin;
    };
    const Case cases[] = {{"kiblast", 1}, {"con", 1}, {"dragon", 15}, {"monkey", 5}};
    e.registerScene({"T", 0, [](sv::Engine& en) {
                         // The behaviour comes in as a raw pointer so that its speed can be set
                         // first. It is then wrapped in a unique_ptr, which hands ownership to the
                         // object.
                         auto place = [&](const char* name, auto* b, float x) {
                             sv::GameObject& g = en.create(name);
                             g.transform().localPosition = {x, 0, 0};
                             b->moveSpeed = {0.5f, 0, 0};
                             g.attach(std::unique_ptr<sv::Behaviour>(b));
                         };
                         // Each starts 1.5 short of its margin: three steps of 0.5 reach it exactly.
                         place("kiblast", new WeaponKiBlast, 8 + 1 - 1.5f);
                         place("con", new WeaponConKameha, 8 + 1 - 1.5f);
                         place("dragon", new WeaponDragonRecall, 8 + 15 - 1.5f);
                         place("monkey", new WeaponMonkeyRecall, 8 + 5 - 1.5f);
                     }});
    ASSERT_TRUE(e.loadScene("T"));
    e.applyPendingLoad();
    // A removed object may be missing from the lookup or still be found but marked destroyed;
    // either counts as gone.
    auto alive = [&](const char* n) {
        sv::GameObject* g = e.find(n);
        return g && !g->destroyed();
    };
    for (int i = 0; i < 3; ++i) e.runFrame();
    for (const Case& c : cases) EXPECT_TRUE(alive(c.name)) << c.name << " exactly at edge + " << c.margin;
    // The fourth step passes the limit: the ki blast goes 7.5, 8, 8.5, 9 and then 9.5, beyond 8 +
    // 1. Removal needs strictly more than edge plus margin.
    e.runFrame();
    for (const Case& c : cases) EXPECT_FALSE(alive(c.name)) << c.name;
}

TEST(WeaponsFlight, BodyScaleFollowsTheHead) {
    sv::EngineOptions o;
    o.quietLog = true;
    sv::Engine e(o);
    Config::setStartGame();
    Config::platformRate = 1;
    Config::vBottomRight = {8, -5, 0};
    Config::heroStartX = -6;
    e.registerScene({"T", 0, [](sv::Engine& en) {
                         sv::GameObject& line = en.create("line");
                         // The y scale differs from 1 so that the last check can show that
                         // stretching the body changes only its length.
                         line.localScale() = {1, 0.8f, 1};
                         sv::GameObject& head = en.create("head");
                         head.transform().localPosition = {-0.5f, 0, 0};
                         auto* kb = head.add<KamehaBomp>();
                         kb->moveSpeed = {0.5f, 0, 0};
                         kb->KamehaLine = &line;
                     }});
    ASSERT_TRUE(e.loadScene("T"));
    e.applyPendingLoad();
    e.runFrame();  // the head reaches x = 0
    sv::GameObject* line = e.find("line");
    // The head is at 0 and the hero started at -6, so the added length is 0 - 2.2 + 6 = 3.8, which
    // makes the scale about 2.5.
    EXPECT_NEAR(line->localScale().x, (2.54f + 3.8f) / 2.54f, 1e-5);
    EXPECT_FLOAT_EQ(line->localScale().y, 0.8f);
}

// --- The explosion pool -------------------------------------------------------------------

TEST(WeaponsEffectPool, SlotsAreUsedInTurnStartingWithTheSecond) {
    EXPECT_EQ(EffectManager::_getNextIndex(0, 5), 1);
    EXPECT_EQ(EffectManager::_getNextIndex(4, 5), 0);
    // An index beyond the pool goes back to 0. A plain remainder would give (7 + 1) % 5 = 3
    // instead.
    EXPECT_EQ(EffectManager::_getNextIndex(7, 5), 0);
    EXPECT_EQ(EffectManager::_getNextIndex(0, 1), 0);

    sv::EngineOptions o;
    o.quietLog = true;
    sv::Engine e(o);
    e.registerScene({"T", 0, [](sv::Engine& en) {
                         auto* em = en.create("EffectManager").add<EffectManager>();
                         for (int i = 0; i < 5; ++i) {
                             sv::GameObject& b = en.create("bomp" + std::to_string(i));
                             b.particles().burst = 5;
                             em->bomps.push_back(&b);
                         }
                     }});
    ASSERT_TRUE(e.loadScene("T"));
    e.applyPendingLoad();
    EffectManager* em = EffectManager::instance.get();
    ASSERT_TRUE(em);
    // The index moves on before the slot is used, so a fresh pool starting at 0 shows its first
    // explosion in slot 1 and reaches slot 0 on the fifth call.
    const int want[7] = {1, 2, 3, 4, 0, 1, 2};
    for (int i = 0; i < 7; ++i) {
        // Each call gets its own x, so a reused slot must really be moved: slot 1 is placed at x =
        // 0 on the first call and at x = 5 on the sixth.
        sv::Vec3 at{float(i), 1, -1};
        em->showBomp(at);
        EXPECT_EQ(em->bompIndex, want[i]);
        sv::GameObject* slot = em->bomps[size_t(want[i])].get();
        EXPECT_EQ(slot->position(), at);
        EXPECT_TRUE(slot->activeSelf());
        EXPECT_TRUE(slot->sprite().enabled);
        EXPECT_TRUE(slot->particles().isPlaying());
        EXPECT_EQ(slot->particles().layer, sv::SortingLayer::Foreground);
    }
}

TEST_F(ArsenalScene, BurstOfTenExplosionsAroundItsCentreOnePerFifthOfASecond) {
    boot();
    EffectManager* em = EffectManager::instance.get();
    ASSERT_TRUE(em);
    em->showManyBomp({3, 1, 0});
    // Read before any frame runs. The first explosion comes with the next frame, not inside the
    // call, so this is still the index from before the burst.
    int index = em->bompIndex;
    int done = 0;  // frames run since the burst started
    for (int i = 0; i < 10; ++i) {
        // Just past the i-th explosion's moment, 0.2 s apart, and before the next one.
        int until = 1 + int(std::ceil(0.2 * 60.0 * i - 1e-6));
        frames(until - done);
        done = until;
        int next = EffectManager::_getNextIndex(index, int(em->bomps.size()));
        // The index must have moved by exactly one slot, which catches a late explosion as well as
        // one too many.
        ASSERT_EQ(em->bompIndex, next) << "explosion " << i;
        index = next;
        sv::Vec3 p = em->bomps[size_t(index)]->position();
        // The centre is (3, 1) and the spread up to 2 units each way, hence 1 to 5 in x and -1 to
        // 3 in y. The depth is -1 even though the centre was given with z = 0.
        EXPECT_GE(p.x, 1);
        EXPECT_LE(p.x, 5);
        EXPECT_GE(p.y, -1);
        EXPECT_LE(p.y, 3);
        EXPECT_FLOAT_EQ(p.z, -1);
    }
    EXPECT_EQ(sounds("weaponBomp"), 10);
    EXPECT_LE(done, secs(1.85)) << "the whole burst is over in under two seconds";
    // Thirty more frames cover the moments at which an eleventh and a twelfth explosion would have
    // come.
    frames(secs(0.5));
    EXPECT_EQ(em->bompIndex, index) << "no eleventh explosion";
}
