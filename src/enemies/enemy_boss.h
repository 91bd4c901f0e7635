#pragma once
// Bosses: the opponents that decide a stage. EnemyWeaponManager clones one
// template at a time and calls startEnemy(); the boss enters from the right,
// hovers near the right edge on random lanes, fires volleys on a fixed period
// and, in the later classes, summons dark dragons. All behaviour lives in the
// base class; a subclass only says what its firing turn is (startAutoFire),
// which shot slot its "fire" uses and which dragon schedule it sets up when it
// starts, so the fourteen variants stay a few lines each.
#include "platform/core/engine.h"

class EnemyBoss : public sv::BehaviourOf<EnemyBoss> {
public:
    float speed = 10;         // units per second towards the goal
    float timeChangePos = 4;  // seconds between goal changes
    float timeFire = 3;       // seconds between firing turns
    sv::Vec3 targetPos;       // current goal
    int life = 100;           // full life
    int coinReward = 30;      // reward coins paid on death
    int currentLife = 0;      // life left
    float edgeMargin = 0;     // the hover band ends this far inside the right screen edge
    // Template of the dark dragon; declared only by the summoning classes.
    sv::ObjectRef blackDragonRecall;

    // Called by the roster right after cloning: full life, enters from the right, starts
    // its goal and firing schedules and shows the boss's life bar.
    void startEnemy();
    // Death: stops its schedules, brings the next boss in a second, pays the reward coins
    // (only while playing), explodes and destroys itself.
    virtual void dieEnemy();
    void removeEnemy() { dieEnemy(); }
    void resetLife() { currentLife = life; }  // back to full life
    void startAutoFly();                      // new goal near the right edge on a random lane ("startAutoFly")
    virtual void startAutoFire() {}           // one firing turn ("startAutoFire"); the base never fires
    virtual void fire();                      // one shot of this class's slot ("fire")
    void startFiringIntel();                  // volley of an aiming boss ("startFiringIntel")
    void fireDragonGhostRecall();             // one dark-dragon summon ("fireDragonGhostRecall")

    // Sets up the class's dragon schedule (none in the base).
    void start() override;
    // While playing: moves towards the goal.
    void update() override;
    // A player's shot: a survived hit costs life, stops or removes the shot and pushes the
    // boss back; a fatal one kills it (never in the tutorial, where its life refills).
    void onTriggerEnter(sv::GameObject& other) override;
    static const sv::ClassInfo& describe();

    // What a class does, for the table in the tests and the docs.
    int shotSlot() const { return shotSlot_; }

protected:
    int shotSlot_ = 1;             // slot (1..4) each "fire" uses
    int intelCount_ = 4;           // aiming volley: number of shots ...
    float intelMaxDelay_ = 0.5f;   // ... each after a delay in [0, this]
    float dragonFirst_ = 0;        // first summon delay, 0: no summons
    float dragonPeriod_ = 0;       // seconds between summons
    float dragonSecondFirst_ = 0;  // a second summon schedule, 0: none

    // Schedules n "fire" calls, each after its own delay in [a, b].
    void scheduleFires(int n, float a, float b);
    // One shot from slot k now, with the usual vertical scatter (nothing outside play).
    void shootFrom(int slot);
    // Aiming turn: glide to the hero's height, volley 0.3 s later.
    void aimAtHero();
    // The firing sound, only while playing.
    void playFire();
};

// The classes. Each constructor sets the class's protected settings above: its
// shot slot and, where it has them, its aiming volley and dragon schedule.
// The first six fire plain volleys (counts and delay ranges beside each turn).
class EnemyBoss1 : public sv::BehaviourOf<EnemyBoss1, EnemyBoss> {
public:
    EnemyBoss1() { shotSlot_ = 1; }
    void startAutoFire() override;  // 3 x fire [0, 0.5]
    void fire() override;           // holds its fire during the tutorial
    static const sv::ClassInfo& describe();
};
class EnemyBoss2 : public sv::BehaviourOf<EnemyBoss2, EnemyBoss> {
public:
    EnemyBoss2() { shotSlot_ = 2; }
    void startAutoFire() override;  // 2 x fire [0, 0.4]
    static const sv::ClassInfo& describe();
};
class EnemyBoss3 : public sv::BehaviourOf<EnemyBoss3, EnemyBoss> {
public:
    EnemyBoss3() { shotSlot_ = 2; }
    void startAutoFire() override;  // slot 3 at once, then 4 x fire [0.1, 0.5]
    static const sv::ClassInfo& describe();
};
class EnemyBoss3_1 : public sv::BehaviourOf<EnemyBoss3_1, EnemyBoss> {
public:
    EnemyBoss3_1() { shotSlot_ = 3; }
    void startAutoFire() override;  // slot 4 at once, then 4 x fire [0.1, 0.5]
    static const sv::ClassInfo& describe();
};
class EnemyBoss4 : public sv::BehaviourOf<EnemyBoss4, EnemyBoss> {
public:
    EnemyBoss4() { shotSlot_ = 2; }
    void startAutoFire() override;  // 4 x fire [0, 0.5]
    static const sv::ClassInfo& describe();
};
class EnemyBoss4_1 : public sv::BehaviourOf<EnemyBoss4_1, EnemyBoss> {
public:
    EnemyBoss4_1() {
        shotSlot_ = 4;
        dragonFirst_ = 5;
        dragonPeriod_ = 10;
    }
    void startAutoFire() override;  // 4 x fire [0, 0.5]
    static const sv::ClassInfo& describe();
};
// The aiming bosses: each turn glides to the hero's height and volleys.
class EnemyBoss5 : public sv::BehaviourOf<EnemyBoss5, EnemyBoss> {
public:
    EnemyBoss5() {
        shotSlot_ = 3;
        intelCount_ = 4;
        intelMaxDelay_ = 0.5f;
        dragonFirst_ = 5;
        dragonPeriod_ = 5;
    }
    void startAutoFire() override;  // aiming turn
    static const sv::ClassInfo& describe();
};
class EnemyBoss6 : public sv::BehaviourOf<EnemyBoss6, EnemyBoss> {
public:
    EnemyBoss6() {
        shotSlot_ = 3;
        intelCount_ = 5;
        intelMaxDelay_ = 0.5f;
        dragonFirst_ = 3;
        dragonPeriod_ = 3;
    }
    void startAutoFire() override;  // aiming turn
    static const sv::ClassInfo& describe();
};
class EnemyBoss7 : public sv::BehaviourOf<EnemyBoss7, EnemyBoss> {
public:
    EnemyBoss7() {
        shotSlot_ = 3;
        intelCount_ = 6;
        intelMaxDelay_ = 0.7f;
        dragonFirst_ = 2;
        dragonPeriod_ = 2;
    }
    void startAutoFire() override;  // aiming turn
    static const sv::ClassInfo& describe();
};
// Two dragons every 2 seconds, half a second apart.
class EnemyBoss8 : public sv::BehaviourOf<EnemyBoss8, EnemyBoss> {
public:
    EnemyBoss8() {
        shotSlot_ = 3;
        intelCount_ = 6;
        intelMaxDelay_ = 0.7f;
        dragonFirst_ = 2;
        dragonPeriod_ = 2;
        dragonSecondFirst_ = 2.5f;
    }
    void startAutoFire() override;  // aiming turn
    static const sv::ClassInfo& describe();
};
// Two dragons every 2 seconds too; the base of the three last bosses.
class EnemyBoss9 : public sv::BehaviourOf<EnemyBoss9, EnemyBoss> {
public:
    EnemyBoss9() {
        shotSlot_ = 3;
        intelCount_ = 6;
        intelMaxDelay_ = 0.7f;
        dragonFirst_ = 2;
        dragonPeriod_ = 2;
        dragonSecondFirst_ = 2.5f;
    }
    void startAutoFire() override;  // aiming turn
    static const sv::ClassInfo& describe();
};
// Same behaviour as EnemyBoss9; their own classes carry their own values.
class EnemyBoss10 : public sv::BehaviourOf<EnemyBoss10, EnemyBoss9> {
public:
    static const sv::ClassInfo& describe();
};
class EnemyBoss11 : public sv::BehaviourOf<EnemyBoss11, EnemyBoss9> {
public:
    static const sv::ClassInfo& describe();
};
class EnemyBoss12 : public sv::BehaviourOf<EnemyBoss12, EnemyBoss9> {
public:
    static const sv::ClassInfo& describe();
};
