// Stars: what a run's facts earn, the best kept per stage and never lowered,
// the result panel lighting them one by one (or a lost run's hint in their
// place), and the star achievements.
#include "core/config.h"
#include "enemies_fixture.h"
#include "match/stage_stars.h"
#include "platform/services/game_service.h"
#include "services/game_play_service.h"

TEST(StarAward, FromARunsFacts) {
    struct Case {
        bool won, usedContinue;
        int healingBeans;
        float seconds, par;
        bool win, clean, parStar;
    };
    const Case cases[] = {
        // won, continue, beans, time, par -> win, clean, par
        {false, false, 0, 20, 60, false, false, false},  // a loss earns nothing, however quick and clean
        {true, true, 2, 90, 60, true, false, false},     // a win alone
        {true, false, 0, 90, 60, true, true, false},     // clean, over par
        {true, true, 0, 30, 60, true, false, true},      // within par after the continue
        {true, false, 1, 60, 60, true, false, true},     // a healing bean; par exactly met
        {true, false, 0, 59, 60, true, true, true},      // all three
        {true, false, 0, 10, 0, true, true, false},      // a stage without a par time has no par star
    };
    for (const Case& c : cases) {
        stars::RunFacts f;
        f.won = c.won, f.usedContinue = c.usedContinue, f.healingBeans = c.healingBeans;
        f.seconds = c.seconds, f.parSeconds = c.par;
        stars::Award a = stars::award(f);
        SCOPED_TRACE(testing::Message() << c.won << c.usedContinue << c.healingBeans << " " << c.seconds);
        EXPECT_EQ(a.win, c.win);
        EXPECT_EQ(a.clean, c.clean);
        EXPECT_EQ(a.par, c.parStar);
        EXPECT_EQ(a.count(), int(c.win) + int(c.clean) + int(c.parStar));
    }
    // Healing: refill both, refill life, unlimited life; the other beans keep a win clean.
    for (int mode = 0; mode < 8; ++mode)
        EXPECT_EQ(stars::isHealingBean(mode), mode == 0 || mode == 1 || mode == 6) << mode;
}

TEST_F(StageScene, TheBestStarsOfAStageAreKeptAndNeverLowered) {
    boot(0);
    EXPECT_EQ(Config::getStageStars(4), 0);
    EXPECT_TRUE(Config::recordStageStars(4, 2));
    EXPECT_FALSE(Config::recordStageStars(4, 1));  // a worse run leaves the best alone
    EXPECT_FALSE(Config::recordStageStars(4, 2));  // an equal one writes nothing
    EXPECT_EQ(stored("stage_stars_4"), 2);
    EXPECT_TRUE(Config::recordStageStars(4, 3));
    EXPECT_TRUE(Config::recordStageStars(44, 1));
    EXPECT_FALSE(Config::recordStageStars(45, 3));  // no such stage
    EXPECT_EQ(Config::getTotalStars(), 4);
    engine->prefs().setInt("stage_stars_7", 9);  // an edited file reads as the most a stage holds
    EXPECT_EQ(Config::getStageStars(7), 3);
    EXPECT_EQ(Config::getTotalStars(), 7);
}

TEST_F(StageScene, AWinLightsItsStarsOneByOneWithAChimeEach) {
    boot(0);
    calm();
    mgr()->parSeconds = {1000};
    score()->noteBean(1);  // a healing bean: no clean-win star
    score()->noteBean(3);
    killBoss();
    seconds(5);
    ASSERT_TRUE(Config::isEndGame());
    EXPECT_EQ(score()->runStars.count(), 2);
    // Stars come after the coin total (at 2.8 s), one every 0.7 s.
    seconds(3.5);
    int lit = 0;
    for (const auto& s : score()->starIcons) {
        EXPECT_TRUE(s->activeSelf());
        lit += s->widget().sprite == score()->starSprite;
    }
    EXPECT_EQ(lit, 2);
    EXPECT_EQ(sounds("scoreStars"), 2);
    EXPECT_FALSE(score()->isInvoking("updateScoreUIDelay"));
    EXPECT_FALSE(score()->hintTxt->activeSelf());
    EXPECT_EQ(stored("stage_stars_0"), 2);
}

TEST_F(StageScene, ALostRunShowsAHintFromWhatEndedIt) {
    struct Case {
        int source;
        bool emptyPower;
        const char* hint;
    };
    const Case cases[] = {
        {PowerManager::kHitShot, false, "volleys"},
        {PowerManager::kHitContact, false, "flyers"},
        {PowerManager::kHitShot, true, "out of power"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        boot(0);
        calm(true);
        if (c.emptyPower) power()->currentPower = 0;
        power()->decreaseLife(power()->currentLife + 1000, c.source);
        seconds(3);
        ASSERT_TRUE(Config::isEndGame());
        EXPECT_EQ(score()->runStars.count(), 0);
        EXPECT_TRUE(score()->hintTxt->activeSelf());
        EXPECT_NE(text(score()->hintTxt).find(c.hint), std::string::npos) << text(score()->hintTxt);
        for (const auto& s : score()->starIcons) EXPECT_FALSE(s->activeSelf());
        EXPECT_EQ(stored("stage_stars_0"), 0);
        TearDown();
    }
}

TEST_F(StageScene, StarAchievementsGoOutAtFifteenFortyFiveAndAllStars) {
    boot(0);
    auto& service = engine->gameService();
    ASSERT_TRUE(service.isAuthenticated());
    struct Case {
        int total;
        const char* id;  // the newest milestone reached (nullptr: none)
    };
    const Case cases[] = {{14, nullptr},
                          {15, GPGSIDs::achievement_stars_15},
                          {44, nullptr},
                          {45, GPGSIDs::achievement_stars_45},
                          {135, GPGSIDs::achievement_stars_135}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        engine->events().clear();
        MyGamePlayService::reportStarAchievements(c.total);
        frames(2);
        // Accepted milestones are not sent again: only the newest one goes out.
        if (!c.id) {
            EXPECT_TRUE(engine->events().service.empty());
            continue;
        }
        ASSERT_EQ(engine->events().service.size(), 1u);
        EXPECT_EQ(engine->events().service[0], std::string("achievement ") + c.id + " 100");
    }
}
