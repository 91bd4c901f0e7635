#include "enemies/shot_hits.h"

#include "audio/sound_manager.h"
#include "enemies/weapon_tag.h"
#include "weapons/weapon_manager.h"
#include "world/effect_manager.h"

int takePlayerShot(sv::GameObject& target, const std::string& tag) {
    int power = 0;
    if (auto* w = WeaponManager::instance.get()) power = w->getPowerByTag(tag);
    if (auto* fx = EffectManager::instance.get()) fx->showBomp(target.position());
    if (auto* s = SoundManager::instance.get()) s->playWeaponBomp();
    return power;
}

void useUpPlayerShot(sv::GameObject& shot, const std::string& tag) {
    if (tag == kBeamTag) {
        if (auto* w = WeaponManager::instance.get()) w->fireKamehamehaEnd();
    } else {
        shot.engine().destroy(shot);
    }
}
