/*
 * Runs the flying enemies as an endless loop of passes on the same objects. start() and update()
 * both go through the virtual randomPosition(), which draws a speed, then a start place and lane,
 * so the ship's override changes only the speed range. Hits arrive in onTriggerEnter(), where
 * currentLife decides between a push back and hiding the enemy with its life refilled.
 */
#include "enemies/enemy_fly.h"

#include "audio/sound_manager.h"
#include "core/config.h"
#include "enemies/shot_hits.h"
#include "enemies/weapon_tag.h"
#include "match/game_helper.h"
#include "match/power_manager.h"
#include "weapons/weapon_manager.h"
#include "world/effect_manager.h"

const sv::ClassInfo& EnemyFly::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("EnemyFly", &sv::Behaviour::describe())
                                          .field("startPositionX", &EnemyFly::startPositionX)
                                          .field("line", &EnemyFly::line)
                                          .field("distance", &EnemyFly::distance)
                                          .field("moveSpeed", &EnemyFly::moveSpeed)
                                          .field("life", &EnemyFly::life)
                                          .field("power", &EnemyFly::power)
                                          .field("currentLife", &EnemyFly::currentLife)
                                          .op("randomPosition", &EnemyFly::randomPosition)
                                          .op("resetLife", &EnemyFly::resetLife);
    return info;
}
SV_BEHAVIOUR(EnemyFly)

SV_DESCRIBE_SUBCLASS(EnemyFlyIron, EnemyFly)

SV_DESCRIBE_SUBCLASS(EnemyFlyShip, EnemyFly)

void EnemyFly::drawSpeed(float lo, float hi) {
    float s = engine().random().range(lo, hi);
    // platformRate is folded in here, once per pass, so update() subtracts moveSpeed as it stands;
    // multiplying there too would apply the rate twice.
    moveSpeed = {s * Config::platformRate, 0, 0};
}

void EnemyFly::placeRandomly() {
    auto& rng = engine().random();
    // Dropping the fraction turns a draw of 3.6 into 3, which at the default spacing of 20 starts
    // the pass at x = 60.
    int k = int(rng.range(1.0f, 8.0f));
    if (k > 7) k = 7;  // the upper end of the draw is included
    startPositionX = distance * float(k);
    line = rng.range(0, 3);
    sv::Vec3 p = gameObject().position();
    gameObject().setPosition({startPositionX, Config::heroLinesY[size_t(line)], p.z});
}

void EnemyFly::randomPosition() {
    drawSpeed(Config::enemyMinSpeed + 0.5f * Config::enemySpeedExtra, Config::enemySpeedExtra + Config::enemyMaxSpeed);
    placeRandomly();
}

void EnemyFlyShip::randomPosition() {
    // With a speed bonus of 2 these bounds rise by 0.5 and 1, where the base class's rise by 1 and
    // 2.
    drawSpeed(Config::enemyMinSpeed + 0.25f * Config::enemySpeedExtra,
              Config::enemyMaxSpeed + 0.5f * Config::enemySpeedExtra);
    placeRandomly();
}

void EnemyFly::start() {
    randomPosition();
    currentLife = life;
}

void EnemyFly::update() {
    if (!Config::isPlayingGame()) return;
    sv::GameObject& go = gameObject();
    sv::Vec3 p = go.position();
    // Leaving on the left does not refill currentLife: randomPosition() sets only speed, place and
    // lane.
    if (p.x > -20)
        go.setPosition(p - moveSpeed);
    else
        randomPosition();
}

void EnemyFly::onTriggerEnter(sv::GameObject& other) {
    const std::string& tag = other.tag();
    sv::GameObject& go = gameObject();
    if (isWeaponTag(tag)) {
        const int p = takePlayerShot(go, other, tag);
        // A hit equal to the life left is fatal: from 10 life, a hit of 4 leaves 6, and a second
        // hit of 6 ends the pass.
        if (p < currentLife) {
            useUpPlayerShot(other, tag);
            currentLife -= p;
            GameHelper::pushEnemyBack(&go);
        } else {
            GameHelper::hideEnemy(&go, false);
            currentLife = life;
        }
    } else if (tag == "hero") {
        if (auto* fx = EffectManager::instance.get()) fx->showBomp(go.position());
        if (auto* s = SoundManager::instance.get()) s->playWeaponBomp();
        auto* pm = PowerManager::instance.get();
        if (pm && pm->decreaseLife(power, PowerManager::kHitContact)) GameHelper::pushHeroBack(&other);
        GameHelper::hideEnemy(&go, false);
    }
}
