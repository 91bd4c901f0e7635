// The leaderboard and achievements as the game reports them, through the local
// game service: an accepted achievement is never sent again, a refused one is
// sent again on the next event, nothing goes out while signed out, answers
// come on a later frame, and the service's own file survives a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/config.h"
#include "platform/core/engine.h"
#include "platform/services/game_service.h"
#include "platform/ui/ui.h"
#include "services/game_play_service.h"

namespace {
namespace fs = std::filesystem;

// Plays game events through MyGamePlayService and checks what reaches the local game service, what
// the game remembers and what the service keeps on file. The engine made from these options
// records service events, which sent() counts, and frames() lets the delayed answers arrive. An
// accepted achievement leaves two traces: a mark in the game's preferences, which stops it from
// being sent again, and an unlocked entry in the service itself. Config and MyGamePlayService are
// called without an engine, so bindTo must run for each new engine before they are used.
sv::EngineOptions opts(const std::string& dir = {}) {
    sv::EngineOptions o;
    o.quietLog = true;
    o.recordEvents = true;
    o.dataDir = dir;
    return o;
}

// Each test gets a new engine. Tests that need a data folder replace it and bind again, and
// TearDown unbinds whichever engine is current.
struct ServiceFixture : ::testing::Test {
    std::unique_ptr<sv::Engine> engine = std::make_unique<sv::Engine>(opts());
    void SetUp() override { bindTo(*engine); }
    void TearDown() override { MyGamePlayService::unbind(*engine); }
    void bindTo(sv::Engine& e) {
        Config::bind(e);
        MyGamePlayService::bind(e);
    }
    // The cast is unchecked and relies on the engine having been set up with the local service.
    sv::LocalGameService& local() { return static_cast<sv::LocalGameService&>(engine->gameService()); }
    // Counts the events since the last clear, refusals included: an accepted report adds one
    // event, a refused one adds two.
    size_t sent() { return engine->events().service.size(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame();
    }
    // The spelling of the prefix is part of the stored key and must stay the same as what the
    // service writes.
    std::string key(const char* id) { return std::string("archivement_") + id; }
};

// A temporary data folder of the test's own.
struct TempDir {
    // Emptied before use and removed at the end of the test. The process id and the test name keep
    // parallel runs apart.
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("sv-service-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};
}  // namespace

TEST_F(ServiceFixture, StageCounterAfterAWinPicksTheAchievement) {
    struct Case {
        int counter;
        const char* id;  // nullptr: nothing is reported
    };
    // Counters 0 and 1 both stand for the first level, and numbers between the milestones, such as
    // 2 and 4, report nothing.
    const Case cases[] = {{0, GPGSIDs::achievement_first_level_completed},
                          {1, GPGSIDs::achievement_first_level_completed},
                          {2, nullptr},
                          {3, GPGSIDs::achievement_completed_3_levels},
                          {4, nullptr},
                          {7, GPGSIDs::achievement_completed_7_levels},
                          {10, GPGSIDs::achievement_completed_10_levels},
                          {15, GPGSIDs::achievement_fight_with_gods},
                          {16, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        engine->events().clear();
        // The mark of an accepted achievement lives here. Without this, counter 1 would send
        // nothing, as counter 0 has just had the same achievement accepted.
        engine->prefs().deleteAll();
        Config::setCurrentStage(c.counter);
        MyGamePlayService::reportAchievementBaseOnStage();
        frames(2);
        if (!c.id) {
            EXPECT_EQ(sent(), 0u);
            continue;
        }
        ASSERT_EQ(sent(), 1u);
        EXPECT_EQ(engine->events().service[0], std::string("achievement ") + c.id + " 100");
        EXPECT_EQ(engine->prefs().getInt(key(c.id), 0), 1);
    }
}

TEST_F(ServiceFixture, LevelIndexPicksTheAchievementAndOthersReportNothing) {
    // Here the level index decides, not the stage counter, and the tables differ: the fight with
    // gods is index 11 here but counter 15 above.
    const std::pair<int, const char*> cases[] = {
        {1, GPGSIDs::achievement_first_level_completed}, {2, nullptr},  {11, GPGSIDs::achievement_fight_with_gods},
        {12, GPGSIDs::achievement_super_saiyan_god},     {13, nullptr}, {0, nullptr}};
    for (auto [level, id] : cases) {
        SCOPED_TRACE(level);
        engine->events().clear();
        MyGamePlayService::reportArchivement(level);
        // No frame has run yet: the report is recorded inside the call, and just the answer comes
        // later. The preferences need no clearing, as no achievement appears twice.
        EXPECT_EQ(sent(), id ? 1u : 0u);
        if (id) {
            EXPECT_NE(engine->events().service[0].find(id), std::string::npos);
        }
    }
}

TEST_F(ServiceFixture, AnswersComeOnALaterFrameNeverInsideTheCall) {
    const std::string k = key(GPGSIDs::achievement_completed_3_levels);
    MyGamePlayService::reportArchivement(3);
    // The mark must wait for the answer. Set at once, it would also stick to a report that is
    // refused later, and that report would not be repeated.
    EXPECT_FALSE(engine->prefs().hasKey(k));
    EXPECT_EQ(local().pendingAnswers(), 1);
    frames(2);  // the frame the call was made in ends first
    EXPECT_EQ(engine->prefs().getInt(k, 0), 1);
    EXPECT_EQ(local().pendingAnswers(), 0);
}

TEST_F(ServiceFixture, SignedOutNothingGoesOutThenSignedInItIsSentAndOnceAcceptedNeverAgain) {
    const std::string k = key(GPGSIDs::achievement_completed_3_levels);
    // Two separate switches have the same effect: one in the game's preferences, the other in the
    // engine's settings.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "is_service_auth 0" : "signed out in the settings");
        engine->events().clear();
        if (way == 0)
            engine->prefs().setInt("is_service_auth", 0);
        else
            engine->settings().setInt("game_service_signed_out", 1);
        MyGamePlayService::reportArchivement(3);
        MyGamePlayService::reportScore(500);
        MyGamePlayService::showLeaderBoard();
        MyGamePlayService::showArchivementUI();
        frames(2);
        EXPECT_EQ(sent(), 0u);
        EXPECT_FALSE(engine->prefs().hasKey(k));
        EXPECT_TRUE(local().board().empty());
        EXPECT_FALSE(local().covering());
        // Both keys are removed whichever was set, so the second pass tests its own switch alone
        // and the code after the loop runs signed in. A missing key counts as signed in.
        engine->prefs().deleteKey("is_service_auth");
        engine->settings().deleteKey("game_service_signed_out");
    }

    MyGamePlayService::reportArchivement(3);
    frames(2);
    EXPECT_EQ(engine->prefs().getInt(k, 0), 1);
    EXPECT_TRUE(local().unlocked(GPGSIDs::achievement_completed_3_levels));
    MyGamePlayService::reportArchivement(3);  // replaying the stage: nothing more
    frames(2);
    // The events were last cleared in the second pass, which sent nothing, so the single event is
    // the first report and the replay added none.
    EXPECT_EQ(sent(), 1u);
}

TEST_F(ServiceFixture, ARefusedAchievementIsSentAgainOnTheNextEvent) {
    const std::string k = key(GPGSIDs::achievement_first_level_completed);
    engine->settings().setInt("game_service_fail_reports", 1);
    Config::setCurrentStage(1);
    MyGamePlayService::reportAchievementBaseOnStage();
    frames(2);
    EXPECT_EQ(sent(), 2u);  // the report and its refusal
    // With no mark left behind, the next event for the same stage sends the report again, as the
    // second half shows.
    EXPECT_FALSE(engine->prefs().hasKey(k));
    EXPECT_FALSE(local().unlocked(GPGSIDs::achievement_first_level_completed));

    engine->settings().setInt("game_service_fail_reports", 0);
    MyGamePlayService::reportAchievementBaseOnStage();
    frames(2);
    EXPECT_EQ(engine->prefs().getInt(k, 0), 1);
    EXPECT_TRUE(local().unlocked(GPGSIDs::achievement_first_level_completed));
}

TEST_F(ServiceFixture, TheLeaderboardKeepsTheScoresBestFirstAndTheFileSurvivesARestart) {
    TempDir dir;
    // The assignment destroys the engine bound in SetUp, so binding to the new one has to follow
    // before any call to the game's service.
    engine = std::make_unique<sv::Engine>(opts(dir.path.string()));
    bindTo(*engine);
    // Neither rising nor falling, so the board has to sort them: keeping the order of arrival
    // would put 300 first.
    for (int score : {300, 900, 600}) MyGamePlayService::reportScore(score);
    MyGamePlayService::reportArchivement(1);
    frames(2);
    ASSERT_EQ(local().board().size(), 3u);
    EXPECT_EQ(local().board()[0].score, 900);
    EXPECT_EQ(local().board()[2].score, 300);

    // The new engine is built before the assignment destroys the old one. What it loads while
    // being built must therefore be on disk already and cannot depend on the old engine's
    // destructor.
    engine = std::make_unique<sv::Engine>(opts(dir.path.string()));  // a restart
    bindTo(*engine);
    ASSERT_EQ(local().board().size(), 3u);
    EXPECT_EQ(local().board()[0].score, 900);
    EXPECT_FALSE(local().board()[0].date.empty());
    EXPECT_TRUE(local().unlocked(GPGSIDs::achievement_first_level_completed));
    EXPECT_FALSE(local().unlocked(GPGSIDs::achievement_completed_3_levels));
}

TEST_F(ServiceFixture, ACorruptServiceFileIsSetAsideAndAnUnreadableBoardStartsEmpty) {
    TempDir dir;
    const fs::path file = dir.path / "game_service.json";
    // The passes share one file. The first finds no JSON at all; the second finds a valid store,
    // left by the first, whose board entry is cut off.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "file not JSON" : "board not JSON");
        if (way == 0) {
            std::ofstream(file) << "{ not json";
        } else {
            // The inner block ends the store's life before the engine opens the same file.
            sv::PrefsStore store(file.string(), nullptr);
            store.setString("board", "[[12, ");
        }
        engine = std::make_unique<sv::Engine>(opts(dir.path.string()));
        bindTo(*engine);
        EXPECT_TRUE(local().board().empty());
        MyGamePlayService::reportScore(42);
        // No frames are needed here: a score is on the board as soon as it is reported, unlike the
        // mark of an achievement.
        ASSERT_EQ(local().board().size(), 1u);
        EXPECT_EQ(local().board()[0].score, 42);
        if (way == 0) {
            EXPECT_FALSE(local().setAsideFile().empty());
        }
    }
    engine = std::make_unique<sv::Engine>(opts(dir.path.string()));
    // One entry, not two: the 42 of the first pass went with the damaged board, and the 42 of the
    // second was saved.
    ASSERT_EQ(static_cast<sv::LocalGameService&>(engine->gameService()).board().size(), 1u);
}

TEST_F(ServiceFixture, TheScreensShowThePlayersResultsAndCloseWithTheButtonOrTheBackKey) {
    // The service's screens are made of game objects that find() looks up by name, so a scene is
    // loaded first; an empty one adds nothing of its own. applyPendingLoad carries out the load
    // without running a frame.
    engine->registerScene({"Empty", -1, [](sv::Engine&) {}});
    engine->loadScene("Empty");
    engine->applyPendingLoad();
    for (int score : {1200, 800}) MyGamePlayService::reportScore(score);
    MyGamePlayService::reportArchivement(1);
    frames(2);

    MyGamePlayService::showLeaderBoard();
    ASSERT_TRUE(local().covering());
    sv::GameObject* rank = engine->find("GameService.rank");
    ASSERT_NE(rank, nullptr);
    // The rank line is about the 800, not the best score of 1200.
    EXPECT_EQ(rank->widget().text, "Your rank 2 of 2   score 800");
    EXPECT_EQ(engine->find("GameService.score0")->widget().text, "1200");
    // Stands in for a key press; the next frame acts on it, closes the screen and removes its
    // objects.
    engine->input().keyDown[int(sv::Key::Back)] = true;
    frames(1);
    EXPECT_FALSE(local().covering());
    EXPECT_EQ(engine->find("GameService.rank"), nullptr);

    MyGamePlayService::showArchivementUI();
    frames(1);
    const auto& cat = local().catalogue();
    ASSERT_EQ(cat.size(), 9u);
    EXPECT_EQ(engine->find("GameService.count")->widget().text, "1 of 9 unlocked");
    for (size_t i = 0; i < cat.size(); ++i) {
        SCOPED_TRACE(cat[i].id);
        sv::GameObject* icon = engine->find("GameService.icon" + std::to_string(i));
        ASSERT_NE(icon, nullptr);
        EXPECT_GE(icon->widget().sprite, 0);  // every achievement has its picture
        // Locked achievements are drawn dark, so a red part below one half tells them apart. Just
        // the first level was reported, which leaves eight of the nine grey.
        bool grey = icon->widget().color.r < 0.5f;
        EXPECT_EQ(grey, cat[i].id != GPGSIDs::achievement_first_level_completed);
    }
    ASSERT_TRUE(engine->ui().click(*engine->find("GameService.close")));
    frames(1);
    EXPECT_FALSE(local().covering());
}

// An identifier missing from the catalogue would have no title or picture to show. The catalogue
// may hold more than the game reports: six identifiers are checked here, while the screen lists
// nine.
TEST(ServiceCatalogue, EveryIdentifierOfTheGameIsInTheServicesCatalogue) {
    sv::Engine e(opts());
    const auto& cat = static_cast<sv::LocalGameService&>(e.gameService()).catalogue();
    for (const char* id : {GPGSIDs::achievement_first_level_completed, GPGSIDs::achievement_completed_3_levels,
                           GPGSIDs::achievement_completed_7_levels, GPGSIDs::achievement_completed_10_levels,
                           GPGSIDs::achievement_fight_with_gods, GPGSIDs::achievement_super_saiyan_god}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(std::any_of(cat.begin(), cat.end(), [&](const sv::AchievementInfo& a) {
            return a.id == id && !a.title.empty() && !a.icon.empty();
        }));
    }
}
