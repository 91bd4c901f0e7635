#pragma once
// Flying enemies: a fixed set of scene objects that cross the screen from the
// right on the three lanes and recycle themselves for ever. Nothing creates or
// destroys them; leaving on the left, being shot down and ramming the hero all
// lead to a fresh pass far to the right, so the stream costs no allocation.
#include "platform/core/engine.h"

class EnemyFly : public sv::BehaviourOf<EnemyFly> {
public:
    float startPositionX = 0;  // x of the current start position
    int line = 1;              // lane index of the current pass
    float distance = 20;       // spacing unit of the start positions
    sv::Vec3 moveSpeed;        // subtracted from the position every frame
    int life = 10;             // full life
    int power = 10;            // life the hero loses on contact
    int currentLife = 0;       // life left

    // New speed, start position and lane; moves the object there.
    virtual void randomPosition();
    void resetLife() { currentLife = life; }  // back to full life

    // Takes the first pass with full life.
    void start() override;
    // While playing: drifts left; past x = -20 a new pass begins.
    void update() override;
    // A player's shot costs life (a fatal one ends the pass); ramming the hero costs the
    // hero `power` life and ends the pass.
    void onTriggerEnter(sv::GameObject& other) override;
    static const sv::ClassInfo& describe();

protected:
    // Step 1 of a pass: the speed draw; the ship draws from its own range.
    void drawSpeed(float lo, float hi);
    // Step 2 of a pass: a start x of 1..7 spacing units and a lane.
    void placeRandomly();
};

// A second look with its own life and power in its template.
class EnemyFlyIron : public sv::BehaviourOf<EnemyFlyIron, EnemyFly> {
public:
    static const sv::ClassInfo& describe();
};

// Its speed grows less with the global speed bonus.
class EnemyFlyShip : public sv::BehaviourOf<EnemyFlyShip, EnemyFly> {
public:
    void randomPosition() override;  // the pass with the ship's own speed range
    static const sv::ClassInfo& describe();
};
