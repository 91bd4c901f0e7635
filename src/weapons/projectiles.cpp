/*
 * Advances shots along moveSpeed and decides when their flight ends. flightStep() moves the object
 * and reports whether it has passed the edge; SelfRemovingWeapon destroys the shot on that answer,
 * while FinalFlashBomp ignores it. KamehaBomp does its own stepping because its head must stop and
 * its body must stretch, measured from the Config::heroStartX that WeaponManager stores on firing.
 */
#include "weapons/projectiles.h"

#include "core/config.h"

const sv::ClassInfo& Weapon::describe() {
    static const sv::ClassInfo info =
        sv::ClassInfo("Weapon", &sv::Behaviour::describe()).field("moveSpeed", &Weapon::moveSpeed);
    return info;
}
SV_BEHAVIOUR(Weapon)

bool Weapon::flightStep(float margin) {
    // False while not playing also means that a shot already past its margin is not removed during
    // a pause.
    if (!Config::isPlayingGame()) return false;
    sv::GameObject& o = gameObject();
    o.setPosition(o.position() + moveSpeed * Config::platformRate);
    return o.position().x > Config::vBottomRight.x + margin;
}

const sv::ClassInfo& SelfRemovingWeapon::describe() {
    static const sv::ClassInfo info =
        sv::ClassInfo("SelfRemovingWeapon", &Weapon::describe()).op("destroyMe", &SelfRemovingWeapon::destroyMe);
    return info;
}
SV_BEHAVIOUR(SelfRemovingWeapon)

void SelfRemovingWeapon::update() {
    if (flightStep(margin_)) destroyMe();
}

void SelfRemovingWeapon::destroyMe() { destroy(gameObject()); }

SV_DESCRIBE_SUBCLASS(WeaponKiBlast, SelfRemovingWeapon)
SV_DESCRIBE_SUBCLASS(WeaponConKameha, SelfRemovingWeapon)
SV_DESCRIBE_SUBCLASS(WeaponDragonRecall, SelfRemovingWeapon)
SV_DESCRIBE_SUBCLASS(WeaponMonkeyRecall, SelfRemovingWeapon)

SV_DESCRIBE_SUBCLASS(FinalFlashBomp, Weapon)

void FinalFlashBomp::update() { flightStep(0); }

const sv::ClassInfo& KamehaBomp::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("KamehaBomp", &Weapon::describe())
                                          .field("KamehaLine", &KamehaBomp::KamehaLine)
                                          .field("kamehaLineWidth", &KamehaBomp::kamehaLineWidth);
    return info;
}
SV_BEHAVIOUR(KamehaBomp)

void KamehaBomp::update() {
    if (!Config::isPlayingGame()) return;
    sv::GameObject& o = gameObject();
    // Arrived just past the edge: the head stays and the body keeps its length.
    if (!(o.position().x < Config::vBottomRight.x + 1)) return;
    o.setPosition(o.position() + moveSpeed * Config::platformRate);
    if (sv::GameObject* line = KamehaLine.get()) {
        float x = o.position().x;
        sv::Vec3& s = line->localScale();
        // The head starts at heroStartX + 2.2, which gives scale 1. At heroStartX + 7.28 it gives
        // (2.54 + 5.08) / 2.54 = 3. The height scale is kept.
        s = {(kamehaLineWidth + (x - 2.2f - Config::heroStartX)) / kamehaLineWidth, s.y, 1};
    }
}
