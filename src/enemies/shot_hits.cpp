/*
 * Carries out the two halves of a player's shot landing: takePlayerShot plays the effects and
 * reports the damage without changing the shot or any life total, and useUpPlayerShot ends the
 * shot for callers whose target survived.
 */
#include "enemies/shot_hits.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "enemies/weapon_tag.h"
#include "weapons/weapon_manager.h"
#include "world/effect_manager.h"

namespace {
// Where a shot meets its target: its own height, at the target's near (left) side.
sv::Vec3 contactPoint(const sv::GameObject& target, const sv::GameObject& shot) {
    sv::Vec3 t = target.position(), s = shot.position();
    sv::Vec2 half{0.3f, 0.3f};
    // Without a trigger area the target counts as 0.6 by 0.6 units: a shot at x 5 against one at x
    // 2 sparks at x 2.3.
    if (const sv::TriggerArea* a = target.triggerIf()) half = {a->size.x * 0.5f, a->size.y * 0.5f};
    return {std::clamp(s.x, t.x - half.x, t.x + half.x), std::clamp(s.y, t.y - half.y, t.y + half.y), t.z - 0.1f};
}
}  // namespace

int takePlayerShot(sv::GameObject& target, const sv::GameObject& shot, const std::string& tag) {
    int power = 0;
    if (auto* w = WeaponManager::instance.get()) power = w->getPowerByTag(tag);
    if (auto* fx = EffectManager::instance.get()) {
        fx->showBomp(target.position());
        fx->showSpark(contactPoint(target, shot));
        fx->flash(target);
    }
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
