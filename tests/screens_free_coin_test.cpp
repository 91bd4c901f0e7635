// The free-coin screen: one-shot and repeatable rewards, their messages, the
// watch countdown, back; and the sister-game offer over the market.
#include "economy_fixture.h"
#include "platform/services/ads.h"

namespace {
using Op = void (FreeCoinEventHandler::*)();
}

TEST_F(EconomyScreens, OneShotRewardsPayOnceAndStayDisabled) {
    const std::pair<const char*, std::pair<Op, sv::ObjectRef FreeCoinEventHandler::*>> cases[] = {
        {"is_shared", {&FreeCoinEventHandler::ClickFreeShare, &FreeCoinEventHandler::shareBtn}},
        {"is_liked", {&FreeCoinEventHandler::ClickFreeLike, &FreeCoinEventHandler::likeBtn}},
        {"is_gplus", {&FreeCoinEventHandler::ClickFreeGplus, &FreeCoinEventHandler::gplusBtn}},
        {"is_gplusshared", {&FreeCoinEventHandler::ClickFreeGplusShare, &FreeCoinEventHandler::gplusShareBtn}},
        {"is_tweet", {&FreeCoinEventHandler::ClickFreeTweet, &FreeCoinEventHandler::tweetBtn}},
    };
    for (const auto& [key, what] : cases) {
        SCOPED_TRACE(key);
        const auto [op, button] = what;
        storedBefore = {{"total_coin", 100}};
        engine.reset();
        open("FreeCoin");
        FreeCoinEventHandler& f = freeCoin();
        (f.*op)();
        EXPECT_EQ(stored(key), 1);
        EXPECT_EQ(stored("total_coin"), 600);       // paid and written at once
        EXPECT_EQ(text(f.txtCoin), coinText(100));  // the label follows with the message
        EXPECT_TRUE(usable(f.*button));
        EXPECT_EQ(engine->events().links.size(), 1u);
        (f.*op)();  // a second press before the message pays nothing
        EXPECT_EQ(stored("total_coin"), 600);
        seconds(1.05);
        EXPECT_FALSE(usable(f.*button));
        EXPECT_EQ(text(f.txtCoin), coinText(600));
        EXPECT_EQ(message(), "You got 500 coins!\nLike us? Please rate us 5 stars!");
        EXPECT_TRUE(shown(box().rateBtn));
        // The next visit finds it done.
        open("FreeCoin");
        EXPECT_FALSE(usable(freeCoin().*button));
    }
}

TEST_F(EconomyScreens, RatingAndTheInstallsPayOnceAndStayPressableForTheirPages) {
    struct Case {
        const char* what;
        Op op;
        sv::ObjectRef FreeCoinEventHandler::*card;
        int reward;
        const char* paid;   // the message a second after the paying press
        const char* again;  // the message of a later press
        const char* link;
    };
    const Case cases[] = {
        {"rate", &FreeCoinEventHandler::ClickFreeRate, &FreeCoinEventHandler::rateBtn, 500,
         "You got 500 coins. \n Thanks", "Thanks for rating us!", "stormvane"},
        {"gridmoth", &FreeCoinEventHandler::ClickFreeGridmoth, &FreeCoinEventHandler::gridmothBtn, 700,
         "You got 700 coins. \n Thanks", "You already got the coins for this game.\nEnjoy it!", "gridmoth"},
        {"pebblewing", &FreeCoinEventHandler::ClickFreePebblewing, &FreeCoinEventHandler::pebblewingBtn, 700,
         "You got 700 coins. \n Thanks", "You already got the coins for this game.\nEnjoy it!", "pebblewing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.reset();
        storedBefore = {};
        open("FreeCoin");
        sv::GameObject* card = (freeCoin().*c.card).get();
        ASSERT_NE(card, nullptr);
        (freeCoin().*c.op)();
        (freeCoin().*c.op)();  // a second press in the same frame pays nothing more
        EXPECT_EQ(stored("total_coin"), c.reward);
        seconds(1.05);
        EXPECT_EQ(message(), c.paid);
        // Every later press, on this visit or the next, opens the page again and pays nothing.
        for (int visit = 0; visit < 2; ++visit) {
            if (visit) open("FreeCoin");
            card = (freeCoin().*c.card).get();
            EXPECT_TRUE(usable(freeCoin().*c.card));
            EXPECT_EQ(card->findChild(card->name() + ".reward")->widget().text, "Reward taken");
            EXPECT_FALSE(card->findChild(card->name() + ".coin")->activeSelf());
            engine->events().clear();
            (freeCoin().*c.op)();
            seconds(1.05);
            EXPECT_EQ(stored("total_coin"), c.reward);
            EXPECT_EQ(message(), c.again);
            ASSERT_EQ(engine->events().links.size(), 1u);
            EXPECT_NE(engine->events().links.back().find(c.link), std::string::npos);
        }
    }
    EXPECT_EQ(stored("is_install_pebblewing"), 1);  // the offer over the market is not shown again either
}

TEST_F(EconomyScreens, ALinkThatCannotOpenPaysNothingAndSaysSo) {
    const std::pair<const char*, Op> cases[] = {{"rate", &FreeCoinEventHandler::ClickFreeRate},
                                                {"share", &FreeCoinEventHandler::ClickFreeShare},
                                                {"gridmoth", &FreeCoinEventHandler::ClickFreeGridmoth}};
    for (const auto& [what, op] : cases) {
        SCOPED_TRACE(what);
        engine.reset();
        open("FreeCoin");
        engine->setLinkOpener([](const std::string&) { return false; });  // a desktop without a browser
        (freeCoin().*op)();
        seconds(1.05);
        EXPECT_EQ(stored("total_coin"), 0);
        EXPECT_EQ(message(), "Could not open the page.\nNo web browser was found.");
        EXPECT_EQ(stored("is_rated") + stored("is_shared") + stored("is_install_gridmoth"), 0);
    }
}

TEST_F(EconomyScreens, RatingShowsThanksAtOnceThenTheRewardAndLaterRewardsThankToo) {
    open("FreeCoin");
    freeCoin().ClickFreeRate();
    EXPECT_EQ(message(), "Thanks for rating us!");
    EXPECT_TRUE(opened(Config::rateWebURL));
    seconds(1.05);
    EXPECT_EQ(message(), "You got 500 coins. \n Thanks");
    freeCoin().ClickFreeLike();
    seconds(1.05);
    EXPECT_EQ(message(), "You got 500 coins. \n Thanks");  // rated already: no request to rate
}

TEST_F(EconomyScreens, LeavingBeforeTheMessageKeepsTheCoins) {
    open("FreeCoin");
    freeCoin().ClickFreeShare();
    open("FreeCoin");
    seconds(1.5);
    EXPECT_FALSE(box().isShowing());
    EXPECT_EQ(stored("total_coin"), 500);
    EXPECT_EQ(text(freeCoin().txtCoin), coinText(500));
}

TEST_F(EconomyScreens, FreeCoinBackClosesAMessageFirstThenReturnsWhereItWasOpenedFrom) {
    for (const char* from : {"title", "market"}) {
        SCOPED_TRACE(from);
        engine.reset();
        Config::fromSceneToFree = from;
        open("FreeCoin");
        freeCoin().showRateUsBox();
        backKey();
        EXPECT_FALSE(box().isShowing());
        EXPECT_TRUE(requested().empty());
        backKey();
        EXPECT_EQ(requested(), std::vector<std::string>{std::string(from) == "title" ? "Title" : "Market"});
    }
}

TEST_F(EconomyScreens, TheWatchButtonShowsALoadedAdvertisementPaysWhenItClosesAndCountsDown) {
    open("FreeCoin");
    FreeCoinEventHandler& f = freeCoin();
    f.ClickFreeWatch();  // nothing loaded: said so, nothing paid, the button still usable
    frames(1);
    EXPECT_TRUE(box().isShowing());
    EXPECT_TRUE(usable(f.watchBtn));
    EXPECT_EQ(stored("total_coin"), 0);
    box().ClickOK();

    loadAnAdvertisement();
    ASSERT_TRUE(engine->ads().isLoaded());
    f.ClickFreeWatch();
    EXPECT_FALSE(usable(f.watchBtn));
    EXPECT_TRUE(engine->ads().covering());
    seconds(0.5);
    EXPECT_EQ(stored("total_coin"), 0);  // paid when it closes, not before
    seconds(0.6);
    engine->input().keyDown[int(sv::Key::Back)] = true;
    frames(2);
    EXPECT_FALSE(engine->ads().covering());
    EXPECT_EQ(stored("total_coin"), f.rewardFreeWatch);
    EXPECT_EQ(text(f.watchTxt), "Wait 20s");
    EXPECT_TRUE(f.isInvoking("waitAdsCountDown"));
    EXPECT_TRUE(engine->ads().isLoaded() || static_cast<sv::HouseAds&>(engine->ads()).loading());
    seconds(20.1);
    EXPECT_EQ(text(f.watchTxt), "View Ads");
    EXPECT_TRUE(usable(f.watchBtn));

    // The countdown as the advertising flow runs it.
    f.waitAdsCount = 3;
    f.invokeRepeating("waitAdsCountDown", 1, 1);
    seconds(1.02);
    EXPECT_EQ(text(f.watchTxt), "Wait 2s");
    seconds(1);
    EXPECT_EQ(text(f.watchTxt), "Wait 1s");
    f.waitAdsCount = 1;
    f.waitAdsCountDown();  // from 1: the wait caption with 0 s, replaced in the same call
    EXPECT_EQ(text(f.watchTxt), "View Ads");
    EXPECT_TRUE(usable(f.watchBtn));
    EXPECT_FALSE(f.isInvoking("waitAdsCountDown"));
}

TEST_F(EconomyScreens, TheWaitBetweenTwoAdvertisementsOutlastsLeavingTheScreen) {
    open("FreeCoin");
    loadAnAdvertisement();
    freeCoin().ClickFreeWatch();
    seconds(1.2);
    engine->input().keyDown[int(sv::Key::Back)] = true;  // closes the advertisement
    frames(2);
    ASSERT_EQ(stored("total_coin"), freeCoin().rewardFreeWatch);
    seconds(5);
    open("Title");
    seconds(3);
    open("FreeCoin");  // about 12 s of the 20 are left
    FreeCoinEventHandler& f = freeCoin();
    EXPECT_FALSE(usable(f.watchBtn));
    EXPECT_EQ(text(f.watchTxt), "Wait 12s");
    seconds(11.5);
    EXPECT_FALSE(usable(f.watchBtn));
    seconds(0.6);
    EXPECT_TRUE(usable(f.watchBtn));
    EXPECT_EQ(text(f.watchTxt), "View Ads");
}

TEST_F(EconomyScreens, TheOfferMeetsThePlayerOnceAnApplicationRunAndPaysOnce) {
    // However fast the install button is tapped again (in the same frame, 150 ms later), it pays once.
    for (int secondTapFrames : {0, 9}) {
        SCOPED_TRACE(secondTapFrames);
        MarketEventHandler::offerShownThisRun = false;
        storedBefore = {{"total_coin", 200}};
        engine.reset();
        open("Market");
        SpecialOfferBox& offer = *engine->findAny("SpecialOfferBox")->get<SpecialOfferBox>();
        offer.ClickInstall();
        frames(secondTapFrames);
        offer.ClickInstall();
        seconds(1);
        EXPECT_EQ(stored("total_coin"), 1200);
        EXPECT_EQ(engine->events().links.size(), 1u);
    }
    MarketEventHandler::offerShownThisRun = false;
    storedBefore = {{"total_coin", 200}};
    engine.reset();
    open("Market");
    sv::GameObject* offerObj = engine->findAny("SpecialOfferBox");
    SpecialOfferBox& offer = *offerObj->get<SpecialOfferBox>();
    EXPECT_TRUE(offerObj->activeSelf());
    offer.ClickInstall();
    EXPECT_EQ(stored("is_install_pebblewing"), 1);
    EXPECT_TRUE(opened(Config::pebblewingWebURL));
    EXPECT_EQ(stored("total_coin"), 200);
    seconds(0.55);
    EXPECT_EQ(stored("total_coin"), 1200);
    EXPECT_EQ(text(offer.infoTxt), "YOU GOT 1000 COINS!");
    EXPECT_EQ(text(offer.coinTxt), coinText(1200));
    EXPECT_FALSE(usable(offer.installBtn));
    // The market under the box spends from the new total, not from the one it opened with.
    EXPECT_EQ(text(market().txtCoin), coinText(1200));
    ASSERT_TRUE(market().decreaseCoin(100));
    EXPECT_EQ(stored("total_coin"), 1100);
    backKey();  // back closes the box first
    EXPECT_FALSE(offerObj->activeSelf());
    EXPECT_TRUE(requested().empty());
    // Not again in this run, and never once followed.
    MarketEventHandler::offerShownThisRun = false;
    open("Market");
    EXPECT_FALSE(engine->findAny("SpecialOfferBox")->activeSelf());
}
