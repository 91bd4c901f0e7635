#include "enemies/enemy_weapon_manager.h"

#include <algorithm>
#include <string>

#include "core/config.h"
#include "enemies/enemy_boss.h"
#include "match/game_manager.h"
#include "services/game_play_service.h"

sv::Handle<EnemyWeaponManager> EnemyWeaponManager::instance;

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
// Stage index -> boss indices in the order they come. Rows 0..29 are the
// campaign; rows 30..44 are the gauntlets after it: four of the late bosses
// (10..14) each, ending on boss 14, the weaker ones giving way to the stronger
// row by row, so every stage the progress store can hold is playable, each a
// little harder than the one before and none longer than about three minutes
// for a player with the levels the campaign pays for (docs/BALANCE.md).
const std::vector<std::vector<int>>& roster() {
    static const std::vector<std::vector<int>> rows = {
        {0},
        {1},
        {2},
        {3},
        {2, 3},
        {4},
        {5},
        {4, 3},
        {5, 2},
        {6},  // 0..9
        {7},
        {6, 5},
        {7, 4},
        {6, 7, 5},
        {8},
        {9},
        {6, 8},
        {8, 4, 3},
        {7, 6},
        {9, 8},  // 10..19
        {10},
        {11},
        {8, 10},
        {11, 9, 7},
        {12},
        {13},
        {12, 9},
        {13, 10},
        {14},              // 20..28
        {12, 14, 10, 13},  // 29
        {10, 13, 12, 14},
        {11, 12, 13, 14},
        {12, 11, 13, 14},
        {13, 11, 12, 14},  // 30..33
        {12, 12, 13, 14},  // 34
        {12, 13, 12, 14},
        {13, 12, 13, 14},
        {12, 13, 13, 14},  // 35..37
        {13, 13, 12, 14},
        {13, 13, 13, 14},  // 38..39
        {12, 14, 13, 14},
        {13, 14, 13, 14},
        {14, 13, 13, 14},  // 40..42
        {13, 14, 14, 14},
        {14, 14, 14, 14},  // 43..44
    };
    return rows;
}
}  // namespace

const std::vector<int>& EnemyWeaponManager::rosterRow(int stageIndex) {
    const auto& rows = roster();
    // A stored index outside the table (a hand-edited or corrupt store) plays
    // the nearest row instead of reading past the table.
    int i = std::clamp(stageIndex, 0, int(rows.size()) - 1);
    return rows[size_t(i)];
}

int EnemyWeaponManager::rosterRows() { return int(roster().size()); }

EnemyWeaponManager::EnemyWeaponManager() : stageData(roster()) { currentStageSetup.reserve(8); }

void EnemyWeaponManager::awake() {
    if (!sv::claimInstance(instance, this)) return;
    MyGamePlayService::bind(engine());
}

void EnemyWeaponManager::initEnemies() {
    currentStageIndex = Config::getCurrentStage();
    currentStageSetup = rosterRow(currentStageIndex);
    numOfBosses = int(currentStageSetup.size());
    activateNextBoss();
}

void EnemyWeaponManager::activateNextBoss() {
    if (bossCount < int(currentStageSetup.size())) {
        activateBossByIndex(currentStageSetup[size_t(bossCount)]);
    } else {
        isWatingForEndGame = true;
        invoke("prepareToWinGame", 2.5f);
    }
}

void EnemyWeaponManager::scheduleActivateNextBoss(float secs) { invoke("activateNextBoss", secs); }

void EnemyWeaponManager::activateBossByIndex(int bossIndex) {
    if (currentBossIndex >= int(boss.size())) return;
    updateNumBossUI();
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
        if (auto* b = clone->get<EnemyBoss>()) b->startEnemy();
    currentBossIndex = bossIndex;
    updateBossAvatar(bossIndex);
}

void EnemyWeaponManager::updateBossAvatar(int bossIndex) {
    if (bossIndex == 0) return;
    sv::GameObject* img = bossImg.get();
    int id = engine().assets().spriteId("fightavatars/bossavar" + std::to_string(bossIndex));
    if (id < 0) {
        engine().log().error("Sprite not found");
        return;
    }
    if (img) img->widget().sprite = id;
}

void EnemyWeaponManager::updateNumBossUI() {
    sv::GameObject* label = numTxt.get();
    if (!label) return;
    int left = int(rosterRow(currentStageIndex).size()) - bossCount;
    label->widget().text = std::to_string(left);
}

float EnemyWeaponManager::parFor(int stageIndex) const {
    if (stageIndex < 0 || stageIndex >= int(parSeconds.size())) return 0;
    return parSeconds[size_t(stageIndex)];
}

void EnemyWeaponManager::delayWinGame() {
    if (!isWatingForEndGame) return;
    cancelInvoke("prepareToWinGame");
    invoke("prepareToWinGame", 2);
}

void EnemyWeaponManager::prepareToWinGame() {
    isWatingForEndGame = false;
    stageWon_ = true;
    if (auto* gm = GameManager::instance.get()) gm->endGame();
    Config::setCurrentStage(Config::getCurrentStage() + 1);
    MyGamePlayService::reportAchievementBaseOnStage();
}

void EnemyWeaponManager::clearEnemies() {
    cancelInvoke();
    if (sv::GameObject* b = currentBoss.get()) destroy(*b);
    currentBossIndex = 0;
}

void EnemyWeaponManager::fireFrom(const sv::ObjectRef& tmpl, const sv::Vec3& position) {
    if (sv::GameObject* t = tmpl.get()) engine().instantiate(*t, position);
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
