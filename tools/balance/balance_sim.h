#pragma once
// The balance simulation: the built-in player plays the campaign the way a
// player who plays straight through would, headless and in this process, with
// only the coins such a player has earned by then (every earlier run's payout,
// won or lost, plus each one-shot free-coin reward once) spent on the market's
// price list. One engine per run, memory-only progress, so nothing touches the
// player's files and runs of different seeds never share state.
#include <cstdint>
#include <string>
#include <vector>

namespace balance {

// What one run needs: the stage, the fighter and its bought level cap, the seed.
struct RunSetup {
    int stage = 0;
    int fighter = 0;
    int level = 0;  // the fighter's bought transformation level (0: none)
    uint64_t seed = 1;
    double maxSeconds = 600;  // game time after which an unfinished run counts as lost
};

// What one run gave.
struct RunResult {
    bool won = false;
    double seconds = 0;  // game time from the start to the result panel (or the cap)
    int hits = 0;        // hits the fighter took
    int coins = 0;       // coins the payout added to the total
    int bossesLeft = 0;  // bosses still to fight when it ended (0 on a win)
};

// Plays one run with the built-in player.
RunResult playRun(const RunSetup& setup);

// The market's price list as the balance needs it.
struct Prices {
    std::vector<int> unlock;              // fighter -> unlock price (0: free)
    std::vector<std::vector<int>> level;  // fighter -> level (index 0 unused) -> price
    int oneShotRewards = 0;               // coins of every one-shot free-coin reward, once
    std::string source;                   // the file read ("" for the built-in fall-back)
};
// Reads the price list from the game's market data (`dataDir`), or a fall-back; `error` says why not.
Prices loadPrices(const std::string& dataDir, std::string& error);

// One stage of the campaign, over all seeds.
struct StageRow {
    int stage = 0;  // stage index (shown plus 1)
    int runs = 0, wins = 0;
    double winSeconds = 0;       // mean game time of the won runs
    double hits = 0;             // mean hits per run
    double coins = 0;            // mean coins per run
    int fighter = 0, level = 0;  // what the player fought with (most common over the seeds)
    int firstTryWins = 0;        // seeds that won at the first attempt
};

struct CampaignOptions {
    int firstStage = 0, lastStage = 44;
    int seeds = 4;
    int attemptsPerStage = 4;  // runs per stage and seed (a win ends the stage early)
    double maxSeconds = 600;
    std::string dataDir;  // the game's data folder (price list)
};

// Plays the campaign for every seed; rows by stage. `log` gets one line per run when not null.
std::vector<StageRow> playCampaign(const CampaignOptions& opts, const Prices& prices, std::string* log);

// The report: a markdown table and an SVG plot of the curve.
std::string reportMarkdown(const std::vector<StageRow>& rows, const CampaignOptions& opts, const Prices& prices,
                           const std::string& plotName);
std::string reportSvg(const std::vector<StageRow>& rows);

}  // namespace balance
