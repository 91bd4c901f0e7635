/*
 * Plays explosions, sparks and the coin sparkle by restarting existing scene objects instead of
 * creating new ones. Explosions and sparks take turns through their lists, and single and burst
 * explosions share one turn counter through playSlot. A burst is ten delayed calls to
 * showRandomBomp around a stored centre. Hit flashes and the camera shake are only started by
 * their methods; update fades both frame by frame.
 */
#include "world/effect_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/sound_manager.h"
#include "core/player_settings.h"

sv::Handle<EffectManager> EffectManager::instance;

const sv::ClassInfo& EffectManager::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("EffectManager", &sv::Behaviour::describe())
                                          .field("bomps", &EffectManager::bomps)
                                          .field("coinEffect", &EffectManager::coinEffect)
                                          .field("bompIndex", &EffectManager::bompIndex)
                                          .field("manyBompPos", &EffectManager::manyBompPos)
                                          .field("sparks", &EffectManager::sparks)
                                          .field("flashTime", &EffectManager::flashTime)
                                          .field("shakeDecay", &EffectManager::shakeDecay)
                                          .op("showRandomBomp", &EffectManager::showRandomBomp)
                                          .instance(&EffectManager::instance);
    return info;
}
SV_BEHAVIOUR(EffectManager)

void EffectManager::awake() { sv::claimInstance(instance, this); }

int EffectManager::_getNextIndex(int currentIndex, int total) {
    // With a total of 3 the turns go 0, 1, 2, 0; an index beyond the list also returns to 0.
    return currentIndex >= total - 1 ? 0 : currentIndex + 1;
}

void EffectManager::restart(sv::GameObject& fx, const sv::Vec3& pos) {
    // The object is moved while inactive, and old particles are cleared before playing, so a slot
    // reused early leaves nothing of its last effect behind.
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

void EffectManager::showSpark(const sv::Vec3& pos) {
    if (sparks.empty()) return;
    sparkIndex = _getNextIndex(sparkIndex, int(sparks.size()));
    if (sv::GameObject* fx = sparks[size_t(sparkIndex)].get()) restart(*fx, pos);
}

void EffectManager::flash(sv::GameObject& struck) {
    if (!struck.spriteIf() || PlayerSettings::isOn(engine(), PlayerSettings::kReduceMotion)) return;
    struck.sprite().flash = 1;
    sv::ObjectRef* free = nullptr;
    for (sv::ObjectRef& r : flashing_) {
        // An object already listed only has its flash refreshed; a second entry would make update
        // fade it twice per frame.
        if (r.get() == &struck) return;
        if (!free && !r.get()) free = &r;
    }
    if (free) *free = sv::ObjectRef(&struck);
}

void EffectManager::shake(float amount) {
    if (PlayerSettings::isOn(engine(), PlayerSettings::kReduceMotion)) return;  // the player asked for a still view
    // The stronger shake wins and they never add up: 0.3 asked while 0.5 remains leaves 0.5.
    shake_ = std::max(shake_, amount);
}

void EffectManager::update() {
    const float dt = engine().deltaTime();
    for (sv::ObjectRef& r : flashing_) {
        sv::GameObject* o = r.get();
        if (!o) continue;
        float& f = o->sprite().flash;
        // At flashTime 0.2, a frame of 0.05 s removes a quarter of the flash; a flashTime of zero
        // ends it at once.
        f = flashTime > 0 ? f - dt / flashTime : 0;
        // Emptying the entry frees it for the next struck object.
        if (f <= 0) f = 0, r = sv::ObjectRef();
    }
    sv::Camera& cam = engine().camera();
    // The resting view is taken once, before the first offset is applied. Later positions are
    // computed from it, so offsets cannot accumulate, but a camera position set elsewhere is
    // overwritten on the next update.
    if (!viewKnown_) view_ = cam.position, viewKnown_ = true;
    if (shake_ <= 0.001f) {
        shake_ = 0;
        cam.position = view_;
        return;
    }
    // A seeded wobble, not the game's random generator: a shake changes nothing that plays.
    float t = float(engine().time());
    cam.position = {view_.x + shake_ * std::sin(t * 71.0f), view_.y + shake_ * std::sin(t * 53.0f + 1.3f), view_.z};
    // With shakeDecay 5 and a frame of 0.02 s, 0.9 of the shake remains; the floor of 0 keeps a
    // long frame from flipping its sign.
    shake_ *= std::max(0.0f, 1.0f - shakeDecay * dt);
    if (dt > 0 && shake_ < 0.01f) shake_ = 0;
}

void EffectManager::onDestroy() {
    // Without a recorded view there is nothing to restore, and view_ must not reach the camera.
    if (viewKnown_) engine().camera().position = view_;
}

void EffectManager::playSlot(const sv::Vec3& pos, bool inBurst) {
    if (bomps.empty()) return;
    bompIndex = _getNextIndex(bompIndex, int(bomps.size()));
    sv::GameObject* fx = bomps[size_t(bompIndex)].get();
    if (!fx) return;
    // Explosions draw over the whole scene.
    fx->particles().layer = sv::SortingLayer::Foreground;
    // Set in both directions on each use, because a slot last used by a burst may now serve a
    // single explosion, and before restart so the new count applies when it plays.
    for (const std::string& name : kBurstOnly)
        if (sv::GameObject* piece = fx->findChild(name)) piece->particles().burst = inBurst ? 1 : 0;
    restart(*fx, pos);
}

void EffectManager::showManyBomp(const sv::Vec3& pos) {
    manyBompPos = pos;
    shake(0.3f);
    // The calls fall due from 0 to 1.8 s and go by name, so the name must match the operation
    // registered in describe. Each reads manyBompPos when it runs, so a newer burst also moves the
    // explosions still pending.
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
