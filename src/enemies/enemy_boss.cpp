/*
 * Drives a boss from its entry to its death through timers and trigger hits. startEnemy() fills
 * the life and starts two repeating calls: one picks a new goal, which update() glides towards,
 * and the other runs the class's firing turn. A turn leads through scheduleFires(), directly or by
 * way of aimAtHero(), to delayed "fire" calls that end in shootFrom() and EnemyWeaponManager.
 * onTriggerEnter() takes life away and hands a fatal hit to dieEnemy(). The timers also fall due
 * outside play, so the steps that shoot, summon or make a sound check for play themselves.
 */
#include "enemies/enemy_boss.h"

#include "audio/sound_manager.h"
#include "core/config.h"
#include "enemies/enemy_weapon_manager.h"
#include "enemies/shot_hits.h"
#include "enemies/weapon_tag.h"
#include "match/game_helper.h"
#include "match/game_manager.h"
#include "match/hero.h"
#include "match/power_manager.h"
#include "weapons/weapon_manager.h"
#include "world/effect_manager.h"

// Built once, on the first call. The op names are the same strings that invoke() and
// invokeRepeating() are given below, so a rename has to change both. Pointers to virtual members
// still dispatch by object, so "fire" on an EnemyBoss1 reaches its own override.
const sv::ClassInfo& EnemyBoss::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("EnemyBoss", &sv::Behaviour::describe())
                                          .field("speed", &EnemyBoss::speed)
                                          .range(0, 100)
                                          .field("edgeMargin", &EnemyBoss::edgeMargin)
                                          .field("timeChangePos", &EnemyBoss::timeChangePos)
                                          .range(0, 3600)
                                          .field("timeFire", &EnemyBoss::timeFire)
                                          .range(0, 3600)
                                          .field("targetPos", &EnemyBoss::targetPos)
                                          .field("life", &EnemyBoss::life)
                                          .range(1, 1e8)
                                          .field("coinReward", &EnemyBoss::coinReward)
                                          .range(0, 1e6)
                                          .field("currentLife", &EnemyBoss::currentLife)
                                          .op("startEnemy", &EnemyBoss::startEnemy)
                                          .op("dieEnemy", &EnemyBoss::dieEnemy)
                                          .op("removeEnemy", &EnemyBoss::removeEnemy)
                                          .op("resetLife", &EnemyBoss::resetLife)
                                          .op("startAutoFly", &EnemyBoss::startAutoFly)
                                          .op("startAutoFire", &EnemyBoss::startAutoFire)
                                          .op("fire", &EnemyBoss::fire)
                                          .op("startFiringIntel", &EnemyBoss::startFiringIntel)
                                          .op("fireDragonGhostRecall", &EnemyBoss::fireDragonGhostRecall);
    return info;
}
SV_BEHAVIOUR(EnemyBoss)

SV_DESCRIBE_SUBCLASS(EnemyBoss1, EnemyBoss)

SV_DESCRIBE_SUBCLASS(EnemyBoss2, EnemyBoss)

SV_DESCRIBE_SUBCLASS(EnemyBoss3, EnemyBoss)

SV_DESCRIBE_SUBCLASS(EnemyBoss3_1, EnemyBoss)

SV_DESCRIBE_SUBCLASS(EnemyBoss4, EnemyBoss)

const sv::ClassInfo& EnemyBoss4_1::describe() {
    static const sv::ClassInfo info =
        sv::ClassInfo("EnemyBoss4_1", &EnemyBoss::describe()).field("blackDragonRecall", &EnemyBoss::blackDragonRecall);
    return info;
}
SV_BEHAVIOUR(EnemyBoss4_1)

const sv::ClassInfo& EnemyBoss5::describe() {
    static const sv::ClassInfo info =
        sv::ClassInfo("EnemyBoss5", &EnemyBoss::describe()).field("blackDragonRecall", &EnemyBoss::blackDragonRecall);
    return info;
}
SV_BEHAVIOUR(EnemyBoss5)

const sv::ClassInfo& EnemyBoss6::describe() {
    static const sv::ClassInfo info =
        sv::ClassInfo("EnemyBoss6", &EnemyBoss::describe()).field("blackDragonRecall", &EnemyBoss::blackDragonRecall);
    return info;
}
SV_BEHAVIOUR(EnemyBoss6)

const sv::ClassInfo& EnemyBoss7::describe() {
    static const sv::ClassInfo info =
        sv::ClassInfo("EnemyBoss7", &EnemyBoss::describe()).field("blackDragonRecall", &EnemyBoss::blackDragonRecall);
    return info;
}
SV_BEHAVIOUR(EnemyBoss7)

const sv::ClassInfo& EnemyBoss8::describe() {
    static const sv::ClassInfo info =
        sv::ClassInfo("EnemyBoss8", &EnemyBoss::describe()).field("blackDragonRecall", &EnemyBoss::blackDragonRecall);
    return info;
}
SV_BEHAVIOUR(EnemyBoss8)

const sv::ClassInfo& EnemyBoss9::describe() {
    // The member itself lives in EnemyBoss; the classes that summon add it to their description.
    // EnemyBoss10 to EnemyBoss12 are described on top of this class rather than the base.
    static const sv::ClassInfo info =
        sv::ClassInfo("EnemyBoss9", &EnemyBoss::describe()).field("blackDragonRecall", &EnemyBoss::blackDragonRecall);
    return info;
}
SV_BEHAVIOUR(EnemyBoss9)

SV_DESCRIBE_SUBCLASS(EnemyBoss10, EnemyBoss9)

SV_DESCRIBE_SUBCLASS(EnemyBoss11, EnemyBoss9)

SV_DESCRIBE_SUBCLASS(EnemyBoss12, EnemyBoss9)

// --- Base behaviour ---------------------------------------------------------------

void EnemyBoss::startEnemy() {
    // Clears earlier timers first, so that a second call does not leave two sets running.
    cancelInvoke();
    gameObject().setActive(true);
    GameHelper::hideWeapon(&gameObject(), false);
    // Called directly because the first repeat comes only after timeChangePos. With the default
    // values goals change at 0, 4 and 8 s, and firing turns fall at 3, 6 and 9 s.
    startAutoFly();
    currentLife = life;
    invokeRepeating("startAutoFly", timeChangePos, timeChangePos);
    invokeRepeating("startAutoFire", timeFire, timeFire);
    // The bar takes a fraction of full life, so 1 is full.
    if (auto* pm = PowerManager::instance.get()) pm->setBossLife(1);
}

void EnemyBoss::start() {
    // The summon schedule is set up after startEnemy(), so its cancel does not touch it.
    if (dragonPeriod_ > 0) {
        invokeRepeating("fireDragonGhostRecall", dragonFirst_, dragonPeriod_);
        // Both schedules share one period and differ in their first delay: EnemyBoss8, with 2, 2.5
        // and 2, summons at 2, 2.5, 4 and 4.5 s.
        if (dragonSecondFirst_ > 0) invokeRepeating("fireDragonGhostRecall", dragonSecondFirst_, dragonPeriod_);
    }
}

void EnemyBoss::startAutoFly() {
    auto& rng = engine().random();
    // The band keeps its three units of width; the margin holds the whole body on screen.
    float right = Config::vBottomRight.x - edgeMargin;
    // With the screen edge at 9 and a margin of 1, x falls between 5 and 8.
    float x = rng.range(right - 3, right);
    int lane = rng.range(0, 3);
    targetPos = {x, Config::heroLinesY[size_t(lane)], gameObject().position().z};
}

void EnemyBoss::update() {
    if (!Config::isPlayingGame()) return;
    sv::GameObject& go = gameObject();
    // Scaling by the frame time keeps the pace independent of the frame rate: at speed 10, a frame
    // of 0.02 s moves the boss at most 0.2 units.
    go.setPosition(sv::moveTowards(go.position(), targetPos, speed * engine().deltaTime()));
}

void EnemyBoss::onTriggerEnter(sv::GameObject& other) {
    const std::string& tag = other.tag();
    if (!isWeaponTag(tag)) return;
    sv::GameObject& go = gameObject();
    if (go.destroyed()) return;  // already dead this frame: a second shot finds nothing to kill
    const int p = takePlayerShot(go, other, tag);
    auto* pm = PowerManager::instance.get();
    // A hit equal to the life left is fatal: with 30 left, p = 30 goes on to the branches below,
    // while p = 20 leaves 10.
    if (p < currentLife) {
        useUpPlayerShot(other, tag);
        currentLife -= p;
        GameHelper::pushEnemyBack(&go);
        // The casts avoid integer division, which would give 0 for every value below full life; 10
        // of 100 shows as 0.1.
        if (pm) pm->setBossLife(float(currentLife) / float(life));
    } else if (Config::isTutorial) {
        currentLife = life;  // the tutorial boss cannot die
    } else {
        dieEnemy();
        if (pm) pm->setBossLife(0);
    }
}

void EnemyBoss::dieEnemy() {
    // Also drops shots of a volley that are still waiting, so none leaves a dead boss.
    cancelInvoke();
    currentLife = life;
    // The delay is handed to the manager because this object is destroyed below and could not
    // carry the timer itself.
    if (auto* m = EnemyWeaponManager::instance.get()) m->scheduleActivateNextBoss(1);
    if (Config::isPlayingGame())
        if (auto* gm = GameManager::instance.get()) gm->rewardCoin(coinReward);
    if (auto* fx = EffectManager::instance.get()) fx->showManyBomp(gameObject().position());
    destroy(gameObject());
}

// Each delay is drawn on its own and counted from now, so the shots of a volley can bunch together
// or spread out.
void EnemyBoss::scheduleFires(int n, float a, float b) {
    auto& rng = engine().random();
    for (int i = 0; i < n; ++i) invoke("fire", rng.range(a, b));
}

void EnemyBoss::shootFrom(int slot) {
    // Shots move only while the run plays; one created after the run has
    // ended would hang in place for good, and the volleys keep falling due.
    if (!Config::isPlayingGame()) return;
    sv::Vec3 p = gameObject().position();
    // Scatters the shot by up to one unit either way: a boss at height 2 fires from between 1 and
    // 3.
    p.y = engine().random().range(p.y - 1, p.y + 1);
    if (auto* m = EnemyWeaponManager::instance.get()) m->fireWeapon(slot, p);
}

void EnemyBoss::fire() { shootFrom(shotSlot_); }

void EnemyBoss::playFire() {
    if (!Config::isPlayingGame()) return;  // a turn outside play fires nothing, so it makes no sound
    if (auto* s = SoundManager::instance.get()) s->playWeaponFire();
}

void EnemyBoss::aimAtHero() {
    Hero* hero = Hero::instance.get();
    // Without a hero the whole turn is skipped, sound included.
    if (!hero) return;
    playFire();
    sv::Vec3 p = gameObject().position();
    // Keeps x, so the glide is purely vertical. The hero's height is taken once and not followed,
    // and the goal holds until the next turn or the next startAutoFly().
    targetPos = {p.x, hero->gameObject().position().y, p.z};
    // The pause gives the glide time: at speed 10 the boss covers up to 3 units before the volley
    // is scheduled.
    invoke("startFiringIntel", 0.3f);
}

void EnemyBoss::startFiringIntel() {
    playFire();
    scheduleFires(intelCount_, 0, intelMaxDelay_);
}

void EnemyBoss::fireDragonGhostRecall() {
    if (!Config::isPlayingGame()) return;  // a summon outside play would never leave the screen
    if (auto* s = SoundManager::instance.get()) s->playDragonRecall();
    // The dragon appears at the boss's present position; if no template is set, just the sound
    // plays.
    if (sv::GameObject* tmpl = blackDragonRecall.get()) engine().instantiate(*tmpl, gameObject().position());
}

// --- Firing turns by class -----------------------------------------------------------

void EnemyBoss1::startAutoFire() {
    playFire();
    scheduleFires(3, 0, 0.5f);
}

void EnemyBoss1::fire() {
    // Holds back the shot alone; startAutoFire() still runs its course and plays the sound.
    if (Config::isTutorial) return;
    EnemyBoss::fire();
}

void EnemyBoss2::startAutoFire() {
    playFire();
    scheduleFires(2, 0, 0.4f);
}

void EnemyBoss3::startAutoFire() {
    playFire();
    // The opening shot names its slot and so bypasses shotSlot_, which the four delayed ones use.
    // Their delay of at least 0.1 s keeps them behind it, five shots in all.
    shootFrom(3);
    scheduleFires(4, 0.1f, 0.5f);
}

void EnemyBoss3_1::startAutoFire() {
    playFire();
    // Slot 4 opens here, and the delayed shots come from this class's own slot 3.
    shootFrom(4);
    scheduleFires(4, 0.1f, 0.5f);
}

void EnemyBoss4::startAutoFire() {
    playFire();
    scheduleFires(4, 0, 0.5f);
}

void EnemyBoss4_1::startAutoFire() {
    playFire();
    // The same volley as EnemyBoss4, but from slot 4 and alongside a dragon every 10 s.
    scheduleFires(4, 0, 0.5f);
}

// The aiming classes share one turn and differ in the counts, delays and dragon schedules set by
// their constructors. Each still needs this override, because the base turn does nothing.
void EnemyBoss5::startAutoFire() { aimAtHero(); }
void EnemyBoss6::startAutoFire() { aimAtHero(); }
void EnemyBoss7::startAutoFire() { aimAtHero(); }
void EnemyBoss8::startAutoFire() { aimAtHero(); }
void EnemyBoss9::startAutoFire() { aimAtHero(); }
