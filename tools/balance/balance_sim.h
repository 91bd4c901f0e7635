#pragma once
// The balance simulation: the built-in player plays the campaign the way a
// player who plays straight through would, headless and in this process, with
// only the coins such a player has earned by then (every earlier run's payout,
// won or lost, plus each one-shot free-coin reward once) spent on the market's
// price list. One engine per run, memory-only progress, so nothing touches the
// player's files and runs of different seeds never share state.
#include <cstdint>
#include <map>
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
    bool human = false;       // the human-like player (else the perfect one)
    bool starHunt = false;    // playing for three stars: healing beans are avoided
};

// What one run gave.
struct RunResult {
    bool won = false;
    double seconds = 0;    // game time from the start to the result panel (or the cap)
    int hits = 0;          // hits the fighter took
    int coins = 0;         // coins the payout added to the total
    int bossesLeft = 0;    // bosses still to fight when it ended (0 on a win)
    int stars = 0;         // stars the run earned
    int healingBeans = 0;  // healing beans it picked up
    // The player's decisions, the shortest time from seeing to acting and between two decisions
    // (the human-like player only).
    int decisions = 0;
    double shortestReaction = 0, shortestGap = 0;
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
    double winSeconds = 0;             // mean game time of the won runs
    double hits = 0;                   // mean hits per run
    double coins = 0;                  // mean coins per run
    int fighter = 0, level = 0;        // what the player fought with (most common over the seeds)
    int firstTryWins = 0;              // seeds that won at the first attempt
    int starRuns = 0, threeStars = 0;  // runs after the stage's first win, and those with three stars
    std::map<int, int> levelRuns;      // runs by the level fought with
    std::map<int, int> lostSeconds;    // lost runs by their length in whole game seconds
};

// The median length of a row's lost runs in seconds (0 when none was lost).
double medianLostSeconds(const std::map<int, int>& lostSeconds);
// The share of a row's lost runs that ended within `seconds` of the start (0 when none was lost).
double lostWithin(const std::map<int, int>& lostSeconds, int seconds);

struct CampaignOptions {
    int firstStage = 0, lastStage = 44;
    int seeds = 4;
    int firstSeed = 1;         // seeds firstSeed .. firstSeed + seeds - 1 (a long run can be split over processes)
    int attemptsPerStage = 4;  // runs per stage and seed (a win ends the stage early)
    double maxSeconds = 600;
    std::string dataDir;  // the game's data folder (price list)
    bool human = false;   // which player plays
    int starTries = 2;    // runs after each stage's first win that measure the three-star rate (paid nothing)
    int startLevel = 1;   // the level bought before the first stage (a late range starts where the campaign is)
    std::string command;  // the command line that made the report, written in it ("": not written)
};

// Plays the campaign for every seed; rows by stage. `log` gets one line per run when not null.
std::vector<StageRow> playCampaign(const CampaignOptions& opts, const Prices& prices, std::string* log);
// The same as sums over the runs (times, hits and coins added up, no level chosen), so
// that the rows of seeds played apart (in other processes) can be added together.
std::vector<StageRow> playSeeds(const CampaignOptions& opts, const Prices& prices, std::string* log);
// Turns summed rows into the campaign's: mean time, hits and coins, the most common level.
void finishRows(std::vector<StageRow>& rows);

// Summed rows of both players and their log, as text for another process, and back:
// `addRows` adds the text's rows to `perfect` and `human` (empty ones take the text's
// stages) and its log to `log`; false, with `error` set, when the text is not such rows
// or holds other stages.
std::string rowsText(const std::vector<StageRow>& perfect, const std::vector<StageRow>& human, const std::string& log);
bool addRows(const std::string& text, std::vector<StageRow>& perfect, std::vector<StageRow>& human, std::string& log,
             std::string& error);

// The report of both players' campaigns (same stages): a markdown table with the
// human-like player's goals checked, and an SVG plot of both curves.
std::string reportMarkdown(const std::vector<StageRow>& perfect, const std::vector<StageRow>& human,
                           const CampaignOptions& opts, const Prices& prices, const std::string& plotName);
std::string reportSvg(const std::vector<StageRow>& perfect, const std::vector<StageRow>& human);

}  // namespace balance
