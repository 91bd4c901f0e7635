#pragma once
// Shooting enemies: hover on the right part of the screen, change their goal
// every few seconds and take a firing turn on a fixed period. Shot down, they
// vanish for 10 seconds and come back; the object is reused, never destroyed.
#include "platform/core/engine.h"

class EnemyFire : public sv::BehaviourOf<EnemyFire> {
public:
    float speed = 7;          // units per second towards the goal
    float timeChangePos = 3;  // seconds between goal changes
    float timeFire = 4;       // seconds between firing turns
    sv::Vec3 targetPos;       // current goal
    int life = 30;            // full life
    int currentLife = 0;      // life left
    float edgeMargin = 0;     // the hover band ends this far inside the right screen edge

    virtual void dieEnemy();  // hidden with its schedules stopped, back in 10 seconds
    void startEnemyAgain();   // back in at x = 20 ("startEnemyAgain")
    void removeEnemy() { dieEnemy(); }
    void resetLife() { currentLife = life; }  // back to full life
    void startAutoFly();             // new goal between x = 3 and the right edge on a random lane ("startAutoFly")
    virtual void startAutoFire() {}  // one firing turn ("startAutoFire"); the base never fires

    // Enters from the right with full life and starts its schedules.
    void start() override;
    // While playing: moves towards the goal.
    void update() override;
    // A player's shot on screen: a fatal hit takes it out; a survived one costs life, stops or
    // removes the shot and pushes it back.
    void onTriggerEnter(sv::GameObject& other) override;
    static const sv::ClassInfo& describe();

protected:
    // Starts the repeating goal changes and firing turns.
    void startSchedules();
};

// Fires one shot of slot 1 per turn.
class EnemyFireUFO : public sv::BehaviourOf<EnemyFireUFO, EnemyFire> {
public:
    void startAutoFire() override;  // one slot-1 shot with its sound, only while playing
    static const sv::ClassInfo& describe();
};
