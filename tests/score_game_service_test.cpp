// The leaderboard and stage achievements as the run reports them, through the
// local provider: an accepted achievement is never sent again, a refused one
// is sent again next time, and nothing goes out while signed out.
#include <gtest/gtest.h>

#include "core/config.h"
#include "platform/engine.h"
#include "services/game_play_service.h"

namespace {
// Each test gets a new engine, but the provider comes from a static accessor and can outlast it,
// so SetUp and TearDown both set its two switches back to true and a test may leave them changed.
struct ServiceFixture : ::testing::Test {
    sv::Engine engine{[] {
        sv::EngineOptions o;
        o.quietLog = true;
        o.recordEvents = true;
        return o;
    }()};
    LocalGamePlayProvider& local = MyGamePlayService::localProvider();
    void SetUp() override {
        Config::bind(engine);
        MyGamePlayService::bind(engine);
        local.signedIn = true;
        local.accept = true;
    }
    void TearDown() override {
        local.signedIn = true;
        local.accept = true;
        // The engine is a fixture member, destroyed only after TearDown, so the service lets go of
        // it while it still exists.
        MyGamePlayService::unbind(engine);
    }
    // Counts attempts since the events were last cleared, refused ones included.
    size_t sent() { return engine.events().service.size(); }
};
}  // namespace

TEST_F(ServiceFixture, StageCounterAfterAWinPicksTheAchievement) {
    struct Case {
        int counter;
        const char* id;  // nullptr: nothing is reported
    };
    // 2, 4 and 16 each come directly after a reporting counter and must send nothing.
    const Case cases[] = {{1, GPGSIDs::achievement_first_level_completed}, {2, nullptr},
                          {3, GPGSIDs::achievement_completed_3_levels},    {4, nullptr},
                          {7, GPGSIDs::achievement_completed_7_levels},    {10, GPGSIDs::achievement_completed_10_levels},
                          {15, GPGSIDs::achievement_fight_with_gods},      {16, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        // Both are emptied so that sent() counts this case alone and no accepted mark from an
        // earlier case remains.
        engine.events().clear();
        engine.prefs().deleteAll();
        Config::setCurrentStage(c.counter);
        MyGamePlayService::reportAchievementBaseOnStage();
        if (!c.id) {
            EXPECT_EQ(sent(), 0u);
            continue;
        }
        ASSERT_EQ(sent(), 1u);
        EXPECT_NE(engine.events().service[0].find(c.id), std::string::npos);
        EXPECT_EQ(engine.prefs().getInt(std::string("archivement_") + c.id, 0), 1);
    }
}

// The events are not cleared between the steps, so the counts add up: 0 signed out, 1 after the
// refusal, 2 after the acceptance, 3 with the score.
TEST_F(ServiceFixture, AnAchievementIsSentUntilItIsAcceptedOnceAndNeverWhileSignedOut) {
    const std::string key = std::string("archivement_") + GPGSIDs::achievement_completed_3_levels;
    local.signedIn = false;
    MyGamePlayService::reportArchivement(3);
    MyGamePlayService::reportScore(500);
    EXPECT_EQ(sent(), 0u);
    EXPECT_FALSE(engine.prefs().hasKey(key));

    local.signedIn = true;
    local.accept = false;
    MyGamePlayService::reportArchivement(3);
    EXPECT_EQ(sent(), 1u);
    EXPECT_FALSE(engine.prefs().hasKey(key));  // refused: tried again next time

    local.accept = true;
    MyGamePlayService::reportArchivement(3);
    MyGamePlayService::reportArchivement(3);
    // Two calls add one: the first is accepted and stores the key, which stops the second.
    EXPECT_EQ(sent(), 2u);
    EXPECT_EQ(engine.prefs().getInt(key, 0), 1);

    MyGamePlayService::reportScore(500);
    ASSERT_EQ(sent(), 3u);
    EXPECT_EQ(engine.events().service[2], std::string("score ") + GPGSIDs::leaderboard_stormvane + " 500");
}
