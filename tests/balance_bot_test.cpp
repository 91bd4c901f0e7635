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

TEST(BalanceTool, PlaysTwoStagesAndReportsThem) {
    balance::CampaignOptions o;
    o.firstStage = 0;
    o.lastStage = 1;
    o.seeds = 1;
    o.attemptsPerStage = 1;
    o.maxSeconds = 120;
    o.dataDir = std::string(SV_SOURCE_DIR) + "/data";
    std::string err, log;
    balance::Prices prices = balance::loadPrices(o.dataDir, err);
    // The market's own list, at the prices its boxes charge (level 2 of fighter 0 is a gift).
    EXPECT_EQ(prices.source, o.dataDir + "/economy.json") << err;
    EXPECT_EQ(prices.level[0][2], 0);
    EXPECT_EQ(prices.level[0][3], 200);
    EXPECT_EQ(prices.unlock[1], 2500);
    auto rows = balance::playCampaign(o, prices, &log);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].runs, 1);
    EXPECT_EQ(rows[0].wins, 1);
    EXPECT_NE(log.find("stage 2 try 1"), std::string::npos);
    std::string md = balance::reportMarkdown(rows, o, prices, "plot.svg");
    EXPECT_NE(md.find("| 1 | 100 % |"), std::string::npos) << md;
    EXPECT_NE(md.find("(plot.svg)"), std::string::npos);
    std::string svg = balance::reportSvg(rows);
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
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
