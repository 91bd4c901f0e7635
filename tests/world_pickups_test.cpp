// Field coins, reward coins and the healing beans.
#include <map>
#include <set>

#include "enemies_fixture.h"

namespace {
// Coins and beans are found by these exact object names, so they must match what the game gives
// its clones.
const char* kReward = "GameManager.coinAutoTemplate (clone)";
const char* kBean = "GameManager.zensuBean (clone)";
}  // namespace

TEST_F(StageScene, RewardBatchesOfTenEveryHalfSecondAndEachCoinCountsOnArrival) {
    boot(0);
    calm();
    struct Case {
        int reward;
        int coins;
    };
    // Only whole tens are paid: 9 gives nothing, 25 gives two batches and 50 gives five. The fifth
    // batch leaves about two seconds in, so five seconds also cover its flight.
    for (const Case c : {Case{9, 0}, Case{25, 20}, Case{50, 50}}) {
        SCOPED_TRACE(c.reward);
        // The score runs on from case to case, so each one is measured as a difference.
        const int before = score()->coinCount;
        gm()->rewardCoin(c.reward);
        frames(1);
        EXPECT_EQ(count(kReward), c.coins ? 10 : 0);  // the first batch at once
        seconds(5);
        EXPECT_EQ(count(kReward), 0);
        EXPECT_EQ(score()->coinCount - before, c.coins);
    }
    Config::isDoubleCoin = true;
    gm()->rewardCoin(10);
    seconds(3);
    // The three cases left 0 + 20 + 50 = 70, and the ten coins now count twice.
    EXPECT_EQ(score()->coinCount, 70 + 20);
}

TEST_F(StageScene, RewardCoinsWaitWhilePaused) {
    boot(0);
    calm();
    gm()->rewardCoin(10);
    frames(1);
    // The pause comes once the batch is out, so it must hold coins already in flight: all ten
    // remain and none is counted until play resumes.
    Config::setPauseGame();
    seconds(3);
    EXPECT_EQ(count(kReward), 10);
    EXPECT_EQ(score()->coinCount, 0);
    Config::setStartGame();
    seconds(3);
    EXPECT_EQ(score()->coinCount, 10);
}

TEST_F(StageScene, CollectedFieldCoinIsPlacedAgainFurtherRight) {
    boot(0);
    calm();
    sv::GameObject* obj = first("Coin0");
    ASSERT_NE(obj, nullptr);
    obj->setActive(true);
    auto* coin = obj->get<Coin>();
    std::set<int> xs;
    for (int i = 0; i < 40; ++i) {
        obj->setPosition({-15, 0, 1});  // where the hero's pickup puts it
        frames(1);
        float x = obj->position().x;
        // Adding 0.5 before the cut rounds to the nearest whole unit, so a small offset doesn't
        // make a new place.
        xs.insert(int(x + 0.5f));
        EXPECT_GE(coin->moveSpeed.x, coin->minSpeed.x);
        EXPECT_LE(coin->moveSpeed.x, coin->maxSpeed.x);
        EXPECT_EQ(obj->position().y, Config::heroLinesY[size_t(coin->line)]);
    }
    for (int x : xs) EXPECT_TRUE(x == 20 || x == 40 || x == 60 || x == 80) << x;
    // There are four possible places; asking for three of them in 40 rounds leaves room for an
    // unlucky draw.
    EXPECT_GE(xs.size(), 3u);
}

TEST_F(StageScene, MagnetPullsOnlyCoinsOnTheScreen) {
    boot(0);
    calm();
    sv::GameObject* obj = first("Coin0");
    obj->setActive(true);
    auto* coin = obj->get<Coin>();
    // With no speed of its own, the coin can change height only through the magnet.
    coin->moveSpeed = {0, 0, 0};
    Config::isMagnet = true;
    // One unit beyond the right edge of the screen, where the height must stay exactly as set.
    obj->setPosition({Config::vTopRight.x + 1, 2.9f, 1});
    frames(1);
    EXPECT_FLOAT_EQ(obj->position().y, 2.9f);
    obj->setPosition({3, 2.9f, 1});
    frames(1);
    EXPECT_LT(obj->position().y, 2.9f);  // towards the hero at the middle lane
}

TEST_F(StageScene, EachOfTheThreeBeansDrawsOnlyItsOwnModes) {
    boot(0);
    std::vector<MagicBean*> beans;
    for (const auto& o : engine->objects())
        if (!o->isTemplate() && !o->destroyed() && o->name() == kBean) beans.push_back(o->get<MagicBean>());
    ASSERT_EQ(beans.size(), 3u);
    // The sets are matched to the beans by their order among the engine's objects, so creation
    // order matters here.
    const std::set<int> allowed[3] = {{0, 1, 2, 3, 4, 6, 7}, {0, 1, 2}, {4, 6, 7}};
    for (int i = 0; i < 3; ++i) {
        std::map<int, int> seen;
        int last = beans[size_t(i)]->beanMode, repeats = 0;
        for (int n = 0; n < 600; ++n) {
            beans[size_t(i)]->randomBeanMode();
            int m = beans[size_t(i)]->beanMode;
            ++seen[m];
            // Mode 4 may follow itself, because a draw of 4 and a draw of 5 both end as 4. Any
            // other repeat is an error.
            if (m == last && m != 4) ++repeats;
            last = m;
        }
        SCOPED_TRACE(i);
        EXPECT_EQ(repeats, 0);
        std::set<int> modes;
        for (auto [m, k] : seen) modes.insert(m);
        EXPECT_EQ(modes, allowed[i]);
        // Roughly even draws; mode 4 also takes the draws of 5.
        for (auto [m, k] : seen) EXPECT_GT(k, 600 / int(allowed[i].size()) / 3) << "mode " << m;
    }
    // The picture follows the mode.
    MagicBean* b = beans[1];
    b->setBeanMode(2);
    EXPECT_EQ(b->gameObject().sprite().sprite, engine->assets().sheet("Sprites/dragonbean")[2]);
}

TEST_F(StageScene, TutorialBeanTakesTheForcedModeAndEntersAtTen) {
    boot(0, true);
    ASSERT_NE(gm()->_tutBean.get(), nullptr);
    auto* bean = gm()->_tutBean->get<MagicBean>();
    // A forced mode overrides both the random draw and the rule against repeats, so five calls in
    // a row give 7.
    MagicBean::forceBeanMode = 7;
    for (int i = 0; i < 5; ++i) {
        bean->randomBeanMode();
        EXPECT_EQ(bean->beanMode, 7);
    }
    bean->startMagicBeanFlying();
    EXPECT_FLOAT_EQ(bean->gameObject().position().x, 10.0f);
    EXPECT_TRUE(bean->gameObject().activeSelf());
}

TEST_F(StageScene, BeanHidesAfterItsPassAndComesBackWithinItsWait) {
    boot(0);
    std::vector<sv::GameObject*> beans;
    for (const auto& o : engine->objects())
        if (!o->isTemplate() && !o->destroyed() && o->name() == kBean) beans.push_back(o.get());
    ASSERT_EQ(beans.size(), 3u);
    sv::GameObject* first = beans[0];
    EXPECT_FALSE(first->activeSelf());
    auto* bean = first->get<MagicBean>();
    // Drops whatever flight was planned during boot, so that only the plan made next decides the
    // timing.
    bean->cancelInvoke();
    bean->planToFly();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FLOAT_EQ(first->position().x, -20.0f);
    seconds(bean->baseStartTime - 0.1);
    EXPECT_FALSE(first->activeSelf());
    // Together with the wait above this comes to baseRepeatTime + 0.1 seconds, just past the
    // latest moment for the return.
    seconds(bean->baseRepeatTime - bean->baseStartTime + 0.2);
    EXPECT_TRUE(first->activeSelf());
}
