// The payout of the result panel, its count-up and the coin magnet.
#include <limits>

#include "enemies_fixture.h"

TEST_F(StageScene, PayoutOfAThreeBossRosterWithSeventeenCoins) {
    boot(0);
    calm();
    engine->prefs().setInt("total_coin", 1000);
    engine->prefs().setInt("exp_total", 50);
    // The totals were changed in the store after the boot, so they are loaded again before the
    // payout adds to them.
    score()->loadScoreFromRef();
    mgr()->numOfBosses = 3;
    for (int i = 0; i < 17; ++i) score()->increaseCoin(1);
    EXPECT_EQ(text(score()->txtCoin), "17");

    gm()->endGame();
    // Three bosses pay 20 each, which makes 60. With 20 for stage 0 and the 17 coins picked up,
    // the run earns 97, and that sum goes to both the coins and the experience.
    EXPECT_EQ(score()->bossBonusCoin, 60);
    EXPECT_EQ(score()->levelBonusCoin, 20);
    EXPECT_EQ(score()->currentLevelCoin, 97);
    EXPECT_EQ(stored("total_coin"), 1097);
    EXPECT_EQ(stored("exp_total"), 147);
    EXPECT_TRUE(score()->gameScorePanel->activeSelf());

    // The count-up, one step every 0.7 s, labels in their own formats.
    struct Step {
        double wait;
        const char* levelBonus;
        const char* coins;
        const char* bossBonus;
        const char* reward;
        const char* total;
    };
    // The waits add up: each row is checked that long after the one before. The last row waits 2 s
    // more to show that nothing changes once the total is in. Totals are grouped with a space, and
    // the boss bonus has a space in front.
    const Step steps[] = {
        {0.05, "20", "", "", "", ""},
        {0.7, "20", "17", "", "", ""},
        {0.7, "20", "17", " 60", "", ""},
        {0.7, "20", "17", " 60", "97", ""},
        {0.7, "20", "17", " 60", "97", "1 097"},
        {2.0, "20", "17", " 60", "97", "1 097"},
    };
    for (const Step& s : steps) {
        seconds(s.wait);
        SCOPED_TRACE(engine->time());
        EXPECT_EQ(text(score()->txtLevelBonusCoin), s.levelBonus);
        EXPECT_EQ(text(score()->txtLevelBonusCoin1), s.levelBonus);
        EXPECT_EQ(text(score()->txtPanelCoin), s.coins);
        EXPECT_EQ(text(score()->txtBossBonusCoin), s.bossBonus);
        EXPECT_EQ(text(score()->txtCurrentCoin), s.reward);
        EXPECT_EQ(text(score()->txtCurrentCoin1), s.reward);
        EXPECT_EQ(text(score()->expTxt), s.reward);
        EXPECT_EQ(text(score()->txtTotalCoin), s.total);
    }
    EXPECT_EQ(sounds("scoreCoin"), 4);
    EXPECT_EQ(sounds("buttonTouch"), 1);  // the new total comes with its own sound
    EXPECT_FALSE(score()->isInvoking("updateScoreUIDelay"));
}

TEST_F(StageScene, DoubleCoinDoublesPickupsButNotTheBonuses) {
    boot(3);
    calm();
    Config::isDoubleCoin = true;
    score()->increaseCoin(1);
    score()->increaseCoin(1);
    EXPECT_EQ(score()->coinCount, 4);
    score()->showPanel();
    // The level bonus is 20 * (stage + 1), so stage 3 gives 80. With 20 for the boss and 4 doubled
    // coins the run earns 104; doubling the bonuses too would give 204.
    EXPECT_EQ(score()->levelBonusCoin, 80);
    EXPECT_EQ(score()->bossBonusCoin, 20);
    EXPECT_EQ(score()->currentLevelCoin, 104);
}

TEST_F(StageScene, DoubleCoinIsReadFromTheStoreWhenTheScoreStarts) {
    // The key has to be set before boot(), since the score reads it while starting.
    storedBefore = {{"is_double_coin", 1}};
    boot(0);  // clears the flag first; the stored key brings it back
    EXPECT_TRUE(Config::isDoubleCoin);
}

TEST_F(StageScene, ASecondMagnetKeepsItOnFifteenSecondsAfterIt) {
    boot(0);
    calm();
    score()->startMagnet();
    boot(0);  // a replay while the magnet was on: its timer went with the old scene
    EXPECT_FALSE(Config::isMagnet);
    calm();
    score()->startMagnet();
    seconds(10);
    score()->startMagnet();
    // This is 24.9 s after the first magnet but 14.9 s after the second, so an old timer left
    // running would have switched it off already.
    seconds(14.9);
    EXPECT_TRUE(Config::isMagnet);
    seconds(0.2);
    EXPECT_FALSE(Config::isMagnet);
}

TEST_F(StageScene, PayoutHoldsAtTheLimitsAndReadsTheStageInItsRange) {
    const int32_t top = std::numeric_limits<int32_t>::max();
    struct Case {
        int stage;  // stored before the run
        int coinsBefore, expBefore, pickups;
        int wantLevelBonus, wantCoins, wantExp;
    };
    // A stage above the range pays like stage 44, 20 * 45 = 900. In the last case 20 + 7 + 60 = 87
    // would push both totals past the 32-bit limit, so they stop there instead of turning
    // negative.
    const Case cases[] = {
        {-5, 100, 0, 0, 20, 120 + 20 * 3, 20 + 20 * 3},          // a negative stage costs nothing
        {1000000, 100, 0, 0, 900, 1000 + 20 * 3, 900 + 20 * 3},  // read as stage 44
        {0, top - 5, top - 1, 7, 20, top, top},                  // totals at the limit stay there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        boot(0);
        calm();
        engine->prefs().setInt("current_stage", c.stage);
        engine->prefs().setInt("total_coin", c.coinsBefore);
        engine->prefs().setInt("exp_total", c.expBefore);
        score()->loadScoreFromRef();
        mgr()->numOfBosses = 3;
        for (int i = 0; i < c.pickups; ++i) score()->increaseCoin(1);
        gm()->endGame();
        EXPECT_EQ(score()->levelBonusCoin, c.wantLevelBonus);
        EXPECT_EQ(stored("total_coin"), c.wantCoins);
        EXPECT_EQ(stored("exp_total"), c.wantExp);
        // Each case boots a scene of its own, so the old one is taken down inside the loop. The
        // test framework calls TearDown() once more after the body.
        TearDown();
    }
}

TEST_F(StageScene, RunCoinsHoldAtTheLimit) {
    boot(0);
    calm();
    Config::isDoubleCoin = true;
    // Doubled, this pickup is 2147483666, which is 19 above the largest 32-bit value, so the count
    // stops at the limit. The next pickup must leave it there.
    score()->increaseCoin(std::numeric_limits<int32_t>::max() / 2 + 10);
    score()->increaseCoin(5);
    EXPECT_EQ(score()->coinCount, std::numeric_limits<int32_t>::max());
}
