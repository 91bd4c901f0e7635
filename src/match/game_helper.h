#pragma once
// Class-wide helpers that move objects out of the way or push them back. Pooled
// shots and enemies are parked off screen rather than destroyed, so the parking
// places live here, in one spot, for every pool to agree on. The hide and push
// helpers keep the object's y and z; a null object is ignored by all of them.
#include "platform/core/engine.h"

class GameHelper {
public:
    static constexpr float kHiddenRightX = 20, kHiddenLeftX = -20;    // parking x of shots / of enemies
    static constexpr float kHeroPushBack = 1.5f, kEnemyPushBack = 2;  // knock-back distance of a hit

    // Parks `go` at x = 20 (off the right edge); deactivates it when asked.
    static void hideWeapon(sv::GameObject* go, bool setInActive);
    // Parks `go` at x = -20 (off the left edge); deactivates it when asked.
    static void hideEnemy(sv::GameObject* go, bool setInActive);
    // Moves the hero 1.5 left, unless it is firing a beam.
    static void pushHeroBack(sv::GameObject* go);
    // Moves an enemy 2 right.
    static void pushEnemyBack(sv::GameObject* go);
    // Activates `go` and moves it to `pos` (all three coordinates).
    static void showObject(sv::GameObject* go, const sv::Vec3& pos);
};
