/*
 * Drives a stage from its first boss to the stored win. initEnemies() loads the stage's roster
 * row, and each activateNextBoss() call takes the next entry, with bossCount as the position in
 * that row. A call after the last entry schedules prepareToWinGame(), which delayWinGame() can
 * move while it is pending. Enemy shots are cloned here too, so that boss life and shot power are
 * both scaled by the stage index that initEnemies() stored; it therefore has to run first.
 */
#include "enemies/enemy_weapon_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/config.h"
#include "enemies/enemy_boss.h"
#include "enemies/enemy_weapon.h"
#include "match/game_manager.h"
#include "services/game_play_service.h"

sv::Handle<EnemyWeaponManager> EnemyWeaponManager::instance;

// The names passed to op are the same strings that invoke and cancelInvoke use below, so renaming
// a scheduled method means changing both places. Each range applies to the field just before it.
const sv::ClassInfo& EnemyWeaponManager::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("EnemyWeaponManager", &sv::Behaviour::describe())
                                          .field("boss", &EnemyWeaponManager::boss)
                                          .field("currentBoss", &EnemyWeaponManager::currentBoss)
                                          .field("weapon1", &EnemyWeaponManager::weapon1)
                                          .field("weapon2", &EnemyWeaponManager::weapon2)
                                          .field("weapon3", &EnemyWeaponManager::weapon3)
                                          .field("weapon4", &EnemyWeaponManager::weapon4)
                                          .field("numTxt", &EnemyWeaponManager::numTxt)
                                          .field("bossImg", &EnemyWeaponManager::bossImg)
                                          .field("numOfBosses", &EnemyWeaponManager::numOfBosses)
                                          .field("isWatingForEndGame", &EnemyWeaponManager::isWatingForEndGame)
                                          .field("currentBossIndex", &EnemyWeaponManager::currentBossIndex)
                                          .field("currentStageIndex", &EnemyWeaponManager::currentStageIndex)
                                          .field("bossCount", &EnemyWeaponManager::bossCount)
                                          .field("currentStageSetup", &EnemyWeaponManager::currentStageSetup)
                                          .field("parSeconds", &EnemyWeaponManager::parSeconds)
                                          .field("stageBossLife", &EnemyWeaponManager::stageBossLife)
                                          .range(0.05, 20)
                                          .field("stageShotPower", &EnemyWeaponManager::stageShotPower)
                                          .range(0.05, 20)
                                          .op("initEnemies", &EnemyWeaponManager::initEnemies)
                                          .op("activateNextBoss", &EnemyWeaponManager::activateNextBoss)
                                          .op("activateBossByIndex", &EnemyWeaponManager::activateBossByIndex)
                                          .op("updateBossAvatar", &EnemyWeaponManager::updateBossAvatar)
                                          .op("delayWinGame", &EnemyWeaponManager::delayWinGame)
                                          .op("prepareToWinGame", &EnemyWeaponManager::prepareToWinGame)
                                          .op("clearEnemies", &EnemyWeaponManager::clearEnemies)
                                          .instance(&EnemyWeaponManager::instance);
    return info;
}
SV_BEHAVIOUR(EnemyWeaponManager)

namespace {
// Stage index -> boss indices in the order they come: the thirty rows of the
// campaign. The gauntlets after it (stage indices 30..44) are tuning data
// (Config::lateRosterRows, data/tuning/stages.json), so the curve can be tuned
// without a rebuild; the rows of docs/BALANCE.md are what they were tuned to.
const std::vector<std::vector<int>> kCampaignRows = {
    {0},  {1},    {2},     {3},        {2, 3}, {4},  {5},     {4, 3},    {5, 2}, {6},               // 0..9
    {7},  {6, 5}, {7, 4},  {6, 7, 5},  {8},    {9},  {6, 8},  {8, 4, 3}, {7, 6}, {9, 8},            // 10..19
    {10}, {11},   {8, 10}, {11, 9, 7}, {12},   {13}, {12, 9}, {13, 10},  {14},   {12, 14, 10, 13},  // 20..29
};

// The whole roster: the campaign's rows, then the tuned rows after them (up to the last stored stage).
std::vector<std::vector<int>> roster() {
    // Built anew on each call from the current Config::lateRosterRows, whereas stageData keeps the
    // rows as they were when the manager was created.
    std::vector<std::vector<int>> rows = kCampaignRows;
    std::vector<int> row;
    // The tuned rows come as one flat list in which a negative number ends a row: 3, 5, -1, 7
    // gives the rows {3, 5} and {7}.
    for (int b : Config::lateRosterRows) {
        if (b >= 0) {
            row.push_back(b);
            continue;
        }
        // Empty rows are dropped, so two negatives in a row do not shift the later stage indices.
        // The size test runs before the push: at a size of kMaxStageIndex one more row still fits
        // and gets exactly that index.
        if (!row.empty() && int(rows.size()) <= Config::kMaxStageIndex) rows.push_back(row);
        row.clear();
    }
    // The last row needs no closing negative; whatever has been collected by the end of the list
    // is added here under the same limit.
    if (!row.empty() && int(rows.size()) <= Config::kMaxStageIndex) rows.push_back(row);
    return rows;
}
}  // namespace

std::vector<int> EnemyWeaponManager::rosterRow(int stageIndex) {
    const auto rows = roster();
    // A stored index outside the table (a hand-edited or corrupt store) plays
    // the nearest row instead of reading past the table.
    int i = std::clamp(stageIndex, 0, int(rows.size()) - 1);
    // Returned as a copy because the table is local to this call. The index is valid since the
    // campaign rows keep the table from ever being empty.
    return rows[size_t(i)];
}

int EnemyWeaponManager::rosterRows() { return int(roster().size()); }

EnemyWeaponManager::EnemyWeaponManager() : stageData(roster()) { currentStageSetup.reserve(8); }

void EnemyWeaponManager::awake() {
    // An instance that fails to claim the handle stops here, so it does not bind the service a
    // second time.
    if (!sv::claimInstance(instance, this)) return;
    MyGamePlayService::bind(engine());
}

// Expects bossCount to be at its initial 0, because it is not reset here and activateNextBoss()
// reads the row from that position.
void EnemyWeaponManager::initEnemies() {
    currentStageIndex = Config::getCurrentStage();
    currentStageSetup = rosterRow(currentStageIndex);
    numOfBosses = int(currentStageSetup.size());
    activateNextBoss();
}

void EnemyWeaponManager::activateNextBoss() {
    // For the row {2, 3} the first call brings boss 2, the second boss 3, and the third finds the
    // row used up and schedules the win.
    if (bossCount < int(currentStageSetup.size())) {
        activateBossByIndex(currentStageSetup[size_t(bossCount)]);
    } else {
        // The flag is what allows delayWinGame() to move the win; before this point its calls do
        // nothing.
        isWatingForEndGame = true;
        invoke("prepareToWinGame", 2.5f);
    }
}

void EnemyWeaponManager::scheduleActivateNextBoss(float secs) { invoke("activateNextBoss", secs); }

void EnemyWeaponManager::activateBossByIndex(int bossIndex) {
    if (currentBossIndex >= int(boss.size())) return;
    // The label is written before the count goes up, so it includes the boss coming in: a row of
    // three shows 3, 2, 1. Swapping the two lines would show 2, 1, 0.
    updateNumBossUI();
    // Counted before the checks below, so an entry that brings nobody still uses up its place in
    // the row.
    bossCount += 1;
    if (Config::isTutorial) bossIndex = 0;
    // A row naming a boss the scene does not hold brings nobody instead of
    // reading past the list.
    if (bossIndex < 0 || bossIndex >= int(boss.size())) {
        engine().log().error("No boss template for boss index " + std::to_string(bossIndex));
        return;
    }
    sv::GameObject* tmpl = boss[size_t(bossIndex)].get();
    if (!tmpl) return;
    sv::GameObject* clone = engine().instantiate(*tmpl);
    currentBoss = clone;
    if (clone)
        if (auto* b = clone->get<EnemyBoss>()) {
            // Scales the clone and leaves the template alone, so the share cannot build up over
            // repeated bosses. A life of 30 at a share of 1.5 becomes 45, and the lower bound of 1
            // catches products that round to 0. It is done before startEnemy() so that the boss
            // starts with the scaled value.
            if (!Config::isTutorial)
                b->life = std::max(1, int(std::lround(float(b->life) * shareFor(stageBossLife, currentStageIndex))));
            b->startEnemy();
        }
    currentBossIndex = bossIndex;
    updateBossAvatar(bossIndex);
}

void EnemyWeaponManager::updateBossAvatar(int bossIndex) {
    if (bossIndex == 0) return;
    sv::GameObject* img = bossImg.get();
    int id = engine().assets().spriteId("fightavatars/bossavar" + std::to_string(bossIndex));
    // With no such sprite, the avatar already on display stays.
    if (id < 0) {
        engine().log().error("Sprite not found");
        return;
    }
    if (img) img->widget().sprite = id;
}

void EnemyWeaponManager::updateNumBossUI() {
    sv::GameObject* label = numTxt.get();
    if (!label) return;
    int left = int(currentStageSetup.size()) - bossCount;
    label->widget().text = std::to_string(left);
}

float EnemyWeaponManager::parFor(int stageIndex) const {
    // 0 stands for "no par time", so callers have to tell it apart from a real time.
    if (stageIndex < 0 || stageIndex >= int(parSeconds.size())) return 0;
    return parSeconds[size_t(stageIndex)];
}

float EnemyWeaponManager::shareFor(const std::vector<float>& table, int stageIndex) {
    // 1 is the neutral factor here: a stage without an entry keeps the scene's own values.
    if (stageIndex < 0 || stageIndex >= int(table.size())) return 1;
    return table[size_t(stageIndex)];
}

void EnemyWeaponManager::delayWinGame() {
    if (!isWatingForEndGame) return;
    // The earlier call is cancelled first, or the win would run twice. A call 1 second into the
    // 2.5-second wait moves the win from 2.5 to 3 seconds after it was scheduled, and each later
    // call starts the 2 seconds again.
    cancelInvoke("prepareToWinGame");
    invoke("prepareToWinGame", 2);
}

void EnemyWeaponManager::prepareToWinGame() {
    isWatingForEndGame = false;
    // Set before endGame() so that code running as part of it already gets true from isStageWon().
    stageWon_ = true;
    if (auto* gm = GameManager::instance.get()) gm->endGame();
    // Stored after endGame(), which therefore still runs with the played stage as the current one,
    // and before the report, which comes after the step up.
    Config::setCurrentStage(Config::getCurrentStage() + 1);
    MyGamePlayService::reportAchievementBaseOnStage();
}

void EnemyWeaponManager::clearEnemies() {
    // Without a name this drops both a scheduled next boss and a pending win, so neither fires
    // after the clearing.
    cancelInvoke();
    if (sv::GameObject* b = currentBoss.get()) destroy(*b);
    currentBossIndex = 0;
}

void EnemyWeaponManager::fireFrom(const sv::ObjectRef& tmpl, const sv::Vec3& position) {
    sv::GameObject* t = tmpl.get();
    sv::GameObject* shot = t ? engine().instantiate(*t, position) : nullptr;
    const float share = Config::isTutorial ? 1 : shareFor(stageShotPower, currentStageIndex);
    // Only the clone's power changes, so each shot is scaled once from the template's value: 10 at
    // a share of 1.5 gives 15. The lower bound keeps a small share from rounding the damage down
    // to 0.
    if (shot && share != 1)
        if (auto* w = shot->get<EnemyWeapon>()) w->power = std::max(1, int(std::lround(float(w->power) * share)));
}

void EnemyWeaponManager::fireWeapon1(const sv::Vec3& position) { fireFrom(weapon1, position); }
void EnemyWeaponManager::fireWeapon2(const sv::Vec3& position) { fireFrom(weapon2, position); }
void EnemyWeaponManager::fireWeapon3(const sv::Vec3& position) { fireFrom(weapon3, position); }
void EnemyWeaponManager::fireWeapon4(const sv::Vec3& position) { fireFrom(weapon4, position); }

void EnemyWeaponManager::fireWeapon(int slot, const sv::Vec3& position) {
    switch (slot) {
        case 1:
            fireWeapon1(position);
            break;
        case 2:
            fireWeapon2(position);
            break;
        case 3:
            fireWeapon3(position);
            break;
        case 4:
            fireWeapon4(position);
            break;
        default:
            break;
    }
}
