#include "world/effect_manager.h"

#include <string>

#include "audio/sound_manager.h"

sv::Handle<EffectManager> EffectManager::instance;

const sv::ClassInfo& EffectManager::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("EffectManager", &sv::Behaviour::describe())
        .field("bomps", &EffectManager::bomps)
        .field("coinEffect", &EffectManager::coinEffect)
        .field("bompIndex", &EffectManager::bompIndex)
        .field("manyBompPos", &EffectManager::manyBompPos)
        .op("showRandomBomp", &EffectManager::showRandomBomp)
        .instance(&EffectManager::instance);
    return info;
}
SV_BEHAVIOUR(EffectManager)

void EffectManager::awake() { sv::claimInstance(instance, this); }

int EffectManager::_getNextIndex(int currentIndex, int total) {
    return currentIndex >= total - 1 ? 0 : currentIndex + 1;
}

void EffectManager::restart(sv::GameObject& fx, const sv::Vec3& pos) {
    fx.setActive(false);
    fx.sprite().enabled = false;
    fx.setPosition(pos);
    fx.setActive(true);
    fx.sprite().enabled = true;
    sv::ParticleEffect& p = fx.particles();
    p.clear(true);
    p.play(true);
}

namespace {
// A burst's ten explosions follow each other a fifth of a second apart, so a
// death rolls on for two seconds.
constexpr float kBurstStep = 0.2f;
// Each slot may carry pieces that only a burst sets off: a flare and a shock ring.
const std::string kBurstOnly[2] = {"flare", "ring"};
}  // namespace

void EffectManager::showBomp(const sv::Vec3& pos) { playSlot(pos, false); }

void EffectManager::playSlot(const sv::Vec3& pos, bool inBurst) {
    if (bomps.empty()) return;
    bompIndex = _getNextIndex(bompIndex, int(bomps.size()));
    sv::GameObject* fx = bomps[size_t(bompIndex)].get();
    if (!fx) return;
    // Explosions draw over the whole scene.
    fx->particles().layer = sv::SortingLayer::Foreground;
    for (const std::string& name : kBurstOnly)
        if (sv::GameObject* piece = fx->findChild(name)) piece->particles().burst = inBurst ? 1 : 0;
    restart(*fx, pos);
}

void EffectManager::showManyBomp(const sv::Vec3& pos) {
    manyBompPos = pos;
    for (int i = 0; i < 10; ++i) invoke("showRandomBomp", kBurstStep * float(i));
}

void EffectManager::showRandomBomp() {
    if (SoundManager* s = SoundManager::instance.get()) s->playWeaponBomp();
    sv::Random& rng = engine().random();
    float x = rng.range(manyBompPos.x - 2, manyBompPos.x + 2);
    float y = rng.range(manyBompPos.y - 2, manyBompPos.y + 2);
    playSlot({x, y, -1}, true);
}

void EffectManager::showCoinEffect(const sv::Vec3& pos) {
    if (sv::GameObject* fx = coinEffect.get()) restart(*fx, pos);
}
