/*
 * Runs an enemy that hovers, takes hits and comes back after each death instead of being
 * destroyed. start() sets the life and the two repeating calls; startAutoFly() picks goals and
 * update() moves towards them while the game is played. A fatal hit in onTriggerEnter() leads to
 * dieEnemy(), which hides the object and schedules startEnemyAgain() to begin the cycle anew.
 * EnemyFireUFO supplies a firing turn of one shot.
 */
#include "enemies/enemy_fire.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "core/config.h"
#include "enemies/enemy_weapon_manager.h"
#include "enemies/shot_hits.h"
#include "enemies/weapon_tag.h"
#include "match/game_helper.h"
#include "weapons/weapon_manager.h"
#include "world/effect_manager.h"

// As with the bosses, these op names are the strings the timers below call by.
const sv::ClassInfo& EnemyFire::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("EnemyFire", &sv::Behaviour::describe())
                                          .field("speed", &EnemyFire::speed)
                                          .field("edgeMargin", &EnemyFire::edgeMargin)
                                          .field("timeChangePos", &EnemyFire::timeChangePos)
                                          .field("timeFire", &EnemyFire::timeFire)
                                          .field("targetPos", &EnemyFire::targetPos)
                                          .field("life", &EnemyFire::life)
                                          .field("currentLife", &EnemyFire::currentLife)
                                          .op("startAutoFly", &EnemyFire::startAutoFly)
                                          .op("startAutoFire", &EnemyFire::startAutoFire)
                                          .op("dieEnemy", &EnemyFire::dieEnemy)
                                          .op("startEnemyAgain", &EnemyFire::startEnemyAgain)
                                          .op("removeEnemy", &EnemyFire::removeEnemy)
                                          .op("resetLife", &EnemyFire::resetLife);
    return info;
}
SV_BEHAVIOUR(EnemyFire)

SV_DESCRIBE_SUBCLASS(EnemyFireUFO, EnemyFire)

void EnemyFire::startSchedules() {
    // Cancels nothing itself, so no earlier timers may be running: start() comes first, and
    // dieEnemy() has cleared them before startEnemyAgain().
    invokeRepeating("startAutoFly", timeChangePos, timeChangePos);
    invokeRepeating("startAutoFire", timeFire, timeFire);
}

void EnemyFire::start() {
    GameHelper::hideWeapon(&gameObject(), false);
    startAutoFly();
    currentLife = life;
    startSchedules();
}

void EnemyFire::startAutoFly() {
    // With the screen edge at 9 and a margin of 1, x falls between 3 and 8. With the edge at 3.5
    // the upper bound would drop to 2.5, so max() lifts it to 3 and keeps the range from turning
    // round.
    auto& rng = engine().random();
    // Left of the boss's band where the screen is wide enough, never left of x = 3.
    float x = rng.range(3.0f, std::max(3.0f, Config::vBottomRight.x - edgeMargin));
    int lane = rng.range(0, 3);
    targetPos = {x, Config::heroLinesY[size_t(lane)], gameObject().position().z};
}

void EnemyFire::update() {
    if (!Config::isPlayingGame()) return;
    sv::GameObject& go = gameObject();
    go.setPosition(sv::moveTowards(go.position(), targetPos, speed * engine().deltaTime()));
}

void EnemyFire::dieEnemy() {
    // The comeback is scheduled on this behaviour; scheduled calls still run
    // while the object is inactive.
    gameObject().setActive(false);
    // Has to come before the invoke() below, or it would cancel the comeback too.
    cancelInvoke();
    // Life is refilled here because startEnemyAgain() does not set it.
    currentLife = life;
    invoke("startEnemyAgain", 10);
}

void EnemyFire::startEnemyAgain() {
    gameObject().setActive(true);
    GameHelper::hideWeapon(&gameObject(), false);
    // No position is set on return, so the enemy sets off from where it vanished towards a fresh
    // goal.
    startAutoFly();
    startSchedules();
}

void EnemyFire::onTriggerEnter(sv::GameObject& other) {
    const std::string& tag = other.tag();
    if (!isWeaponTag(tag)) return;
    if (other.position().x > Config::vBottomRight.x) return;  // the shot is not on screen yet
    sv::GameObject& go = gameObject();
    const int p = takePlayerShot(go, other, tag);
    // A hit equal to the life left kills: with 10 left, p = 10 is fatal and p = 4 leaves 6. The
    // fatal path returns before the shot is used up or the enemy pushed back.
    if (p >= currentLife) {
        dieEnemy();
        return;
    }
    useUpPlayerShot(other, tag);
    currentLife -= p;
    GameHelper::pushEnemyBack(&go);
}

void EnemyFireUFO::startAutoFire() {
    // The turn keeps falling due outside play, but a shot created then would never move.
    if (!Config::isPlayingGame()) return;
    if (auto* s = SoundManager::instance.get()) s->playWeaponFire();
    // Fires from the exact position, without the vertical scatter the bosses add.
    if (auto* m = EnemyWeaponManager::instance.get()) m->fireWeapon1(gameObject().position());
}
