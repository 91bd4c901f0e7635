/*
 * Plays campaigns with the game's built-in player and turns the outcomes into a Markdown report,
 * an SVG plot or JSON text. playSeeds walks the stages once per seed, has playRun play every
 * attempt in an engine of its own, and adds the results into one row per stage. The rows hold
 * plain sums until finishRows divides them, so merging through rowsText and addRows has to come
 * before it, while both report functions expect finished rows. Runs share the process-wide Config
 * and the managers' instance pointers, so within a process they go one after another.
 */
#include "balance_sim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/config.h"
#include "core/scenes.h"
#include "enemies/enemy_weapon_manager.h"
#include "match/auto_player.h"
#include "match/score_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "screens/free_coin_event_handler.h"
#include "screens/hero_upgrade_box.h"
#include "screens/price_list.h"
#include "screens/special_offer_box.h"

namespace balance {

namespace {

// Config lives for the whole process: every run starts from its initial values.
void resetConfig() { Config::resetRunState(); }

// Returns the first player component found, or null when no object carries one. The pointer
// belongs to the engine's scene and must not be used once the engine is gone.
AutoPlayer* findBot(sv::Engine& e) {
    for (const auto& o : e.objects())
        if (auto* b = o->get<AutoPlayer>()) return b;
    return nullptr;
}

}  // namespace

// Sets up the stored preferences as if the player had reached the stage, runs frames until the
// game ends or the time is up, then copies the results out of the live objects before the engine
// is destroyed. A run cut off by the time limit is not marked as such: like any other, it is won
// only if isStageWon says so.
RunResult playRun(const RunSetup& s) {
    resetConfig();
    Config::autoPlay = s.human ? Config::kHuman : Config::kBot;
    sv::EngineOptions opts;
    opts.seed = s.seed;
    opts.quietLog = true;
    auto engine = std::make_unique<sv::Engine>(opts);
    sv::Engine& e = *engine;
    scenes::registerAll(e);
    sv::PrefsStore& p = e.prefs();
    // Stages are 0-based here, so stage 1 of the report is stored as 0.
    p.setInt("current_stage", s.stage);
    p.setInt("current_stage_max", s.stage);
    p.setInt("NoOfPlay", 1);
    p.setInt("played_tutorial", 1);
    p.setInt("character_index", s.fighter);
    // Fighter 0 gets no unlock entry; only the others need one.
    if (s.fighter != 0) p.setInt("unlocked_index_" + std::to_string(s.fighter), 1);
    p.setInt(Config::superSaiyanLevelKey(s.fighter), std::max(1, s.level));
    e.loadScene("Main");
    // Applying the load at once makes the scene's objects exist before the player is looked up on
    // the next line.
    e.applyPendingLoad();
    if (AutoPlayer* bot = findBot(e)) bot->avoidHealingBeans = s.starHunt;

    RunResult r;
    // The limit is counted in frames at 60 to the second: 600 s allow 36000 frames. It measures
    // game time, not the time the computer takes.
    const long cap = long(s.maxSeconds * 60);
    long frame = 0;
    for (; frame < cap && !Config::isEndGame(); ++frame) e.runFrame();
    // Taken before the extra frames below, so they do not lengthen the run: 5400 frames give 90 s.
    r.seconds = double(frame) / 60.0;
    // The payout happens as the panel opens; let its frame finish.
    for (int i = 0; i < 5; ++i) e.runFrame();
    // Won when the roster ran out (the last stage stores no next stage, so the stored index cannot tell).
    r.won = EnemyWeaponManager::instance && EnemyWeaponManager::instance->isStageWon();
    // playSeeds adds this as the payout of a single run, which relies on a new engine starting
    // with no coins stored.
    r.coins = p.getInt("total_coin", 0);
    // Looked up again instead of kept from before the run, since the frames played may have
    // changed the scene's objects. Without a player the fields keep their defaults.
    if (AutoPlayer* bot = findBot(e)) {
        r.hits = bot->hitsTaken;
        r.decisions = bot->decisions;
        r.shortestReaction = bot->shortestReaction;
        r.shortestGap = bot->shortestGap;
    }
    // The comma joins both assignments under the one condition, so neither is made when there is
    // no score manager.
    if (auto* sm = ScoreManager::instance.get()) r.stars = sm->runStars.count(), r.healingBeans = sm->healingBeans;
    if (auto* m = EnemyWeaponManager::instance.get())
        r.bossesLeft = std::max(0, m->numOfBosses - m->bossCount + (r.won ? 0 : 1));
    // The engine goes before Config is set back, so no scene object is alive to see the change.
    // From here on e, p and every pointer into the scene are dead; r holds its own numbers.
    engine.reset();
    Config::autoPlay = 0;
    resetConfig();
    return r;
}

// Fills the built-in curve first and then lays the market's list over it, so a level the list
// leaves out keeps its built-in price. A list that cannot be read is not fatal: error is set,
// source stays empty and the curve is returned whole. The report tells the two cases apart by
// source.
Prices loadPrices(const std::string& dataDir, std::string& error) {
    Prices pr;
    pr.unlock = {0, 0, 0, 0, 0, 0};
    // Indexed by the level itself, hence 23 entries for 0 to 22. Entries 0 and 1 stay 0; the curve
    // below asks 400 for level 2 and 48400 for level 22.
    pr.level.assign(6, std::vector<int>(23, 0));
    // The fall-back when the market's list cannot be read: levels get dearer as they rise.
    for (auto& row : pr.level)
        for (int l = 2; l <= 22; ++l) row[size_t(l)] = 100 * l * l;
    // Every one-shot free-coin reward once: six 500-coin actions (the first rating among
    // them), the two sister-game installs and the special offer.
    pr.oneShotRewards =
        6 * FreeCoinEventHandler::kRewardAction + 2 * FreeCoinEventHandler::kRewardInstall + SpecialOfferBox::kReward;
    const std::string path = dataDir + "/economy.json";
    // Prints nothing but keeps its messages, so that the first one can be handed back as the
    // reason for a failed load.
    sv::Log log;
    log.setQuiet(true);
    log.setRecording(true);
    PriceList list;
    if (!list.load(path, log)) {
        error = (log.recorded().empty() ? path : log.recorded().front()) + "; using the built-in curve";
        return pr;
    }
    pr.source = path;
    // Bounded on both sides: fighters past the sixth are ignored, and those the list lacks keep an
    // unlock price of 0 and the built-in curve.
    for (size_t f = 0; f < list.fighters.size() && f < pr.unlock.size(); ++f) {
        const FighterOffer& offer = list.fighters[f];
        pr.unlock[f] = offer.unlockPrice;
        // What the market's box charges: the list price after the level's sale.
        for (const LevelOffer& lv : offer.levels)
            if (lv.level >= 2 && lv.level <= 22)
                pr.level[f][size_t(lv.level)] = HeroUpgradeBox::salePrice(lv.price, lv.saleOffLevel);
    }
    return pr;
}

// The whole campaign in one process. The rows come back as means, so they must not go through
// finishRows or addRows again.
std::vector<StageRow> playCampaign(const CampaignOptions& o, const Prices& prices, std::string* log) {
    std::vector<StageRow> rows = playSeeds(o, prices, log);
    finishRows(rows);
    return rows;
}

// Each seed is a campaign of its own: coins and level carry over from stage to stage and start
// afresh with the next seed. A stage lost on every attempt does not end the campaign; the next one
// is played with whatever has been earned. The rows returned are sums.
std::vector<StageRow> playSeeds(const CampaignOptions& o, const Prices& prices, std::string* log) {
    std::vector<StageRow> rows;
    for (int s = o.firstStage; s <= o.lastStage; ++s) rows.push_back({s});
    for (int seed = o.firstSeed; seed < o.firstSeed + o.seeds; ++seed) {
        // The one-time rewards are in hand from the start, and the starting level costs nothing.
        long coins = prices.oneShotRewards;
        int level = o.startLevel;
        const int fighter = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            StageRow& row = rows[i];
            for (int attempt = 0; attempt < o.attemptsPerStage; ++attempt) {
                // Buy every level that the coins earned so far pay for, in order.
                while (level < 22 && coins >= prices.level[fighter][size_t(level + 1)]) {
                    // On the built-in curve, 1300 coins at level 1 pay 400 for level 2 and 900 for
                    // level 3, leaving 0. The first level too dear stops the buying, even if a
                    // later one were cheaper.
                    coins -= prices.level[fighter][size_t(level + 1)];
                    ++level;
                }
                RunSetup setup;
                setup.stage = row.stage;
                setup.fighter = fighter;
                setup.level = level;
                // Depends only on seed, stage and attempt, so a seed replays the same way
                // whichever process plays it. Seed 2, stage index 3, attempt 1 gives 200006 + 303
                // + 1 = 200310. No two attempts of a player collide while attempts stay within 101
                // and stages within 45. Raising either limit means checking the factors again.
                setup.seed = uint64_t(seed) * 100003u + uint64_t(row.stage) * 101u + uint64_t(attempt);
                setup.maxSeconds = o.maxSeconds;
                setup.human = o.human;
                RunResult r = playRun(setup);
                // Lost runs pay too, so a retry may start with a higher level than the attempt
                // before it.
                coins += r.coins;
                ++row.runs;
                row.hits += r.hits;
                row.coins += r.coins;
                if (r.won) {
                    ++row.wins;
                    row.winSeconds += r.seconds;
                    if (attempt == 0) ++row.firstTryWins;
                }
                // Counted per level rather than averaged, so finishRows can pick the level used
                // most.
                ++row.levelRuns[level];
                // Cut to whole seconds: a run of 19.9 s is counted under 19.
                if (!r.won) ++row.lostSeconds[int(r.seconds)];
                if (log) {
                    char line[160];
                    std::snprintf(line, sizeof line,
                                  "%s seed %d stage %d try %d level %d: %s in %.0f s, %d hits, %d coins\n",
                                  o.human ? "human" : "perfect", seed, row.stage + 1, attempt + 1, level,
                                  r.won ? "won" : "lost", r.seconds, r.hits, r.coins);
                    *log += line;
                }
                // A loss goes on to the next attempt; only a win reaches the replays and the break
                // after them.
                if (!r.won) continue;
                // Replays after the first win, for the three-star rate; a player who plays
                // straight through would not make them, so they pay into nothing.
                for (int t = 0; t < o.starTries; ++t) {
                    // The copy keeps the stage, the fighter and the level of the winning run; only
                    // the seed and the goal differ.
                    RunSetup again = setup;
                    // The multiplier leaves room for 7919 replays between neighbouring run seeds,
                    // so the replays of two runs never share one. Run seed 200310 gives its first
                    // replay 1586254891.
                    again.seed = setup.seed * 7919u + uint64_t(t) + 1;
                    again.starHunt = true;
                    RunResult rr = playRun(again);
                    // Counts every replay, lost ones as well, so the three-star rate is over all
                    // tries and not over wins.
                    ++row.starRuns;
                    row.threeStars += rr.stars == 3;
                    if (log) {
                        char line[160];
                        std::snprintf(line, sizeof line,
                                      "%s seed %d stage %d star try %d: %s in %.0f s, %d stars, %d healing beans\n",
                                      o.human ? "human" : "perfect", seed, row.stage + 1, t + 1,
                                      rr.won ? "won" : "lost", rr.seconds, rr.stars, rr.healingBeans);
                        *log += line;
                    }
                }
                break;
            }
        }
    }
    return rows;
}

// Divides the sums in place and must run exactly once per row, after all merging; a second call
// would divide the means again. Times are averaged over wins, hits and coins over all runs. A
// stage without wins keeps a time of 0.
void finishRows(std::vector<StageRow>& rows) {
    for (StageRow& row : rows) {
        if (row.wins) row.winSeconds /= row.wins;
        if (row.runs) row.hits /= row.runs, row.coins /= row.runs;
        // The comparison is strict, so on a tie the level met first stays.
        int best = 0;
        for (auto [lv, n] : row.levelRuns)
            if (n > best) best = n, row.level = lv;
    }
}

// Writes the undivided sums, since means of separate jobs could not be added up. Field names and
// the order within pairs must match what addRows reads. A player that did not play becomes an
// empty list.
std::string rowsText(const std::vector<StageRow>& perfect, const std::vector<StageRow>& human, const std::string& log) {
    auto rowsJson = [](const std::vector<StageRow>& rows) {
        nlohmann::json a = nlohmann::json::array();
        for (const StageRow& r : rows) {
            nlohmann::json levels = nlohmann::json::array();
            // Stored as a [level, runs] pair, because the keys of a JSON object can only be
            // strings.
            for (auto [lv, n] : r.levelRuns) levels.push_back({lv, n});
            nlohmann::json lost = nlohmann::json::array();
            for (auto [secs, n] : r.lostSeconds) lost.push_back({secs, n});
            a.push_back({{"stage", r.stage},
                         {"runs", r.runs},
                         {"wins", r.wins},
                         {"winSeconds", r.winSeconds},
                         {"hits", r.hits},
                         {"coins", r.coins},
                         {"firstTryWins", r.firstTryWins},
                         {"starRuns", r.starRuns},
                         {"threeStars", r.threeStars},
                         {"levelRuns", levels},
                         {"lostSeconds", lost}});
        }
        return a;
    };
    // The marker with the value 1 is what addRows checks first; a change of layout should change
    // it on both sides.
    return nlohmann::json{
        {"svbalanceRows", 1}, {"perfect", rowsJson(perfect)}, {"human", rowsJson(human)}, {"log", log}}
        .dump();
}

// Adds one job's sums to the caller's rows and log. Rows are added as they are read, so after a
// false return the totals may hold part of the text and must be dropped, as playInJobs' caller
// does by ending the program.
bool addRows(const std::string& text, std::vector<StageRow>& perfect, std::vector<StageRow>& human, std::string& log,
             std::string& error) {
    // With exceptions turned off, text that is not JSON gives a discarded value, which is not an
    // object and so fails the check below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || j.value("svbalanceRows", 0) != 1) {
        error = "not the rows of a balance run";
        return false;
    }
    try {
        for (auto [key, rows] : {std::pair{"perfect", &perfect}, std::pair{"human", &human}}) {
            const nlohmann::json& a = j.at(key);
            // The first text read sets the list of stages, and later ones must have the same
            // stages in the same order. An empty list for a player that did not play leaves the
            // rows empty and passes the size check as 0 against 0.
            if (rows->empty())
                for (const auto& r : a) rows->push_back({r.at("stage").get<int>()});
            if (a.size() != rows->size()) throw std::runtime_error(std::string("other stages for ") + key);
            for (size_t i = 0; i < a.size(); ++i) {
                const nlohmann::json& r = a[i];
                StageRow& row = (*rows)[i];
                if (r.at("stage").get<int>() != row.stage)
                    throw std::runtime_error(std::string("other stages for ") + key);
                // Adding sums weights each job by its runs: 3 wins of 300 s in total and 1 win of
                // 60 s become 360 s over 4 wins, a mean of 90 s, where averaging the two means
                // would give 80.
                row.runs += r.at("runs").get<int>();
                row.wins += r.at("wins").get<int>();
                row.winSeconds += r.at("winSeconds").get<double>();
                row.hits += r.at("hits").get<double>();
                row.coins += r.at("coins").get<double>();
                row.firstTryWins += r.at("firstTryWins").get<int>();
                row.starRuns += r.at("starRuns").get<int>();
                row.threeStars += r.at("threeStars").get<int>();
                // Counts are merged by level and by second, so the usual level and the median come
                // out as if one process had played every run.
                for (const auto& lv : r.at("levelRuns")) row.levelRuns[lv.at(0).get<int>()] += lv.at(1).get<int>();
                for (const auto& ls : r.at("lostSeconds")) row.lostSeconds[ls.at(0).get<int>()] += ls.at(1).get<int>();
            }
        }
        log += j.at("log").get<std::string>();
    } catch (const std::exception& e) {
        // Catches both the stage mismatches thrown above and the JSON library's own errors for a
        // missing field or a wrong type.
        error = std::string("bad rows: ") + e.what();
        return false;
    }
    return true;
}

// Takes the median from counts per second without listing the runs: it averages the two middle
// runs, which are the same one when the total is odd. For 10 s once, 20 s once and 40 s twice,
// runs 1 and 2 lie at 20 and 40, giving 30. Without runs it is 0.
double medianLostSeconds(const std::map<int, int>& lostSeconds) {
    long total = 0;
    for (auto [secs, n] : lostSeconds) total += n;
    // The value of the k-th run in order of length (0-based).
    auto at = [&](long k) {
        // Each count is taken off k, and the run sought lies under the first second that brings k
        // below zero.
        for (auto [secs, n] : lostSeconds)
            if ((k -= n) < 0) return double(secs);
        return 0.0;
    };
    return total ? (at((total - 1) / 2) + at(total / 2)) / 2 : 0;
}

// The share of lost runs, from 0 to 1, whose second is at most the limit. As playSeeds cuts
// lengths to whole seconds, a limit of 20 takes in everything shorter than 21 s.
double lostWithin(const std::map<int, int>& lostSeconds, int seconds) {
    long total = 0, early = 0;
    for (auto [secs, n] : lostSeconds) total += n, early += secs <= seconds ? n : 0;
    return total ? double(early) / double(total) : 0;
}

namespace {
// The guard gives a stage without runs a rate of 0 instead of a division by zero.
double rate(const StageRow& r) { return r.runs ? double(r.wins) / r.runs : 0; }
long pct(double v) { return std::lround(100.0 * v); }
// How long the human-like player's lost runs lasted: the line under the table.
std::string lossLine(const std::vector<StageRow>& rows, size_t from) {
    // Pools the counts of the stages first, so the median is over all their runs and not over the
    // stages' medians. Here from is an index into rows, not a stage number, and must be below
    // their size.
    std::map<int, int> lost;
    for (size_t i = from; i < rows.size(); ++i)
        for (auto [secs, n] : rows[i].lostSeconds) lost[secs] += n;
    long total = 0;
    for (auto [secs, n] : lost) total += n;
    char line[200];
    std::snprintf(line, sizeof line, "stages %d to %d: %ld lost runs, median %.0f s, %ld %% within the first 20 s",
                  rows[from].stage + 1, rows.back().stage + 1, total, medianLostSeconds(lost),
                  pct(lostWithin(lost, 20)));
    return line;
}
}  // namespace

// Expects finished rows. The table, the loss line and the goals are built on the human rows; the
// perfect ones only fill two columns, with a dash where they are absent.
std::string reportMarkdown(const std::vector<StageRow>& perfect, const std::vector<StageRow>& human,
                           const CampaignOptions& o, const Prices& prices, const std::string& plotName) {
    std::ostringstream md;
    md << "# Balance\n\n"
       << "Written by `tools/balance` (see the README's section). Two built-in players play stages " << o.firstStage + 1
       << " to " << o.lastStage + 1 << " straight through with " << o.seeds
       << " seeds each: the perfect one (it reads the world every frame) and the human-like one (its limits are "
          "below). At each stage a player fights with the level it could afford by then (the payout of every "
          "earlier run of its own, won or lost, plus each one-time free-coin reward once, no advertisements"
       << (prices.source.empty() ? ", on the built-in price curve" : ", on the market's price list")
       << "), and retries a lost stage up to " << o.attemptsPerStage - 1
       << " times. Win rate is wins over runs; time is the mean of the won runs. After its first win of a stage "
          "the human-like player plays it "
       << o.starTries
       << " more times (paid nothing), now playing for the stars (it flies round healing beans instead of "
          "seeking them), to measure how often three stars come.\n\n";
    if (!o.command.empty()) md << "Made with `" << o.command << "`.\n\n";
    md << "![win rate and run length by stage](" << plotName << ")\n\n"
       << "| Stage | Perfect win | Perfect time (s) | Human win | Human first try | Human time (s) | Human hits | "
          "Human 3 stars after a win | Human level | Human lost run, median (s) | Human losses in the first 20 s |\n"
       << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    // The two players are matched by position, which holds because both play the same range of
    // stages.
    for (size_t i = 0; i < human.size(); ++i) {
        const StageRow& h = human[i];
        const StageRow* p = i < perfect.size() ? &perfect[i] : nullptr;
        const bool lost = !h.lostSeconds.empty();
        char line[300];
        // The strings behind the c_str calls are temporaries that live until this whole call ends,
        // so they may be used here but not kept. First-try wins are set against the seeds, as each
        // seed has one first try per stage.
        std::snprintf(line, sizeof line, "| %d | %s | %s | %ld %% | %d/%d | %.0f | %.1f | %s | %d | %s | %s |\n",
                      h.stage + 1, p ? (std::to_string(pct(rate(*p))) + " %").c_str() : "-",
                      p ? std::to_string(std::lround(p->winSeconds)).c_str() : "-", pct(rate(h)), h.firstTryWins,
                      o.seeds, h.winSeconds, h.hits,
                      h.starRuns ? (std::to_string(pct(double(h.threeStars) / h.starRuns)) + " %").c_str() : "-",
                      h.level, lost ? std::to_string(std::lround(medianLostSeconds(h.lostSeconds))).c_str() : "-",
                      lost ? (std::to_string(pct(lostWithin(h.lostSeconds, 20))) + " %").c_str() : "-");
        md << line;
    }
    // Where the runs are lost: a long fight, or its first seconds.
    if (!human.empty()) {
        md << "\nLost runs of the human-like player (time from the start to the result panel): " << lossLine(human, 0);
        // With 45 stages the second part starts at index 30 and covers stages 31 to 45.
        if (human.size() > 15) md << "; " << lossLine(human, human.size() - 15);
        md << ".\n";
    }
    // The human-like player's goals, each checked on the rows above.
    md << "\n**Goals for the human-like player:**\n\n";
    // Only writes a line; an unmet goal does not change the program's exit code.
    auto goal = [&](bool met, const std::string& what) {
        md << "- " << (met ? "met" : "NOT met") << ": " << what << "\n";
    };
    if (!human.empty()) {
        // Checked only when the range played begins with stage 1.
        if (human.front().stage == 0)
            goal(rate(human.front()) >= 0.9,
                 "stage 1 won on at least 90 % of tries (" + std::to_string(pct(rate(human.front()))) + " %)");
        double low = 1;
        int lowStage = 0, jumpStage = 0, longest = 0;
        double jump = 0, longSeconds = 0;
        int starStages = 0, starMet = 0;
        for (size_t i = 0; i < human.size(); ++i) {
            // The change between neighbours is measured in either direction, so 90 % followed by
            // 70 % is a jump of 20 points. Strict comparisons name the first stage when several
            // share the extreme.
            if (rate(human[i]) < low) low = rate(human[i]), lowStage = human[i].stage + 1;
            if (i && std::fabs(rate(human[i]) - rate(human[i - 1])) > jump)
                jump = std::fabs(rate(human[i]) - rate(human[i - 1])), jumpStage = human[i].stage + 1;
            if (human[i].winSeconds > longSeconds) longSeconds = human[i].winSeconds, longest = human[i].stage + 1;
            // A stage never won has no replays and is left out of the star goal. Where there are
            // some, 2 of 10 with three stars is just enough.
            if (human[i].starRuns) {
                ++starStages;
                starMet += double(human[i].threeStars) / human[i].starRuns >= 0.2;
            }
        }
        // The goal is tested on the exact rate while the text shows it rounded: 39.6 % prints as
        // 40 % and is still not met.
        goal(low >= 0.4, "every stage won on at least 40 % of tries (lowest " + std::to_string(pct(low)) +
                             " % at stage " + std::to_string(lowStage) + ")");
        goal(jump <= 0.15, "no change over 15 points between neighbours (largest " + std::to_string(pct(jump)) +
                               " points, into stage " + std::to_string(jumpStage) + ")");
        if (human.back().stage == 44) {
            // Here the rounded percentage itself is tested, so 49.6 % counts as 50 and meets the
            // goal.
            long last = pct(rate(human.back()));
            goal(last >= 50 && last <= 60, "stage 45 won on 50 to 60 % of tries (" + std::to_string(last) + " %)");
        }
        // Without any replays, as with --star-tries 0, this counts as not met.
        goal(starStages && starMet == starStages,
             "three stars on at least 20 % of the tries after a first win, "
             "on every stage (" +
                 std::to_string(starMet) + " of " + std::to_string(starStages) + " stages)");
        goal(longSeconds <= 180, "no won run longer than 3 minutes on average (longest " +
                                     std::to_string(std::lround(longSeconds)) + " s, stage " + std::to_string(longest) +
                                     ")");
    }
    // The human-like player's limits, as the player itself holds them.
    AutoPlayer limits;
    // The numbers come from a freshly made player, so the text follows its defaults: a gap of 0.2
    // s would print as 5 decisions a second. snprintf cuts anything past 699 characters, so a
    // longer text needs a larger buffer.
    char text[700];
    std::snprintf(text, sizeof text,
                  "\n**The human-like player** is the built-in player with a person's limits: it acts on what was on "
                  "screen %.0f ms earlier (never on what is past the screen's right edge), makes at most %.0f "
                  "decisions a second (a decision steers and may press one button), aims its steering at a height "
                  "with Gaussian noise of %.1f world units (standard deviation), and dodges only shots that have "
                  "been on screen for at least %.0f ms. Its noise comes from its own generator, seeded by the run's "
                  "seed, so a seed replays a run exactly.\n",
                  1000.0 * limits.reactionTime, 1.0 / limits.decisionGap, limits.steerNoise,
                  1000.0 * limits.minSeenTime);
    md << text;
    return md.str();
}

// Draws win rates against the left axis and mean won time against the right one. The human rows,
// or the perfect ones when there are none, set the stage axis and the time curve.
std::string reportSvg(const std::vector<StageRow>& perfect, const std::vector<StageRow>& human) {
    const std::vector<StageRow>& rows = human.empty() ? perfect : human;
    const int w = 900, h = 360, left = 60, right = 60, top = 30, bottom = 50;
    const double pw = w - left - right, ph = h - top - bottom;
    // The time axis reaches at least 180 s, the longest mean the report's goal allows, and grows
    // only for a longer one.
    double maxT = 180;
    for (const StageRow& r : rows) maxT = std::max(maxT, r.winSeconds);
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w
      << ' ' << h << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#fff8f0\"/>\n";
    // A single stage sits in the middle, which also avoids dividing by zero.
    auto x = [&](size_t i) { return left + (rows.size() > 1 ? pw * double(i) / double(rows.size() - 1) : pw / 2); };
    // SVG heights grow downwards, so the value is turned over: a rate of 1 lies at 30, 0.4 at 198
    // and 0 at 310.
    auto yRate = [&](double v) { return top + ph * (1 - v); };
    auto yTime = [&](double t) { return top + ph * (1 - t / maxT); };
    // The same five lines serve both scales: the second reads 75 % on the left and, with a top of
    // 180 s, 135 s on the right.
    for (int g = 0; g <= 4; ++g) {
        double y = top + ph * g / 4;
        s << "<line x1=\"" << left << "\" y1=\"" << y << "\" x2=\"" << w - right << "\" y2=\"" << y
          << "\" stroke=\"#1a1530\" stroke-opacity=\"0.15\"/>\n"
          << "<text x=\"" << left - 8 << "\" y=\"" << y + 4 << "\" text-anchor=\"end\" fill=\"#5b3fa8\">"
          << 100 - g * 25 << " %</text>\n"
          << "<text x=\"" << w - right + 8 << "\" y=\"" << y + 4 << "\" fill=\"#c77d00\">" << int(maxT * (4 - g) / 4)
          << " s</text>\n";
    }
    // The dashed line marks 40 %, the lowest win rate the report's goals accept for a stage.
    s << "<line x1=\"" << left << "\" y1=\"" << yRate(0.4) << "\" x2=\"" << w - right << "\" y2=\"" << yRate(0.4)
      << "\" stroke=\"#ff4d5e\" stroke-dasharray=\"6 4\"/>\n";
    // Builds the path by moving to the first point and drawing lines to the rest. A stage without
    // wins has a time of 0 and touches the bottom of the plot.
    auto curve = [&](const std::vector<StageRow>& rs, bool time) {
        std::string d;
        for (size_t i = 0; i < rs.size(); ++i)
            d += (i ? " L" : "M") + std::to_string(x(i)) + ' ' +
                 std::to_string(time ? yTime(rs[i].winSeconds) : yRate(rate(rs[i])));
        return d;
    };
    // Labels the first stage played and every fifth: stages 7 to 20 show 7, 10, 15 and 20.
    for (size_t i = 0; i < rows.size(); ++i)
        if ((rows[i].stage + 1) % 5 == 0 || i == 0)
            s << "<text x=\"" << x(i) << "\" y=\"" << h - bottom + 18 << "\" text-anchor=\"middle\">"
              << rows[i].stage + 1 << "</text>\n";
    if (!perfect.empty())
        s << "<path d=\"" << curve(perfect, false)
          << "\" fill=\"none\" stroke=\"#2fb5a0\" stroke-width=\"2\" stroke-dasharray=\"4 3\"/>\n";
    if (!human.empty())
        s << "<path d=\"" << curve(human, false) << "\" fill=\"none\" stroke=\"#5b3fa8\" stroke-width=\"3\"/>\n";
    // Later paths cover earlier ones, so the time curve lies on top of both win rates.
    s << "<path d=\"" << curve(rows, true) << "\" fill=\"none\" stroke=\"#ffb000\" stroke-width=\"3\"/>\n"
      << "<text x=\"" << left << "\" y=\"18\" fill=\"#5b3fa8\">human-like win rate</text>\n"
      << "<text x=\"" << left + 150 << "\" y=\"18\" fill=\"#2fb5a0\">perfect win rate</text>\n"
      << "<text x=\"" << left + 270 << "\" y=\"18\" fill=\"#c77d00\">time of a human-like won run</text>\n"
      << "<text x=\"" << w / 2 << "\" y=\"" << h - 10 << "\" text-anchor=\"middle\">stage</text>\n"
      << "</svg>\n";
    return s.str();
}

}  // namespace balance
