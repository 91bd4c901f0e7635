#include "weapons/projectiles.h"

#include "core/config.h"

const sv::ClassInfo& Weapon::describe() {
    static const sv::ClassInfo info =
        sv::ClassInfo("Weapon", &sv::Behaviour::describe()).field("moveSpeed", &Weapon::moveSpeed);
    return info;
}
SV_BEHAVIOUR(Weapon)

bool Weapon::flightStep(float margin) {
    if (!Config::isPlayingGame()) return false;
    sv::GameObject& o = gameObject();
    o.setPosition(o.position() + moveSpeed * Config::platformRate);
    return o.position().x > Config::vBottomRight.x + margin;
}

#define SV_REMOVING_WEAPON(Cls, margin)                                                     \
    const sv::ClassInfo& Cls::describe() {                                                  \
        static const sv::ClassInfo info =                                                   \
            sv::ClassInfo(#Cls, &Weapon::describe()).op("destroyMe", &Cls::destroyMe);      \
        return info;                                                                        \
    }                                                                                       \
    SV_BEHAVIOUR(Cls)                                                                       \
    void Cls::update() {                                                                    \
        if (flightStep(margin)) destroyMe();                                                \
    }                                                                                       \
    void Cls::destroyMe() { destroy(gameObject()); }

SV_REMOVING_WEAPON(WeaponKiBlast, 1.0f)
SV_REMOVING_WEAPON(WeaponConKameha, 1.0f)
SV_REMOVING_WEAPON(WeaponDragonRecall, 15.0f)
SV_REMOVING_WEAPON(WeaponMonkeyRecall, 5.0f)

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
        s = {(kamehaLineWidth + (x - 2.2f - Config::heroStartX)) / kamehaLineWidth, s.y, 1};
    }
}
