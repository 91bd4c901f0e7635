// The built-in player and the balance tool: a seed replays a run exactly, the
// tool plays and reports a short campaign, and the prices the player reads off
// the pad are the prices a press pays.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "balance_sim.h"
#include "core/config.h"
#include "core/scenes.h"
#include "match/power_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "weapons/game_pad_event_handler.h"
#include "weapons/weapon_manager.h"

TEST(AutoPlayer, OneSeedReplaysTheSameRun) {
    balance::RunSetup s;
    s.stage = 2;
    s.seed = 77;
    s.maxSeconds = 90;
    balance::RunResult a = balance::playRun(s), b = balance::playRun(s);
    EXPECT_EQ(a.won, b.won);
    EXPECT_DOUBLE_EQ(a.seconds, b.seconds);
    EXPECT_EQ(a.hits, b.hits);
    EXPECT_EQ(a.coins, b.coins);
    // The first stage's boss never fires: the player wins it and is paid.
    s.stage = 0;
    balance::RunResult first = balance::playRun(s);
    EXPECT_TRUE(first.won);
    EXPECT_GT(first.coins, 0);
    EXPECT_EQ(Config::autoPlay, 0);  // a run leaves the process as it found it
}

TEST(AutoPlayer, TheHumanLikePlayerKeepsAPersonsLimitsAndReplaysBySeed) {
    balance::RunSetup s;
    s.stage = 3;
    s.seed = 41;
    s.maxSeconds = 60;
    s.human = true;
    balance::RunResult a = balance::playRun(s), b = balance::playRun(s);
    EXPECT_EQ(a.won, b.won);
    EXPECT_DOUBLE_EQ(a.seconds, b.seconds);
    EXPECT_EQ(a.hits, b.hits);
    EXPECT_EQ(a.decisions, b.decisions);
    ASSERT_GT(a.decisions, 20);
    // Every decision acts on what was seen at least 250 ms before it, and no two come within 250 ms.
    EXPECT_GE(a.shortestReaction, 0.25 - 1e-4);
    EXPECT_GE(a.shortestGap, 0.25 - 1e-4);
    EXPECT_LE(a.decisions, int(a.seconds * 4) + 1);
    // Another seed plays another run.
    s.seed = 42;
    balance::RunResult c = balance::playRun(s);
    EXPECT_TRUE(c.seconds != a.seconds || c.hits != a.hits || c.decisions != a.decisions);
    EXPECT_EQ(Config::autoPlay, 0);
}

TEST(BalanceTool, PlaysThreeStagesWithBothPlayersAndReportsThem) {
    balance::CampaignOptions o;
    o.firstStage = 0;
    o.lastStage = 2;
    o.seeds = 1;
    o.attemptsPerStage = 1;
    o.starTries = 1;
    o.maxSeconds = 120;
    o.dataDir = std::string(SV_SOURCE_DIR) + "/data";
    std::string err, log;
    balance::Prices prices = balance::loadPrices(o.dataDir, err);
    // The market's own list, at the prices its boxes charge (level 2 of fighter 0 is a gift).
    EXPECT_EQ(prices.source, o.dataDir + "/economy.json") << err;
    EXPECT_EQ(prices.level[0][2], 0);
    EXPECT_EQ(prices.level[0][3], 200);
    EXPECT_EQ(prices.unlock[1], 2500);
    auto perfect = balance::playCampaign(o, prices, &log);
    o.human = true;
    auto human = balance::playCampaign(o, prices, &log);
    ASSERT_EQ(perfect.size(), 3u);
    ASSERT_EQ(human.size(), 3u);
    EXPECT_EQ(perfect[0].runs, 1);
    EXPECT_EQ(perfect[0].wins, 1);
    EXPECT_EQ(human[0].stage, 0);
    EXPECT_EQ(human[0].starRuns, human[0].wins);  // one measuring replay after the first win
    EXPECT_NE(log.find("perfect seed 1 stage 2 try 1"), std::string::npos);
    EXPECT_NE(log.find("human seed 1 stage 3 try 1"), std::string::npos);
    o.command = "svbalance --stages 1-3";
    std::string md = balance::reportMarkdown(perfect, human, o, prices, "plot.svg");
    EXPECT_NE(md.find("| 1 | 100 % |"), std::string::npos) << md;
    EXPECT_NE(md.find("Made with `svbalance --stages 1-3`"), std::string::npos);
    EXPECT_NE(md.find("on screen 250 ms earlier"), std::string::npos);  // the human-like player's limits
    EXPECT_NE(md.find("(plot.svg)"), std::string::npos);
    EXPECT_NE(md.find("Goals for the human-like player"), std::string::npos);
    EXPECT_NE(md.find("Human lost run, median (s)"), std::string::npos);
    EXPECT_NE(md.find("Lost runs of the human-like player"), std::string::npos);
    std::string svg = balance::reportSvg(perfect, human);
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("human-like win rate"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

// Seeds played apart (as the tool's jobs do, in processes of their own) add up to the rows of one run.
TEST(BalanceTool, SeedsPlayedApartAddUpToOneRun) {
    balance::CampaignOptions o;
    o.lastStage = 0;
    o.seeds = 2;
    o.attemptsPerStage = 2;
    o.starTries = 1;
    o.maxSeconds = 60;
    o.human = true;
    o.dataDir = std::string(SV_SOURCE_DIR) + "/data";
    std::string err, log;
    balance::Prices prices = balance::loadPrices(o.dataDir, err);
    std::vector<balance::StageRow> whole = balance::playCampaign(o, prices, nullptr);
    std::vector<balance::StageRow> perfect, human;
    o.seeds = 1;
    for (int seed : {1, 2}) {
        o.firstSeed = seed;
        std::string partLog;
        std::string text = balance::rowsText({}, balance::playSeeds(o, prices, &partLog), partLog);
        ASSERT_TRUE(balance::addRows(text, perfect, human, log, err)) << err;
    }
    balance::finishRows(human);
    ASSERT_EQ(human.size(), 1u);
    EXPECT_TRUE(perfect.empty());
    const balance::StageRow &a = whole[0], &b = human[0];
    EXPECT_EQ(std::tie(a.stage, a.runs, a.wins, a.firstTryWins, a.starRuns, a.threeStars, a.level, a.levelRuns,
                       a.lostSeconds),
              std::tie(b.stage, b.runs, b.wins, b.firstTryWins, b.starRuns, b.threeStars, b.level, b.levelRuns,
                       b.lostSeconds));
    EXPECT_DOUBLE_EQ(a.winSeconds, b.winSeconds);
    EXPECT_DOUBLE_EQ(a.hits, b.hits);
    EXPECT_NE(log.find("human seed 2 stage 1 try 1"), std::string::npos);
    // What is not such rows, or rows of other stages, is turned down with a reason.
    std::vector<balance::StageRow> other = {{5}};
    for (auto [text, rows] :
         {std::pair{std::string("{\"log\": 1}"), &human}, std::pair{std::string("not json"), &human},
          std::pair{balance::rowsText({}, whole, ""), &other}}) {
        err.clear();
        EXPECT_FALSE(balance::addRows(text, perfect, *rows, log, err)) << text;
        EXPECT_FALSE(err.empty());
    }
}

// How long lost runs lasted, from their counts by whole seconds: the middle run (or the
// mean of the two middle ones) and the share that ended early.
TEST(BalanceTool, LostRunLengthsGiveTheirMedianAndEarlyShare) {
    struct Case {
        std::map<int, int> lost;
        double median, within20;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{{9, 1}}, 9, 1},
        {{{9, 2}, {50, 1}}, 9, 2.0 / 3},
        {{{9, 1}, {20, 1}, {50, 1}, {90, 1}}, 35, 0.5},
        {{{5, 1}, {60, 3}}, 60, 0.25},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(balance::medianLostSeconds(c.lost), c.median);
        EXPECT_DOUBLE_EQ(balance::lostWithin(c.lost, 20), c.within20);
    }
}

TEST(AutoPlayer, PadPricesArePricesPaid) {
    for (int fighter = 0; fighter < 6; ++fighter) {
        sv::EngineOptions opts;
        opts.quietLog = true;
        auto engine = std::make_unique<sv::Engine>(opts);
        scenes::registerAll(*engine);
        engine->prefs().setInt("character_index", fighter);
        engine->prefs().setInt("unlocked_index_" + std::to_string(fighter), 1);
        engine->loadScene("Main");
        engine->applyPendingLoad();
        for (int i = 0; i < 120; ++i) engine->runFrame();
        GamePadEventHandler& pad = *GamePadEventHandler::instance.get();
        PowerManager& pm = *PowerManager::instance.get();
        int checked = 0;
        const std::vector<sv::ObjectRef>* groups[6] = {&pad.heroSkillButtons_0, &pad.heroSkillButtons_1,
                                                       &pad.heroSkillButtons_2, &pad.heroSkillButtons_3,
                                                       &pad.heroSkillButtons_4, &pad.heroSkillButtons_5};
        for (const auto* g : groups)
            for (const auto& r : *g) {
                sv::GameObject* b = r.get();
                if (!b || !b->activeInHierarchy()) continue;
                std::string op = b->widget().operation.substr(b->widget().operation.rfind('.') + 1);
                while (WeaponManager::instance->isFiring()) engine->runFrame();
                pm.currentPower = pm.maxPower;
                int price = pad.priceOf(op);
                ASSERT_GE(price, 0) << op;
                ASSERT_TRUE(engine->ui().click(*b)) << op;
                EXPECT_EQ(pm.maxPower - pm.currentPower, price) << "fighter " << fighter << " " << op;
                ++checked;
            }
        EXPECT_GT(checked, 0) << "fighter " << fighter;
        EXPECT_EQ(pad.priceOf("ClickTransform"), -1);
        engine.reset();
        Config::gameStatus = Config::kTitle;
    }
}
