// The market: where it opens, where back leads, unlocking, and the level
// purchase with its checks in their order.
#include "core/number_format.h"
#include "economy_fixture.h"
#include "services/game_play_service.h"

namespace {
// Goes through the market's live instance, so call it only after open("Market"). The index is the
// fighter's, the same one used by character_index.
sv::GameObject* page(int i) { return MarketEventHandler::instance->characterScrollRects[size_t(i)].get(); }
}  // namespace

// Opening shows either one fighter's page or the list, never both. A handed-over fighter wins over
// the selected one, but only an unlocked one gets its page; a locked one leads to the list, where
// it can be bought.
TEST_F(EconomyScreens, MarketOpensOnTheSelectedFightersPageOrTheHandedOverOne) {
    struct Case {
        const char* how;
        // 100 stands for "nothing handed over", which is why the first case falls back to the
        // selected fighter 3.
        int handedOver;  // Config.characterFromStageIndex on arrival
        bool listShows;
        int pageShown;  // -1: none
    };
    // Fighter 3 is selected; fighter 1 is unlocked, fighter 4 is not.
    const Case cases[] = {
        {"from the title", 100, false, 3},
        {"from the stage select, an unlocked fighter", 1, false, 1},
        {"from the stage select, a locked fighter", 4, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        storedBefore = {{"character_index", 3}, {"unlocked_index_3", 1}, {"unlocked_index_1", 1}};
        // The engine is dropped so that the next open starts from this case's stored values and
        // not from the state the previous case left behind.
        engine.reset();
        // Has to be set before open, because opening the market uses the value up.
        Config::characterFromStageIndex = c.handedOver;
        open("Market");
        EXPECT_EQ(market().heroRect->activeSelf(), c.listShows);
        // With pageShown at -1 no i matches, so the loop then asks that all six pages are hidden.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(page(i)->activeSelf(), i == c.pageShown) << i;
        EXPECT_EQ(Config::characterFromStageIndex, 100);  // the hand-over is used once
        // The next visit starts from the selected fighter again.
        open("Market");
        // Had the hand-over survived the first visit, the second case would show page 1 here
        // instead of page 3.
        EXPECT_TRUE(page(3)->activeSelf());
        EXPECT_FALSE(market().heroRect->activeSelf());
    }
}

// Back works in two steps. From a page it only swaps the page for the list, with a sound and no
// scene request; from the list it asks for the scene that fromScene names. The button handler
// drives the first step and the back key the second.
TEST_F(EconomyScreens, BackLeavesAPageForTheListThenTheMarketForWhereItWasOpenedFrom) {
    const std::pair<const char*, const char*> cases[] = {{"title", "Title"}, {"stage", "Stage"}, {"main", "Main"}};
    for (const auto& [from, scene] : cases) {
        SCOPED_TRACE(from);
        engine.reset();
        MarketEventHandler::fromScene = from;
        open("Market");
        ASSERT_TRUE(page(0)->activeSelf());
        market().ClickBack();
        EXPECT_TRUE(market().heroRect->activeSelf());
        EXPECT_FALSE(page(0)->activeSelf());
        EXPECT_TRUE(requested().empty());
        EXPECT_EQ(probe::sounds(*engine, "shiftSound"), 1);
        backKey();
        // Comparing the whole list also catches a second request for the same scene.
        EXPECT_EQ(requested(), std::vector<std::string>{scene});
    }
}

TEST_F(EconomyScreens, BackWithAMessageOpenOnlyClosesIt) {
    open("Market");
    market().ClickBack();  // to the list
    // A charge the player cannot cover is refused with a message, which is a short way to get the
    // box open. Being on the list matters: a back press that fell through the message would
    // request a scene, and the last check would see it.
    market().decreaseCoin(50);
    ASSERT_TRUE(box().isShowing());
    backKey();
    EXPECT_FALSE(box().isShowing());
    EXPECT_TRUE(market().heroRect->activeSelf());
    EXPECT_TRUE(requested().empty());
}

// The coin screens keep their own return place, so coming back from them must not overwrite the
// market's fromScene. If it did, back from the market could lead to a coin screen rather than to
// the stage select.
TEST_F(EconomyScreens, ATripToTheFreeCoinsOrTheShopKeepsWhereBackLeads) {
    MarketEventHandler::fromScene = "stage";
    open("Market");
    market().ClickFreeCoin();
    EXPECT_EQ(Config::fromSceneToFree, "market");
    open("FreeCoin");
    freeCoin().ClickBack();
    EXPECT_TRUE(requestedScene("Market"));
    open("Market");
    market().ClickBuyCoin();
    open("BuyCoin");
    shop().ClickBack();
    EXPECT_TRUE(requestedScene("Market"));
    EXPECT_EQ(MarketEventHandler::fromScene, "stage");
}

// The price itself is enough: 2500 coins buy the fighter and leave 0, while 2499 are refused and
// stay untouched.
TEST_F(EconomyScreens, UnlockWithExactlyThePriceOrOneCoinShort) {
    for (int coins : {2500, 2499}) {
        SCOPED_TRACE(coins);
        storedBefore = {{"total_coin", coins}};
        engine.reset();
        open("Market");
        toList();
        HeroSelectBox& duzav = fighterBox(1);
        ASSERT_EQ(duzav.unlockPrice, 2500);
        ASSERT_TRUE(shown(duzav.unlockBtn));
        EXPECT_EQ(duzav.heroImg->widget().color.r, 0.0f);  // a silhouette while locked
        duzav.ClickUnlock();
        if (coins == 2500) {
            EXPECT_TRUE(Config::isCharacterUnlocked(1));
            // The fallback of -1 tells a total written as 0 from a key that is absent.
            EXPECT_EQ(stored("total_coin", -1), 0);
            EXPECT_TRUE(shown(duzav.selectButton));
            EXPECT_FALSE(shown(duzav.unlockBtn));
            EXPECT_EQ(duzav.heroImg->widget().color.r, 1.0f);
            EXPECT_EQ(Config::getCharacterIndex(), 0);  // unlocking does not select
            EXPECT_FALSE(box().isShowing());
        } else {
            EXPECT_FALSE(Config::isCharacterUnlocked(1));
            EXPECT_EQ(stored("total_coin"), 2499);
            EXPECT_EQ(message(), "You need 2500 coins! ");
            EXPECT_EQ(text(box().okTxt), "OK");
        }
    }
}

// Both boxes have to be refreshed: the new choice locks its own button, and the former one becomes
// selectable again. Fighter 0 needs no unlock key for that.
TEST_F(EconomyScreens, SelectingAFighterHighlightsItAlone) {
    storedBefore = {{"unlocked_index_1", 1}};
    open("Market");
    toList();
    fighterBox(1).ClickSelect();
    EXPECT_EQ(Config::getCharacterIndex(), 1);
    EXPECT_EQ(text(fighterBox(1).selectTxt), "SELECTED");
    EXPECT_FALSE(usable(fighterBox(1).selectButton));
    EXPECT_EQ(text(fighterBox(0).selectTxt), "SELECT !");
    EXPECT_TRUE(usable(fighterBox(0).selectButton));
}

// Several checks can fail at once, and the message shows which ran first. In the last case both
// halves are at level 5, so the fusion check passes; owning level 1 then refuses level 5 before
// the 0 coins are looked at.
TEST_F(EconomyScreens, LevelPurchaseChecksFusionThenOrderThenCoins) {
    struct Case {
        const char* what;
        // owned is the level of the fighter being upgraded; owned0 and owned1 are the levels of
        // fighters 0 and 1, the fusion's two halves.
        int fighter, level, owned, owned0, owned1, coins;
        const char* message;
    };
    const Case cases[] = {
        {"owned 3, buying 5", 0, 5, 3, 1, 1, 99999, "Level 4 is required to upgrade to level 5"},
        {"owned 4, buying 5, too few coins", 0, 5, 4, 1, 1, 10, "Not enough Coin!"},
        // The fusion's own order and coins would also refuse: its check comes first.
        {"fusion without its halves", 2, 5, 1, 5, 4, 0, "Zor.O and Duzav.E level 5 are required to upgrade"},
        {"fusion with both halves, owned 1", 2, 5, 1, 5, 5, 0, "Level 4 is required to upgrade to level 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storedBefore = {{"total_coin", c.coins}, {"supersaiyanlevel", c.owned0}, {"supersaiyanlevel_1", c.owned1}};
        // Added last on purpose: for fighter 0 this is the same key as owned0's, and the case's
        // owned level has to be the one that stays.
        storedBefore.push_back({Config::superSaiyanLevelKey(c.fighter), c.owned});
        engine.reset();
        open("Market");
        market().buySSJGoku(c.level, 500, c.fighter);
        EXPECT_EQ(message(), c.message);
        // A refusal leaves both the coins and the level as they were.
        EXPECT_EQ(stored("total_coin"), c.coins);
        EXPECT_EQ(Config::getMaxSuperSaiyanLevelByIndex(c.fighter), c.owned);
        EXPECT_EQ(probe::sounds(*engine, "touchSound"), 1);
    }
}

// Each case owns the level just below the one bought, so the order check passes, and 5000 - 1200
// leaves 3800. Levels 21 and 22 are announced by name, others by number.
TEST_F(EconomyScreens, BoughtLevelsAreAnnouncedByNameAndTheGodLevelIsReported) {
    const std::pair<int, const char*> cases[] = {{21, "God"}, {22, "God SSJ"}, {7, "7"}};
    for (const auto& [level, caption] : cases) {
        SCOPED_TRACE(level);
        storedBefore = {{"total_coin", 5000}, {"supersaiyanlevel", level - 1}};
        engine.reset();
        open("Market");
        market().buySSJGoku(level, 1200, 0);
        EXPECT_EQ(message(), std::string("Cool! You are SUPER SAIYAN ") + caption);
        EXPECT_EQ(stored("total_coin"), 3800);
        EXPECT_EQ(stored("supersaiyanlevel"), level);
        EXPECT_EQ(Config::maxSuperSaiyanLevel, level);
        EXPECT_EQ(text(market().txtCoin), " 3 800");  // the pattern keeps its places
        EXPECT_EQ(probe::sounds(*engine, "newLevelSound"), 1);
        bool reported = false;
        for (const auto& s : engine->events().service)
            if (s.find("stormvane_god_level_bought") != std::string::npos) reported = true;
        // Checked in both directions: level 21 must be reported, and 22 and 7 must not.
        EXPECT_EQ(reported, level == 21);
    }
}

TEST_F(EconomyScreens, BuyingThroughALevelBoxDisablesItAndUpdatesTheFightersLevel) {
    storedBefore = {{"total_coin", 1000}};
    open("Market");
    HeroUpgradeBox& two = levelBox(0, 2);
    HeroUpgradeBox& three = levelBox(0, 3);
    ASSERT_EQ(two.price(), 0);  // level 2 of the first fighter is a gift
    EXPECT_EQ(text(two.priceTxt), "FREE");
    EXPECT_TRUE(shown(two.saleSigns[2]));
    // Level 3 can be pressed before level 2 is owned; the order is checked at the purchase, not by
    // disabling the button.
    EXPECT_TRUE(usable(three.buyBtn));
    two.ClickBuySSJ();
    EXPECT_FALSE(usable(two.buyBtn));
    EXPECT_EQ(stored("supersaiyanlevel"), 2);
    EXPECT_EQ(stored("total_coin"), 1000);
    EXPECT_EQ(text(fighterBox(0).levelTxt), "LEVEL: 2");
    // Goes through only because level 2 was bought just above.
    three.ClickBuySSJ();
    EXPECT_EQ(stored("total_coin"), 1000 - three.price());
    EXPECT_EQ(text(fighterBox(0).levelTxt), "LEVEL: 3");
}

TEST_F(EconomyScreens, SalePricesAreTruncatedSinglePrecisionProducts) {
    open("Market");
    HeroUpgradeBox& b = levelBox(0, 9);
    struct Case {
        int list, saleClass, price;
        bool free;
        int sign;  // the sale mark shown, -1 none
    };
    // Class 0 halves the list price, 1 leaves 30 percent of it, 2 makes it free and 3 is no sale.
    // The fraction is cut, not rounded: 15 at half price is 7.5 and costs 7.
    const Case cases[] = {
        {15, 1, 4, false, 1},  // 15 x 0.3 = 4.5
        {3, 1, 0, false, 1},   // 0.9 truncates to nothing, still written as a number
        {1, 0, 0, false, 0},   // 0.5 likewise
        {15, 0, 7, false, 0},       {15, 2, 0, true, 2}, {0, 3, 0, true, -1},  // a list price of 0 reads FREE
        {1234, 3, 1234, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.list) + " class " + std::to_string(c.saleClass));
        b.ssjPrice = c.list;
        b.saleOffLevel = c.saleClass;
        b._updatePrice();
        EXPECT_EQ(b.price(), c.price);
        // FREE depends on the sale class or a list price of 0, not on the result: a price that
        // truncates to 0 is still formatted as a number.
        if (c.free)
            EXPECT_EQ(text(b.priceTxt), "FREE");
        else
            EXPECT_EQ(text(b.priceTxt), formatNumber(c.price, "### ###"));
        // Classes 0 to 2 show the sign of the same index and hide the other two, so a box reused
        // with another class must clear its old sign.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(b.saleSigns[size_t(k)]->activeSelf(), k == c.sign) << k;
    }
}

TEST_F(EconomyScreens, TheCoinAndExperienceLabelsUseTheirPatterns) {
    storedBefore = {{"total_coin", 1234567}, {"exp_total", 98765}};
    open("Market");
    // A seven-digit total fills the leading place, so no space comes first as it does in " 3 800".
    // Experience is written without grouping.
    EXPECT_EQ(text(market().txtCoin), "1 234 567");
    EXPECT_EQ(text(market().expTxt), "98765");
}

// A negative total is read as 0, so even a charge of one coin is refused.
TEST_F(EconomyScreens, AStoredCoinTotalOutsideTheRangeIsHeldAtZero) {
    storedBefore = {{"total_coin", -40}};
    open("Market");
    EXPECT_EQ(market().totalCoin, 0);
    EXPECT_FALSE(market().decreaseCoin(1));
}
