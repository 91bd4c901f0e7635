/*
 * Puts the player's attacks into the world and answers how hard each one hits. Single shots,
 * bursts, big strikes and summons are instantiated from templates at the hero's position and then
 * left to their own behaviours, with big strikes also given a lifetime. The kamehameha differs:
 * its three objects are reused, shown and hidden by a chain of timed calls, and isWeaponFiring
 * tells whether it is running. Damage is not pushed to the shots; getPowerByTag() looks it up from
 * a shot's tag. start() must have found the hero before attacks that use the hero reference can
 * fire.
 */
#include "weapons/weapon_manager.h"

#include "audio/sound_manager.h"
#include "core/config.h"
#include "match/game_manager.h"
#include "match/hero.h"

sv::Handle<WeaponManager> WeaponManager::instance;

const sv::ClassInfo& WeaponManager::describe() {
    // The operation names given here are the same strings that invoke() and cancelInvoke() receive
    // below. Renaming one means changing both places, or the delayed bursts and beam steps lose
    // their target.
    static const sv::ClassInfo info = sv::ClassInfo("WeaponManager", &sv::Behaviour::describe())
                                          .field("hero", &WeaponManager::hero)
                                          .field("weaponKiBlast", &WeaponManager::weaponKiBlast)
                                          .field("weaponKiBlastPower", &WeaponManager::weaponKiBlastPower)
                                          .field("weaponConKameha", &WeaponManager::weaponConKameha)
                                          .field("weaponConKamehaPower", &WeaponManager::weaponConKamehaPower)
                                          .field("weaponConKamehaNum", &WeaponManager::weaponConKamehaNum)
                                          .range(0, 64)
                                          .field("weaponKamehamehaStart", &WeaponManager::weaponKamehamehaStart)
                                          .field("weaponKamehamehaBomp", &WeaponManager::weaponKamehamehaBomp)
                                          .field("weaponKamehamehaLine", &WeaponManager::weaponKamehamehaLine)
                                          .field("weaponKamehamehaPower", &WeaponManager::weaponKamehamehaPower)
                                          .field("weaponDragonRecall", &WeaponManager::weaponDragonRecall)
                                          .field("weaponDragonRecallPower", &WeaponManager::weaponDragonRecallPower)
                                          .field("weaponDragonGolden", &WeaponManager::weaponDragonGolden)
                                          .field("weaponDragonGoldenPower", &WeaponManager::weaponDragonGoldenPower)
                                          .field("weaponMonkeyRecall", &WeaponManager::weaponMonkeyRecall)
                                          .field("weaponMonkeyRecallPower", &WeaponManager::weaponMonkeyRecallPower)
                                          .field("weaponFinalFlashBomp", &WeaponManager::weaponFinalFlashBomp)
                                          .field("weaponFinalFlashPower", &WeaponManager::weaponFinalFlashPower)
                                          .field("weaponGogetaKameha", &WeaponManager::weaponGogetaKameha)
                                          .field("weaponGogetaKamehaPower", &WeaponManager::weaponGogetaKamehaPower)
                                          .field("weaponGohanKameha", &WeaponManager::weaponGohanKameha)
                                          .field("weaponGohanKamehaPower", &WeaponManager::weaponGohanKamehaPower)
                                          .field("weaponTrunkSword", &WeaponManager::weaponTrunkSword)
                                          .field("weaponTrunkSwordPower", &WeaponManager::weaponTrunkSwordPower)
                                          .field("weaponCyberSword", &WeaponManager::weaponCyberSword)
                                          .field("weaponCyberSwordPower", &WeaponManager::weaponCyberSwordPower)
                                          .field("weaponConSword", &WeaponManager::weaponConSword)
                                          .field("weaponConSwordPower", &WeaponManager::weaponConSwordPower)
                                          .field("weaponBrolyKiBlast", &WeaponManager::weaponBrolyKiBlast)
                                          .field("weaponBrolyKiBlastPower", &WeaponManager::weaponBrolyKiBlastPower)
                                          .field("weaponBigKi", &WeaponManager::weaponBigKi)
                                          .field("weaponBigKiPower", &WeaponManager::weaponBigKiPower)
                                          .field("weaponCyberBigKi", &WeaponManager::weaponCyberBigKi)
                                          .field("weaponCyberBigKiPower", &WeaponManager::weaponCyberBigKiPower)
                                          .field("weaponConBigKi", &WeaponManager::weaponConBigKi)
                                          .field("weaponConBigKiPower", &WeaponManager::weaponConBigKiPower)
                                          .field("isWeaponFiring", &WeaponManager::isWeaponFiring)
                                          .op("fireKiBlast", &WeaponManager::fireKiBlast)
                                          .op("fireBrolyKiBlast", &WeaponManager::fireBrolyKiBlast)
                                          .op("fireContinuousKamehameha", &WeaponManager::fireContinuousKamehameha)
                                          .op("fireConKamehamehaStart", &WeaponManager::fireConKamehamehaStart)
                                          .op("fireContinuousSword", &WeaponManager::fireContinuousSword)
                                          .op("fireConSwordStart", &WeaponManager::fireConSwordStart)
                                          .op("fireContinuousBigKi", &WeaponManager::fireContinuousBigKi)
                                          .op("fireConBigKiStart", &WeaponManager::fireConBigKiStart)
                                          .op("fireTrunkSword", &WeaponManager::fireTrunkSword)
                                          .op("fireBigKi", &WeaponManager::fireBigKi)
                                          .op("fireFinalflash", &WeaponManager::fireFinalflash)
                                          .op("fireGogetaKameha", &WeaponManager::fireGogetaKameha)
                                          .op("fireGohanKameha", &WeaponManager::fireGohanKameha)
                                          .op("fireCyberSword", &WeaponManager::fireCyberSword)
                                          .op("fireCyberBigKi", &WeaponManager::fireCyberBigKi)
                                          .op("fireDragonRecall", &WeaponManager::fireDragonRecall)
                                          .op("fireDragonGolden", &WeaponManager::fireDragonGolden)
                                          .op("fireMonkeyRecall", &WeaponManager::fireMonkeyRecall)
                                          .op("fireKamehameha", &WeaponManager::fireKamehameha)
                                          .op("fireKamehamehaStart", &WeaponManager::fireKamehamehaStart)
                                          .op("fireKamehamehaEnd", &WeaponManager::fireKamehamehaEnd)
                                          .instance(&WeaponManager::instance);
    return info;
}
SV_BEHAVIOUR(WeaponManager)

namespace {
// May be null, so callers test it and fire silently when there is no sound manager.
SoundManager* sound() { return SoundManager::instance.get(); }

// An empty reference is skipped, so a beam part that was not assigned does no harm.
void hide(const sv::ObjectRef& r) {
    if (sv::GameObject* o = r.get()) o->setActive(false);
}
}  // namespace

void WeaponManager::awake() { sv::claimInstance(instance, this); }

// The beam parts are lasting objects, not copies made per shot, so they are hidden until the first
// beam. Without a GameManager the hero reference keeps the value it had.
void WeaponManager::start() {
    hide(weaponKamehamehaStart);
    hide(weaponKamehamehaBomp);
    hide(weaponKamehamehaLine);
    if (GameManager* gm = GameManager::instance.get()) hero = gm->getHeroObject();
}

int WeaponManager::getPowerByTag(const std::string& weaponTag) const {
    // Four weapons are priced by their own value but hit with their neighbour's.
    struct Row {
        const char* tag;
        // A pointer to member keeps the table constant while the power is read from this manager
        // at the time of the call, so a changed power field takes effect at once.
        int WeaponManager::*power;
    };
    // With weaponGogetaKamehaPower at 50 and weaponGohanKamehaPower at 60, the tag
    // weapon_gohankameha returns 50. Changing weaponGohanKamehaPower does not alter any result of
    // this lookup.
    static constexpr Row table[] = {
        {"weapon_kiblast", &WeaponManager::weaponKiBlastPower},
        {"weapon_conkameha", &WeaponManager::weaponConKamehaPower},
        {"weapon_kamehameha", &WeaponManager::weaponKamehamehaPower},
        {"weapon_finalflash", &WeaponManager::weaponFinalFlashPower},
        {"weapon_gogetakameha", &WeaponManager::weaponGogetaKamehaPower},
        {"weapon_gohankameha", &WeaponManager::weaponGogetaKamehaPower},
        {"weapon_dragonrecall", &WeaponManager::weaponDragonRecallPower},
        {"weapon_monkeyrecall", &WeaponManager::weaponMonkeyRecallPower},
        {"weapon_dragongolden", &WeaponManager::weaponDragonGoldenPower},
        {"weapon_consword", &WeaponManager::weaponConSwordPower},
        {"weapon_sword", &WeaponManager::weaponTrunkSwordPower},
        {"weapon_cybersword", &WeaponManager::weaponCyberSwordPower},
        {"weapon_brolykiblast", &WeaponManager::weaponBrolyKiBlastPower},
        {"weapon_conbigki", &WeaponManager::weaponConSwordPower},
        {"weapon_bigki", &WeaponManager::weaponTrunkSwordPower},
        {"weapon_cyberbigki", &WeaponManager::weaponCyberSwordPower},
    };
    // Tags must match in full, including case.
    for (const Row& r : table)
        if (weaponTag == r.tag) return this->*r.power;
    // An unknown or empty tag does no damage.
    return 0;
}

// --- Single shots ---------------------------------------------------------------

void WeaponManager::fireKiBlast() {
    sv::GameObject* h = hero.get();
    sv::GameObject* t = weaponKiBlast.get();
    // Without a hero or a template the shot is skipped quietly.
    if (!h || !t) return;
    sv::Vec3 p = h->position();
    // Starts slightly ahead of the hero, at a fixed depth of -1 whatever the hero's own z is.
    engine().instantiate(*t, {p.x + 0.2f, p.y, -1});
}

void WeaponManager::fireBrolyKiBlast() {
    sv::GameObject* h = hero.get();
    sv::GameObject* t = weaponBrolyKiBlast.get();
    if (!h || !t) return;
    sv::Vec3 p = h->position();
    engine().instantiate(*t, {p.x + 0.2f, p.y, -1});
}

// --- Bursts -----------------------------------------------------------------------

void WeaponManager::scheduleBurst(const char* op) {
    // Each projectile gets its own random delay of up to half a second, so the burst comes out as
    // a ragged stream instead of one clump. The three burst kinds share weaponConKamehaNum, and a
    // count of zero fires nothing.
    for (int i = 0; i < weaponConKamehaNum; ++i) invoke(op, engine().random().range(0.0f, 0.5f));
}

void WeaponManager::fireContinuousKamehameha() { scheduleBurst("fireConKamehamehaStart"); }
void WeaponManager::fireContinuousSword() { scheduleBurst("fireConSwordStart"); }
void WeaponManager::fireContinuousBigKi() { scheduleBurst("fireConBigKiStart"); }

void WeaponManager::fireBurstProjectile(const sv::ObjectRef& tmpl) {
    sv::GameObject* h = hero.get();
    sv::GameObject* t = tmpl.get();
    if (!h || !t) return;
    // The hero's position is read now, so a moving hero drags the burst along.
    sv::Vec3 p = h->position();
    // Spreads the shots over a box ahead of the hero: with the hero at (2, 1), x falls between 2
    // and 3 and y between 0 and 2.
    float x = engine().random().range(p.x, p.x + 1);
    float y = engine().random().range(p.y - 1, p.y + 1);
    engine().instantiate(*t, {x, y, -2});
    // Played per projectile, so a burst of five asks for the sound five times, each at its own
    // delay.
    if (SoundManager* s = sound()) s->playWeaponFire();
}

void WeaponManager::fireConKamehamehaStart() { fireBurstProjectile(weaponConKameha); }
void WeaponManager::fireConSwordStart() { fireBurstProjectile(weaponConSword); }
void WeaponManager::fireConBigKiStart() { fireBurstProjectile(weaponConBigKi); }

// --- Big strikes --------------------------------------------------------------------

void WeaponManager::fireBigStrike(const sv::ObjectRef& tmpl, float lifetime) {
    sv::GameObject* h = hero.get();
    if (!h) return;
    // Read once, so the strike appears where the hero stood on firing.
    sv::Vec3 p = h->position();
    // The effect and the sound come before the template check, so they play even when no template
    // is assigned.
    if (Hero* hr = Hero::instance.get()) hr->showPowerUpEffect();
    if (SoundManager* s = sound()) s->playDragonRecall();
    sv::GameObject* t = tmpl.get();
    if (!t) return;
    // The lifetime is set on the new copy, not on the template. It is what ends the strike, since
    // FinalFlashBomp::update() flies without removing anything.
    if (sv::GameObject* c = engine().instantiate(*t, p)) destroy(*c, lifetime);
}

void WeaponManager::fireTrunkSword() { fireBigStrike(weaponTrunkSword, kTrunkSwordTime); }
void WeaponManager::fireBigKi() { fireBigStrike(weaponBigKi, kBigKiTime); }
void WeaponManager::fireFinalflash() { fireBigStrike(weaponFinalFlashBomp, kFinalFlashTime); }
void WeaponManager::fireGogetaKameha() { fireBigStrike(weaponGogetaKameha, kGogetaKamehaTime); }
void WeaponManager::fireGohanKameha() { fireBigStrike(weaponGohanKameha, kGohanKamehaTime); }

// --- Summons ----------------------------------------------------------------------------

void WeaponManager::fireSummon(const sv::ObjectRef& tmpl, float dx) {
    // Summons take their position from Hero::instance, not from the hero reference the other
    // attacks use, and they keep the hero's depth.
    Hero* hr = Hero::instance.get();
    sv::GameObject* t = tmpl.get();
    if (!hr || !t) return;
    sv::Vec3 p = hr->gameObject().position();
    engine().instantiate(*t, {p.x + dx, p.y, p.z});
}

void WeaponManager::fireCyberSword() { fireSummon(weaponCyberSword, 0); }
void WeaponManager::fireCyberBigKi() { fireSummon(weaponCyberBigKi, 0); }
void WeaponManager::fireDragonRecall() { fireSummon(weaponDragonRecall, 0); }
void WeaponManager::fireDragonGolden() { fireSummon(weaponDragonGolden, 0); }
// Starts two units to the left of the hero: with the hero at x -3, the monkey appears at -5 and
// comes in from behind.
void WeaponManager::fireMonkeyRecall() { fireSummon(weaponMonkeyRecall, -2); }

// --- The kamehameha beam ----------------------------------------------------------------

void WeaponManager::showAt(const sv::ObjectRef& obj, const sv::Vec3& pos) {
    sv::GameObject* o = obj.get();
    if (!o) return;
    // Moved before it is activated, so the object does not become active at the place where the
    // last beam left it.
    o->setPosition(pos);
    o->setActive(true);
}

// Runs the beam in three steps: the charge now, then the body and head after kBeamBodyDelay, then
// hiding everything after kBeamEndDelay. Without a hero it returns before touching a beam already
// under way.
void WeaponManager::fireKamehameha() {
    sv::GameObject* h = hero.get();
    if (!h) return;
    // Clears what is left of an earlier beam. Otherwise its pending end call would cut the new
    // beam short. This must come before the flag is set, because it resets isWeaponFiring.
    fireKamehamehaEnd();
    isWeaponFiring = true;
    if (sv::GameObject* line = weaponKamehamehaLine.get()) {
        // KamehaBomp::update() left the body stretched after the last flight. Width goes back to 1
        // so the new beam starts short, and the height scale is kept.
        sv::Vec3& s = line->localScale();
        s = {1, s.y, 1};
    }
    sv::Vec3 p = h->position();
    // Fixes the beam's horizontal origin for its whole life. KamehaBomp::update() measures the
    // body from this value, so the beam stays joined even if the hero moves sideways.
    Config::heroStartX = p.x;
    showAt(weaponKamehamehaStart, {Config::heroStartX + 1.2f, p.y, -3});
    // The charge object is reused, so its first clip has to be started again for each beam. An
    // object without an animation or clips is shown as it is.
    if (sv::GameObject* charge = weaponKamehamehaStart.get())
        if (sv::LegacyAnimation* anim = charge->animationIf(); anim && !anim->clips.empty())
            anim->play(anim->clips.front().name);
    if (SoundManager* s = sound()) s->playKamehameha();
    // The body delay has to be the shorter one, because fireKamehamehaEnd() cancels a body step
    // that is still waiting.
    invoke("fireKamehamehaStart", kBeamBodyDelay);
    invoke("fireKamehamehaEnd", kBeamEndDelay);
}

void WeaponManager::fireKamehamehaStart() {
    sv::GameObject* h = hero.get();
    if (!h) return;
    // Height is read now while x comes from the stored origin, so the beam leaves at the hero's
    // present height but from the column where it was fired.
    float y = h->position().y;
    showAt(weaponKamehamehaLine, {Config::heroStartX + 1.2f, y, -1});
    // The 2.2 must match the 2.2 in KamehaBomp::update(), where it stands for an unstretched body.
    // With heroStartX at -4 the body is placed at -2.8 and the head at -1.8.
    showAt(weaponKamehamehaBomp, {Config::heroStartX + 2.2f, y, -2});
}

// Serves both as the timed end of a beam and as the reset before a new one, so it can run when no
// beam is active.
void WeaponManager::fireKamehamehaEnd() {
    // Both timers are dropped by name, so a body step still waiting cannot bring the beam back
    // after it has been hidden.
    cancelInvoke("fireKamehamehaStart");
    cancelInvoke("fireKamehamehaEnd");
    isWeaponFiring = false;
    hide(weaponKamehamehaStart);
    hide(weaponKamehamehaBomp);
    hide(weaponKamehamehaLine);
}
