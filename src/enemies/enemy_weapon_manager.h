#pragma once
// The stage itself: for every stage index the roster lists which bosses come
// and in which order. The manager brings them in one after the other, shows
// how many are still to come and the current boss's avatar, creates every
// enemy shot from its four shot templates, and once the last boss is dead and
// its reward coins have come down, ends the run as a win and stores the next
// stage. Flying and shooting enemies play no part in winning.
#include <vector>

#include "platform/core/engine.h"

class EnemyBoss;

class EnemyWeaponManager : public sv::BehaviourOf<EnemyWeaponManager> {
public:
    static sv::Handle<EnemyWeaponManager> instance;  // the one live instance (claimed on wake)

    std::vector<sv::ObjectRef> boss;                   // boss templates by boss index (0..14)
    sv::ObjectRef currentBoss;                         // the boss clone now fighting
    sv::ObjectRef weapon1, weapon2, weapon3, weapon4;  // enemy-shot templates, slots 1..4
    sv::ObjectRef numTxt;                              // label: bosses still to fight
    sv::ObjectRef bossImg;                             // image: current boss's avatar
    int numOfBosses = 0;                               // bosses in this run's roster row
    bool isWatingForEndGame = false;                   // roster exhausted, the win is pending
    int currentBossIndex = 0;                          // boss index last brought in
    int currentStageIndex = 0;                         // stage index of this run
    int bossCount = 0;                                 // bosses brought in so far
    std::vector<int> currentStageSetup;                // this run's roster row
    // The roster, one row per stage index (built when the manager is created).
    std::vector<std::vector<int>> stageData;
    // Par time in seconds by stage index (scene value): a win within it earns a star.
    std::vector<float> parSeconds;
    // By stage index (scene values, 1 when missing): the bosses' life and the damage of
    // every enemy shot of the stage, as a share of the scene's own values.
    std::vector<float> stageBossLife, stageShotPower;

    // Copies the roster into stageData and reserves the row buffer.
    EnemyWeaponManager();

    // The roster row of a stage index; indices outside the table use the nearest row.
    static std::vector<int> rosterRow(int stageIndex);
    // Number of rows the roster holds (stage indices 0 .. rows-1).
    static int rosterRows();

    // Reads this run's roster row and brings in its first boss.
    void initEnemies();
    // The next boss of the row, or, once the row is done, the win 2.5 seconds later.
    void activateNextBoss();  // also the scheduled "activateNextBoss"
    // Brings the next boss in after `secs` seconds.
    void scheduleActivateNextBoss(float secs);
    // Clones boss `bossIndex` (boss 0 in the tutorial), starts it and shows its avatar.
    void activateBossByIndex(int bossIndex);
    // Shows the avatar of a boss (boss 0 keeps the scene's picture).
    void updateBossAvatar(int bossIndex);
    int getNumOfBosses() const { return numOfBosses; }
    // The par time of a stage (0 when the table has none for it).
    float parFor(int stageIndex) const;
    // A stage's share from one of the by-stage tables (1 when it has none).
    static float shareFor(const std::vector<float>& table, int stageIndex);
    // While the win is pending, moves it to 2 seconds from now (reward coins are still coming).
    void delayWinGame();
    // Ends the run as a win, stores the next stage and reports the stage achievements.
    void prepareToWinGame();  // scheduled "prepareToWinGame" only
    // Cancels the pending calls and destroys the current boss.
    void clearEnemies();
    // Whether this run ended because its roster was beaten (set just before the win ends the run).
    bool isStageWon() const { return stageWon_; }

    // Shot slots: clone the slot's template at the position.
    void fireWeapon1(const sv::Vec3& position);
    void fireWeapon2(const sv::Vec3& position);
    void fireWeapon3(const sv::Vec3& position);
    void fireWeapon4(const sv::Vec3& position);
    // Slot by number (1..4); other numbers fire nothing.
    void fireWeapon(int slot, const sv::Vec3& position);

    // Claims the instance and binds the leaderboard service.
    void awake() override;
    static const sv::ClassInfo& describe();

private:
    // Writes how many bosses of the row are left, counting the one coming in.
    void updateNumBossUI();
    // Clones a shot template at the position (a missing template fires nothing).
    void fireFrom(const sv::ObjectRef& tmpl, const sv::Vec3& position);
    bool stageWon_ = false;
};
