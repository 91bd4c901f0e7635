/*
 * Parks, pushes and shows objects by rewriting their position; nothing here creates or destroys
 * one, so a parked object can be shown again.
 */
#include "match/game_helper.h"

#include "weapons/weapon_manager.h"

namespace {
void setX(sv::GameObject& go, float x) {
    sv::Vec3 p = go.position();
    p.x = x;
    go.setPosition(p);
}
}  // namespace

void GameHelper::hideWeapon(sv::GameObject* go, bool setInActive) {
    if (!go) return;
    setX(*go, kHiddenRightX);
    if (setInActive) go->setActive(false);
}

void GameHelper::hideEnemy(sv::GameObject* go, bool setInActive) {
    if (!go) return;
    setX(*go, kHiddenLeftX);
    if (setInActive) go->setActive(false);
}

void GameHelper::pushHeroBack(sv::GameObject* go) {
    if (!go) return;
    // Without a weapon manager the push still happens.
    if (auto* w = WeaponManager::instance.get(); w && w->isFiring()) return;
    setX(*go, go->position().x - kHeroPushBack);
}

void GameHelper::pushEnemyBack(sv::GameObject* go) {
    if (!go) return;
    // Hits add up, with no limit applied here: two from x = 3 leave the enemy at x = 7.
    setX(*go, go->position().x + kEnemyPushBack);
}

void GameHelper::showObject(sv::GameObject* go, const sv::Vec3& pos) {
    if (!go) return;
    go->setActive(true);
    go->setPosition(pos);
}
