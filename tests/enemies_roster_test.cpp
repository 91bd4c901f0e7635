// The boss roster, boss start and death, and the win sequence with its timing.
#include "enemies_fixture.h"

// Boots a stage through the fixture, steps game time with seconds(), and reads the boss manager,
// the score and the stored values to see what changed. killBoss() or a direct onTriggerEnter()
// drives most of the tests: a death schedules activateNextBoss, and about a second later the next
// boss of the stage's roster row stands there. After the row's last boss the manager waits in
// isWatingForEndGame until the win ends the run and stores the next stage. Many waits come in
// pairs that stop just short of a deadline and then just past it, so their lengths and order
// matter.
TEST_F(StageScene, RowsOfTheCampaignAndTheGauntletsAfterIt) {
    boot(0);  // the rows after the campaign's come with the tuning data
    EXPECT_EQ(EnemyWeaponManager::rosterRows(), 45);
    EXPECT_EQ(EnemyWeaponManager::rosterRow(0), std::vector<int>({0}));
    EXPECT_EQ(EnemyWeaponManager::rosterRow(13), std::vector<int>({6, 7, 5}));
    EXPECT_EQ(EnemyWeaponManager::rosterRow(29), std::vector<int>({12, 14, 10, 13}));
    // From 30 on: four of the late bosses, ending on boss 14.
    for (int s = 30; s <= 44; ++s) {
        const auto& row = EnemyWeaponManager::rosterRow(s);
        SCOPED_TRACE(s);
        EXPECT_EQ(row.size(), 4u);
        EXPECT_EQ(row.back(), 14);
        for (int b : row) EXPECT_TRUE(b >= 10 && b <= 14);
    }
    // A corrupt stored index plays the nearest row.
    EXPECT_EQ(EnemyWeaponManager::rosterRow(-3), EnemyWeaponManager::rosterRow(0));
    EXPECT_EQ(EnemyWeaponManager::rosterRow(99), EnemyWeaponManager::rosterRow(44));
}

TEST_F(StageScene, StageZeroBringsBossZeroAndKeepsTheScenesAvatar) {
    boot(0);
    ASSERT_NE(boss(), nullptr);
    EXPECT_EQ(mgr()->currentBossIndex, 0);
    EXPECT_EQ(mgr()->getNumOfBosses(), 1);
    EXPECT_EQ(text(mgr()->numTxt), "1");
    EXPECT_EQ(mgr()->bossImg->widget().sprite, engine->assets().spriteId("fightavatars/bossavar0"));
    EXPECT_EQ(std::string(boss()->classInfo().name()), "EnemyBoss");
    EXPECT_EQ(boss()->life, 60);  // boss 0's scene value
    EXPECT_EQ(boss()->currentLife, boss()->life);
    EXPECT_FLOAT_EQ(boss()->gameObject().position().x < 20.01f, true);
}

// Each pass records the boss on stage, kills it and waits 0.9 + 0.2 = 1.1 s, which straddles the
// one-second gap, so the next pass starts with the next boss in place.
TEST_F(StageScene, StageTwentyNineBringsItsFourBossesInOrderAndCountsDown) {
    boot(29);
    calm();
    std::vector<int> seen;
    std::vector<std::string> counts;
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(boss(), nullptr) << i;
        seen.push_back(mgr()->currentBossIndex);
        counts.push_back(text(mgr()->numTxt));
        EXPECT_EQ(mgr()->bossImg->widget().sprite,
                  engine->assets().spriteId("fightavatars/bossavar" + std::to_string(seen.back())));
        killBoss();
        seconds(0.9);
        EXPECT_EQ(boss(), nullptr);  // the one-second gap between two bosses
        seconds(0.2);
    }
    EXPECT_EQ(seen, std::vector<int>({12, 14, 10, 13}));
    EXPECT_EQ(counts, std::vector<std::string>({"4", "3", "2", "1"}));
    // Only 1.1 s have passed since the fourth kill, so the roster is used up but the win is still
    // pending.
    EXPECT_TRUE(mgr()->isWatingForEndGame);
}

// Checks the 14 neighbouring pairs of the 15 bosses. The coin reward may stay level from one boss
// to the next; the other four values must rise strictly.
TEST_F(StageScene, BossValuesRiseWithTheIndex) {
    boot(0);
    const auto& bosses = mgr()->boss;
    ASSERT_EQ(bosses.size(), 15u);
    for (size_t i = 1; i < bosses.size(); ++i) {
        auto* a = bosses[i - 1]->get<EnemyBoss>();
        auto* b = bosses[i]->get<EnemyBoss>();
        SCOPED_TRACE(i);
        EXPECT_GT(b->life, a->life);
        EXPECT_GE(b->coinReward, a->coinReward);
        EXPECT_GT(b->speed, a->speed);
        EXPECT_GT(b->timeFire, a->timeFire);
        EXPECT_GT(b->timeChangePos, a->timeChangePos);
    }
}

TEST_F(StageScene, BossHitAndDeathUpdateTheBarPayCoinsAndAskForTheNextBoss) {
    boot(4);  // bosses 2 and 3
    calm();
    EnemyBoss* b = boss();
    ASSERT_NE(b, nullptr);
    sv::GameObject* bar = power()->bossLife.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->activeSelf());
    // A known start makes the knock-back measurable: the hit moves the boss from x 6 to x 8.
    b->gameObject().setPosition({6, 0, 0});
    // Integer division drops the remainder, so the bar can end slightly above 0.75. A life of 90
    // would lose 22 and leave 68 / 90, about 0.756, which is why the bar is checked with a
    // tolerance of 0.01.
    wm()->weaponKiBlastPower = b->life / 4;
    sv::GameObject& s = shot("weapon_kiblast");
    b->onTriggerEnter(s);
    EXPECT_TRUE(s.destroyed());
    EXPECT_EQ(b->currentLife, b->life - b->life / 4);
    EXPECT_FLOAT_EQ(b->gameObject().position().x, 8.0f);
    EXPECT_NEAR(bar->transform().localScale.x, 0.75f, 0.01f);

    // Power equal to what is left kills it; the bar hides at once.
    wm()->weaponKiBlastPower = b->currentLife;
    // Kept in a local because the coins are checked seconds after this boss is gone.
    const int reward = b->coinReward;
    sv::GameObject& last = shot("weapon_kiblast");
    b->onTriggerEnter(last);
    // Unlike the first shot, the one that kills is not used up by the hit.
    EXPECT_FALSE(last.destroyed());
    EXPECT_TRUE(b->gameObject().destroyed());
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_TRUE(mgr()->isInvoking("activateNextBoss"));
    EXPECT_TRUE(gm()->isInvoking("showTenAutoCoin"));
    seconds(0.95);
    EXPECT_EQ(boss(), nullptr);
    seconds(0.1);
    ASSERT_NE(boss(), nullptr);
    EXPECT_EQ(mgr()->currentBossIndex, 3);
    EXPECT_TRUE(bar->activeSelf());
    seconds(3);
    // Coins are paid in bursts of ten, so the remainder is lost: a reward of 37 would pay 30. The
    // 4.05 s since the kill leave room for nine bursts half a second apart.
    EXPECT_EQ(score()->coinCount, reward / 10 * 10);
}

TEST_F(StageScene, BossKilledAfterTheRunEndedPaysNothingButTheRosterMovesOn) {
    boot(4);
    calm();
    // Must come before the kill, because the boss's death checks whether the run is over when it
    // decides about the reward.
    Config::setEndGame();
    killBoss();
    EXPECT_FALSE(gm()->isInvoking("showTenAutoCoin"));
    EXPECT_TRUE(mgr()->isInvoking("activateNextBoss"));
}

TEST_F(StageScene, TutorialBossCannotDieAndEveryBossIsBossZero) {
    boot(4, true);
    calm();
    EXPECT_EQ(mgr()->currentBossIndex, 0);
    EXPECT_EQ(text(mgr()->numTxt), "2");  // the stored stage's row still counts
    EnemyBoss* b = boss();
    ASSERT_NE(b, nullptr);
    wm()->weaponKiBlastPower = b->life / 2;
    b->onTriggerEnter(shot("weapon_kiblast"));
    // Saved between the two hits because the blow that would kill puts currentLife back to full
    // but leaves the bar as it was, at about one half.
    const float fraction = power()->bossLife->transform().localScale.x;
    wm()->weaponKiBlastPower = b->life * 10;
    b->onTriggerEnter(shot("weapon_kiblast"));
    EXPECT_FALSE(b->gameObject().destroyed());
    EXPECT_EQ(b->currentLife, b->life);
    EXPECT_FLOAT_EQ(power()->bossLife->transform().localScale.x, fraction);
    EXPECT_FALSE(mgr()->isInvoking("activateNextBoss"));
}

TEST_F(StageScene, AimingBossGlidesToTheHeroAndHoldsFireWithoutOne) {
    boot(10);  // boss 7, the first aiming class
    calm();
    EnemyBoss* b = boss();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::string(b->classInfo().name()), "EnemyBoss5");
    sv::GameObject& hero = Hero::instance->gameObject();
    hero.setPosition({-6, 1.7f, 0});
    b->startAutoFire();
    EXPECT_FLOAT_EQ(b->targetPos.y, 1.7f);
    EXPECT_TRUE(b->isInvoking("startFiringIntel"));
    seconds(1.0);
    EXPECT_GE(count("EnemyWeaponManager.weapon3 (clone)"), 4);

    // Drops the firing turn queued by the first startAutoFire(); left in place, it would make the
    // isInvoking check below fail even when the second call queues nothing.
    b->cancelInvoke();
    engine->destroy(hero);
    frames(1);
    // A recognisable value, so that any write to the target by startAutoFire() without a hero
    // would show.
    b->targetPos = {1, 2, 3};
    b->startAutoFire();
    EXPECT_FALSE(b->isInvoking("startFiringIntel"));
    EXPECT_EQ(b->targetPos, (sv::Vec3{1, 2, 3}));
}

TEST_F(StageScene, DoubleDragonBossSummonsTwoDragonsEveryTwoSecondsHalfASecondApart) {
    boot(20);  // boss 10
    calm();
    ASSERT_NE(boss(), nullptr);
    EXPECT_EQ(std::string(boss()->classInfo().name()), "EnemyBoss8");
    engine->destroy(Hero::instance->gameObject());  // nothing for a dragon to hit
    // Dragons sweep far past the left edge, so none is gone within these seconds.
    seconds(1.95);
    EXPECT_EQ(count("EnemyBoss.blackDragonRecall (clone)"), 0);
    seconds(0.1);
    EXPECT_EQ(count("EnemyBoss.blackDragonRecall (clone)"), 1);
    seconds(0.5);
    EXPECT_EQ(count("EnemyBoss.blackDragonRecall (clone)"), 2);
    // Now 4.05 s in: the second summon at 4.0 s has sent its first dragon, and its second is not
    // due until 4.5 s.
    seconds(1.5);
    EXPECT_EQ(count("EnemyBoss.blackDragonRecall (clone)"), 3);
}

TEST_F(StageScene, AnEndedRunCreatesNoMoreEnemyShots) {
    boot(20);  // boss 10: volleys and two dragon summons every 2 s
    calm();
    sv::GameObject* ufo = first("EnemyFireUFO");
    ASSERT_NE(ufo, nullptr);
    ufo->get<EnemyFire>()->startEnemyAgain();
    // Counts live copies of boss weapons and dragons. rfind with position 0 is a starts-with test,
    // and the "(clone)" check together with isTemplate() keeps the originals out.
    auto shots = [&] {
        int n = 0;
        for (const auto& o : engine->objects())
            if (!o->isTemplate() && !o->destroyed() && o->name().find("(clone)") != std::string::npos &&
                (o->name().rfind("EnemyWeaponManager.weapon", 0) == 0 ||
                 o->name().rfind("EnemyBoss.blackDragonRecall", 0) == 0))
                ++n;
        return n;
    };
    seconds(4.3);  // the boss is mid-volley and the UFO has had a turn
    EXPECT_GT(shots(), 0);
    gm()->endGame();
    // Taken after endGame(), so shots already out at that moment count on both sides of the
    // comparison.
    int atEnd = shots();
    // Forgets the sounds made during play, so the zero counts below cover only the time after the
    // end.
    engine->events().clear();
    seconds(60);  // the turns keep falling due on game time
    EXPECT_EQ(shots(), atEnd);
    EXPECT_EQ(sounds("weaponFire"), 0);
    EXPECT_EQ(sounds("dragonRecall"), 0);
}

// --- The win -------------------------------------------------------------------------

TEST_F(StageScene, WinComesThreeToThreeAndAHalfSecondsAfterTheLastBossAndStoresTheNextStage) {
    boot(0);
    calm();
    killBoss();
    seconds(2.9);
    EXPECT_TRUE(Config::isPlayingGame());
    EXPECT_EQ(stored("current_stage"), 0);
    // 2.9 + 0.65 = 3.55 s, just past the latest moment the win may come.
    seconds(0.65);
    EXPECT_TRUE(Config::isEndGame());
    EXPECT_EQ(stored("current_stage"), 1);
    EXPECT_EQ(stored("current_stage_max"), 1);
    EXPECT_TRUE(score()->gameScorePanel->activeSelf());
    EXPECT_FALSE(mgr()->isWatingForEndGame);
}

TEST_F(StageScene, ALargeRewardPushesTheWinToTwoSecondsAfterTheLastBurst) {
    boot(0);
    calm();
    boss()->coinReward = 50;  // bursts at 0, 0.5, 1, 1.5 and 2 s
    killBoss();
    // The last of the five bursts falls at 2 s and the win two seconds later, at 4 s; the checks
    // stand at 3.95 and 4.05 s.
    seconds(3.95);
    EXPECT_TRUE(Config::isPlayingGame());
    seconds(0.1);
    EXPECT_TRUE(Config::isEndGame());
    EXPECT_EQ(stored("current_stage"), 1);
}

TEST_F(StageScene, WinAfterTheHeroDiedStillAdvancesTheStage) {
    boot(2);
    calm();
    Config::setEndGame();  // the hero's death ended the run first
    killBoss();
    seconds(3.4);
    // The run already counts as ended here, so isEndGame() can't show when the win arrives; the
    // stored stage does, between 3.4 and 3.6 s.
    EXPECT_EQ(stored("current_stage"), 2);
    seconds(0.2);
    EXPECT_EQ(stored("current_stage"), 3);
    EXPECT_EQ(score()->coinCount, 0);
}

TEST_F(StageScene, WinningTheLastStoredStageKeepsItAndTheGauntletsArePlayable) {
    storedBefore = {{"current_stage_max", 44}};
    boot(44);
    calm();
    EXPECT_EQ(mgr()->getNumOfBosses(), 4);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(boss(), nullptr) << i;
        killBoss();
        seconds(1.05);
    }
    // With the 1.05 s from the loop this makes 8.05 s since the last kill, beyond the win at 4.5 +
    // 2 = 6.5 s.
    seconds(7);  // the last boss's reward bursts run for 4.5 s
    EXPECT_TRUE(Config::isEndGame());
    // Row 44 is the last of the 45, so the win must not store 45.
    EXPECT_EQ(stored("current_stage"), 44);
    EXPECT_EQ(stored("current_stage_max"), 44);
}

TEST_F(StageScene, WinReportsTheScoreAndTheStageAchievementToTheService) {
    boot(0);
    calm();
    killBoss();
    seconds(4);
    const auto& service = engine->events().service;
    // Looks for the id anywhere inside an entry, so the test doesn't depend on the rest of the
    // entry's text.
    auto has = [&](const std::string& what) {
        return std::any_of(service.begin(), service.end(),
                           [&](const std::string& s) { return s.find(what) != std::string::npos; });
    };
    EXPECT_TRUE(has(GPGSIDs::leaderboard_stormvane));
    EXPECT_TRUE(has(GPGSIDs::achievement_first_level_completed));
    // The unlock is also remembered in the preferences, and the key's spelling "archivement_" is
    // part of the stored name.
    EXPECT_EQ(stored(std::string("archivement_") + GPGSIDs::achievement_first_level_completed), 1);
}
