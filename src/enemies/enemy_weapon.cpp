/*
 * Moves an enemy shot from its creation to its removal. start() fills its life, update() carries
 * it left, and onTriggerEnter() settles contacts with player shots and the hero. All ways out lead
 * through destroyMe(), and the variants share this code, the dragon differing in its margin and
 * mirrored picture.
 */
#include "enemies/enemy_weapon.h"

#include "audio/sound_manager.h"
#include "core/config.h"
#include "enemies/shot_hits.h"
#include "enemies/weapon_tag.h"
#include "match/game_helper.h"
#include "match/power_manager.h"
#include "weapons/weapon_manager.h"
#include "world/effect_manager.h"

const sv::ClassInfo& EnemyWeapon::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("EnemyWeapon", &sv::Behaviour::describe())
                                          .field("moveSpeed", &EnemyWeapon::moveSpeed)
                                          .field("life", &EnemyWeapon::life)
                                          .field("power", &EnemyWeapon::power)
                                          .field("currentLife", &EnemyWeapon::currentLife)
                                          .op("destroyMe", &EnemyWeapon::destroyMe);
    return info;
}
SV_BEHAVIOUR(EnemyWeapon)

SV_DESCRIBE_SUBCLASS(EnemyWeapon1, EnemyWeapon)
SV_DESCRIBE_SUBCLASS(EnemyWeapon2, EnemyWeapon)
SV_DESCRIBE_SUBCLASS(EnemyWeapon3, EnemyWeapon)
SV_DESCRIBE_SUBCLASS(WeaponDragonRecallEnemy, EnemyWeapon)

void EnemyWeapon::start() { currentLife = life; }

void EnemyWeapon::update() {
    if (!Config::isPlayingGame()) return;
    sv::GameObject& go = gameObject();
    go.setPosition(go.position() - moveSpeed * Config::platformRate);
    // Tested after the move, on the new position. With the left edge at -10, a plain shot goes
    // once it is past -11 and the dragon once past -25.
    if (go.position().x < Config::vBottomLeft.x - removeMargin) destroyMe();
}

void EnemyWeapon::destroyMe() { destroy(gameObject()); }

void EnemyWeapon::onTriggerEnter(sv::GameObject& other) {
    // Destruction waits for the end of the frame, so a second contact can still arrive in the same
    // frame; without this check one shot could cost the hero life twice.
    if (gameObject().destroyed()) return;
    const std::string& tag = other.tag();
    sv::GameObject& go = gameObject();
    if (isWeaponTag(tag)) {
        // Beyond the right screen edge the contact has no effect: the enemy shot loses no life and
        // the player's shot is not used up.
        if (other.position().x > Config::vBottomRight.x) return;
        const int p = takePlayerShot(go, other, tag);
        if (p < currentLife) {
            useUpPlayerShot(other, tag);
            currentLife -= p;
        } else {
            destroyMe();
        }
    } else if (tag == "hero") {
        if (auto* fx = EffectManager::instance.get()) fx->showBomp(go.position());
        if (auto* s = SoundManager::instance.get()) s->playWeaponBomp();
        auto* pm = PowerManager::instance.get();
        // power may already carry the stage's share, which EnemyWeaponManager::fireFrom() applies
        // to the clone.
        if (pm && pm->decreaseLife(power, PowerManager::kHitShot)) GameHelper::pushHeroBack(&other);
        destroyMe();
    }
}

void WeaponDragonRecallEnemy::awake() {
    // Turned half about the vertical axis: in the plane that is a mirrored picture.
    gameObject().sprite().flipX = true;
}
