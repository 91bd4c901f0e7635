#pragma once
#include <vector>

#include "platform/core/engine.h"

// Explosions come from a fixed pool of scene objects used in turn: each new
// explosion moves the next slot and restarts its particles, so heavy firing
// never creates or destroys anything. The pool size bounds how many show at once;
// the oldest one is cut off when the pool wraps.
class EffectManager : public sv::BehaviourOf<EffectManager> {
public:
    static sv::Handle<EffectManager> instance;  // the one live instance (claimed on wake)

    std::vector<sv::ObjectRef> bomps;   // the explosion pool
    sv::ObjectRef coinEffect;           // the one coin sparkle
    int bompIndex = 0;                  // slot of the latest explosion
    sv::Vec3 manyBompPos;               // centre of the current burst
    std::vector<sv::ObjectRef> sparks;  // small hit sparks, used in turn like the explosions
    int sparkIndex = 0;                 // slot of the latest spark
    float flashTime = 0.09f;            // seconds a struck picture takes to fade back from white
    float shakeDecay = 4;               // how fast a shake dies away (per second)

    // Claims the instance.
    void awake() override;

    // currentIndex + 1, wrapping to 0 at the end of a pool of `total`.
    static int _getNextIndex(int currentIndex, int total);
    // One explosion at pos, in the next pool slot.
    void showBomp(const sv::Vec3& pos);
    // Ten explosions around pos in quick succession (under a second in all),
    // each with the slot's burst-only flare and shock ring.
    void showManyBomp(const sv::Vec3& pos);
    // One burst explosion within 2 units of the burst's centre, with its sound (scheduled "showRandomBomp").
    void showRandomBomp();
    // Restarts the coin sparkle at pos.
    void showCoinEffect(const sv::Vec3& pos);
    // A small spark where a shot met its target.
    void showSpark(const sv::Vec3& pos);
    // The struck object's picture flashes white and fades back.
    void flash(sv::GameObject& struck);
    // Shakes the view by up to `amount` world units, dying away (the stronger shake wins).
    void shake(float amount);
    // Fades the flashes and moves the view for the shake, on game time.
    void update() override;
    // Puts the view back where the scene framed it.
    void onDestroy() override;

    static const sv::ClassInfo& describe();

private:
    static constexpr int kMaxFlashes = 16;
    sv::ObjectRef flashing_[kMaxFlashes];  // pictures fading back from a hit (fixed slots)
    float shake_ = 0;                      // current shake amplitude
    bool viewKnown_ = false;
    sv::Vec3 view_;  // the view's framed position, kept while shaking
    // Moves to the next pool slot and plays it at pos (with its burst-only pieces when in a burst).
    void playSlot(const sv::Vec3& pos, bool inBurst);
    // Hides, moves and shows an effect object, and replays its particles from scratch.
    static void restart(sv::GameObject& fx, const sv::Vec3& pos);
};
