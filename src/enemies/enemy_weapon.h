#pragma once
// Enemy shots: clones of the four shot templates of EnemyWeaponManager. They
// fly left at a constant per-frame speed, cost the hero life on contact and
// can be shot down; each destroys itself once it is off the left edge.
#include "platform/core/engine.h"

class EnemyWeapon : public sv::BehaviourOf<EnemyWeapon> {
public:
    sv::Vec3 moveSpeed;   // subtracted each frame (times Config.platformRate)
    int life = 10;        // full life
    int power = 10;       // life the hero loses on contact
    int currentLife = 0;  // life left

    // Starts with full life.
    void start() override;
    // While playing: flies left; removed once past the left edge by removeMargin.
    void update() override;
    // A player's shot on screen costs it life (removed when fatal); touching the hero costs the
    // hero `power` life and removes the shot.
    void onTriggerEnter(sv::GameObject& other) override;
    // Destroys the shot at the end of the frame.
    void destroyMe();
    static const sv::ClassInfo& describe();

protected:
    // How far past the left edge the shot travels before it is removed.
    float removeMargin = 1;
};

// The three plain variants exist so the four templates can be told apart.
class EnemyWeapon1 : public sv::BehaviourOf<EnemyWeapon1, EnemyWeapon> {
public:
    static const sv::ClassInfo& describe();
};
class EnemyWeapon2 : public sv::BehaviourOf<EnemyWeapon2, EnemyWeapon> {
public:
    static const sv::ClassInfo& describe();
};
class EnemyWeapon3 : public sv::BehaviourOf<EnemyWeapon3, EnemyWeapon> {
public:
    static const sv::ClassInfo& describe();
};

// The dark dragon some bosses summon: mirrored to face left, and it sweeps
// 15 units past the left edge before it is removed.
class WeaponDragonRecallEnemy : public sv::BehaviourOf<WeaponDragonRecallEnemy, EnemyWeapon> {
public:
    WeaponDragonRecallEnemy() { removeMargin = 15; }  // the long body sweeps off before removal
    void awake() override;                            // mirrors the picture
    static const sv::ClassInfo& describe();
};
