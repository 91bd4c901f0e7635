// The coin shop over the store interface, the price list file, and coin
// totals held inside their range.
#include <filesystem>

#include "core/saturate.h"
#include "economy_fixture.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "screens/price_list.h"

namespace {

// Takes the reference before the pointer is moved; the object itself stays where it is, so the
// reference holds until the engine drops the store. Call it before open(), since opening the shop
// already consults the store.
sv::TestStoreProvider& useTestStore(sv::Engine& e) {
    auto p = std::make_unique<sv::TestStoreProvider>();
    auto& ref = *p;
    e.setStore(std::move(p));
    return ref;
}

}  // namespace

TEST_F(EconomyScreens, TheDesktopStoreSellsNothingAndSaysSoBeforeAnyPress) {
    storedBefore = {{"total_coin", 70}};
    open("BuyCoin");
    EXPECT_EQ(text(shop().packPriceTxts[0]), "$0.99");
    EXPECT_EQ(text(shop().statusTxt), "Purchases are not available on this device.");
    ASSERT_FALSE(shop().packBuyBtns.empty());
    for (const sv::ObjectRef& b : shop().packBuyBtns) {
        EXPECT_FALSE(usable(b));
        EXPECT_FALSE(engine->ui().click(*b.get()));  // a greyed button takes no press
    }
    // Calling the handler directly goes around the greyed button, so the refusal comes from the
    // purchase itself and has its own text.
    shop().ClickBuyPack(0);  // the operation itself still refuses
    EXPECT_EQ(text(shop().statusTxt), "Purchases are not available on this platform");
    EXPECT_EQ(stored("total_coin"), 70);
    EXPECT_EQ(text(shop().txtCoin), coinText(70));
    // A store that sells keeps the buttons usable.
    engine.reset();
    makeEngine();
    useTestStore(*engine);
    open("BuyCoin");
    for (const sv::ObjectRef& b : shop().packBuyBtns) EXPECT_TRUE(usable(b));
    EXPECT_EQ(text(shop().statusTxt), "");
}

// Three engines run one after another over the same data directory. A purchase leaves a mark under
// creditedKey(id) beside the coins, and that mark decides whether a repeated delivery is paid or
// just acknowledged.
TEST_F(EconomyScreens, ACompletedPurchaseIsCreditedOnceEvenIfTheGameDiesBeforeAcknowledging) {
    // The process id keeps test processes running at the same time out of each other's directory.
    dataDir = (std::filesystem::temp_directory_path() / ("sv-shop-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dataDir);
    storedBefore = {{"total_coin", 10}};
    makeEngine();
    // Emptied so that the later engines start from what is on disk and not from 10 coins again.
    storedBefore = {};
    auto& store = useTestStore(*engine);
    open("BuyCoin");
    shop().ClickBuyPack(1);
    // 10 stored coins plus 30000 from pack 1.
    EXPECT_EQ(stored("total_coin"), 30010);
    EXPECT_EQ(text(shop().statusTxt), "Thank you! Your coins have arrived.");
    EXPECT_EQ(store.acknowledged, std::vector<std::string>{"test-1"});
    EXPECT_TRUE(store.pending.empty());

    // Killed after the coins were written, before the store heard of it: the
    // store delivers the purchase again at the next start.
    const std::vector<sv::StorePurchase> undelivered = {{"stormvane.coins.pouch", "test-2"}};
    // Stands for the moment between writing and acknowledging: 30010 + 5000 for the pouch, with
    // the total and the mark for test-2 stored in one call. Coins without the mark would be paid
    // again.
    engine->prefs().setInts({{"total_coin", 35010}, {BuyCoinEventHandler::creditedKey("test-2"), 1}});
    makeEngine();
    auto& again = useTestStore(*engine);
    again.pending = undelivered;
    EXPECT_EQ(stored("total_coin"), 35010);  // what the disk holds
    open("BuyCoin");
    EXPECT_EQ(stored("total_coin"), 35010);  // not paid twice
    EXPECT_EQ(again.acknowledged, std::vector<std::string>{"test-2"});

    // Killed before anything was written: the new delivery is paid once.
    makeEngine();
    auto& third = useTestStore(*engine);
    // test-3 has no mark yet, so opening the shop pays it: 35010 + 5000 = 40010.
    third.pending = {{"stormvane.coins.pouch", "test-3"}};
    open("BuyCoin");
    EXPECT_EQ(stored("total_coin"), 40010);
    // A second pass over the deliveries must find nothing left to pay.
    shop().creditPending();
    EXPECT_EQ(stored("total_coin"), 40010);
    // The engine goes first, so that it no longer uses the directory when it is removed.
    engine.reset();
    std::filesystem::remove_all(dataDir);
}

TEST_F(EconomyScreens, APurchaseOfAnUnknownProductStaysWithTheStore) {
    makeEngine();
    auto& store = useTestStore(*engine);
    store.pending = {{"someone.elses.pack", "x-1"}};
    open("BuyCoin");
    EXPECT_EQ(stored("total_coin"), 0);
    // Neither paid nor acknowledged: acknowledging it would lose a purchase nobody was credited
    // for.
    EXPECT_EQ(store.pending.size(), 1u);
    EXPECT_TRUE(probe::logged(*engine, "unknown product someone.elses.pack"));
}

TEST_F(EconomyScreens, APurchaseNearTheTopOfTheRangeIsHeld) {
    // Just 3647 below the largest 32-bit value, so the pack would carry a plain sum past the end.
    storedBefore = {{"total_coin", 2147480000}};
    makeEngine();
    useTestStore(*engine);
    open("BuyCoin");
    shop().ClickBuyPack(2);
    EXPECT_EQ(stored("total_coin"), 2147483647);
}

TEST_F(EconomyScreens, ShopBackReturnsToTheScreenThatOpenedIt) {
    for (const char* from : {"Market", "FreeCoin"}) {
        SCOPED_TRACE(from);
        engine.reset();
        // A static field, so it can be set while no engine exists; the shop reads it to find its
        // way back.
        BuyCoinEventHandler::fromScene = from;
        open("BuyCoin");
        backKey();
        EXPECT_EQ(requested(), std::vector<std::string>{from});
    }
}

TEST(CoinArithmetic, TotalsAreHeldInsideTheirRange) {
    struct Case {
        int32_t total;
        int64_t amount;
        int32_t want;
        bool held;
    };
    // held reports a cut result, not a limit merely reached: 100 - 100 is exactly 0 and not held,
    // 100 - 101 is cut to 0 and held. The two INT64 rows would fail if the amount were narrowed to
    // 32 bits first.
    const Case cases[] = {
        {100, 500, 600, false},
        {100, -100, 0, false},
        {100, -101, 0, true},
        {2147483000, 1000, 2147483647, true},
        {-5, 10, 10, false},  // a negative stored total counts as 0
        {0, INT64_MAX, 2147483647, true},
        {2147483647, INT64_MIN, 0, true},
    };
    for (const Case& c : cases) {
        bool held = false;
        EXPECT_EQ(sat::addCoins(c.total, c.amount, &held), c.want) << c.total << " + " << c.amount;
        EXPECT_EQ(held, c.held) << c.total << " + " << c.amount;
    }
    // Unlike addCoins, add keeps negative results and stops at both ends of the 32-bit range.
    EXPECT_EQ(sat::add(2147483647, 1), 2147483647);
    EXPECT_EQ(sat::add(-2147483647 - 1, -1), -2147483647 - 1);
    EXPECT_EQ(sat::add(-5, 3), -2);
}

TEST(PriceListFile, TheShippedListSellsEveryLevelOfEveryFighter) {
    sv::Log log;
    log.setQuiet(true);
    PriceList list;
    ASSERT_TRUE(list.load(std::string(SV_SOURCE_DIR) + "/data/economy.json", log));
    ASSERT_EQ(list.fighters.size(), 6u);
    EXPECT_EQ(list.fighters[0].unlockPrice, 0);
    for (const FighterOffer& f : list.fighters) {
        SCOPED_TRACE(f.name);
        // Levels start at 2, so index i holds level i + 2 and the last two entries are levels 21
        // and 22.
        ASSERT_EQ(f.levels.size(), 21u);
        EXPECT_EQ(f.levels.front().level, 2);
        EXPECT_EQ(f.levels[19].caption, "God");
        EXPECT_EQ(f.levels[20].caption, "God SSJ");
        for (const LevelOffer& lv : f.levels) EXPECT_FALSE(lv.comingSoon) << lv.level;
    }
    EXPECT_EQ(list.coinPacks.size(), 3u);
}

TEST(PriceListFile, BadEntriesAreReportedAndNeverSoldAtAWrongPrice) {
    sv::Log log;
    log.setQuiet(true);
    // Switched on before the first parse, because the errors of the two failing lists are counted
    // at the end too.
    log.setRecording(true);
    PriceList list;
    EXPECT_FALSE(list.parse("{not json", "test", log));
    EXPECT_TRUE(list.fighters.empty());
    EXPECT_FALSE(list.parse(R"({"fighters": []})", "test", log));
    // The five level entries become levels 2 to 6, and sales are keyed by level, not index: "2"
    // applies to levels[0] and "6" to levels[4].
    ASSERT_TRUE(list.parse(R"({"fighters": [
        {"name": "A", "unlockPrice": -5, "levels": [10, -1, "x", 3.5, 40], "sales": {"2": "half", "6": "most"}}],
        "coinPacks": [{"id": "p", "coins": 0}, {"coins": 5}, {"id": "q", "coins": 9, "price": "$1"}]})",
                           "test", log));
    const FighterOffer& f = list.fighters[0];
    EXPECT_TRUE(f.comingSoon);  // no valid unlock price
    ASSERT_EQ(f.levels.size(), 5u);
    EXPECT_EQ(f.levels[0].saleOffLevel, 0);
    EXPECT_FALSE(f.levels[0].comingSoon);
    // -1, "x" and 3.5 are no valid prices; their entries stay in place unsold, so 40 still belongs
    // to level 6.
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(f.levels[size_t(k)].comingSoon) << k;
    EXPECT_EQ(f.levels[4].price, 40);
    EXPECT_EQ(f.levels[4].saleOffLevel, 3);  // an unknown sale leaves the list price
    // The pack with 0 coins and the one without an id are dropped.
    ASSERT_EQ(list.coinPacks.size(), 1u);
    EXPECT_EQ(list.coinPacks[0].id, "q");
    int errors = 0;
    for (const auto& line : log.recorded())
        if (line.find("Price list test") != std::string::npos) ++errors;
    // Two failed parses, one unlock price, three level prices, one unknown sale and two coin
    // packs: 9 lines.
    EXPECT_EQ(errors, 2 + 1 + 3 + 1 + 2);
}
