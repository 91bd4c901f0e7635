// The built-in player and the balance tool: a seed replays a run exactly, the
// tool plays and reports a short campaign, and the prices the player reads off
// the pad are the prices a press pays.
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
    std::string md = balance::reportMarkdown(perfect, human, o, prices, "plot.svg");
    EXPECT_NE(md.find("| 1 | 100 % |"), std::string::npos) << md;
    EXPECT_NE(md.find("(plot.svg)"), std::string::npos);
    EXPECT_NE(md.find("Goals for the human-like player"), std::string::npos);
    std::string svg = balance::reportSvg(perfect, human);
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("human-like win rate"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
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
