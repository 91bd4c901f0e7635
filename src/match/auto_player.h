#pragma once
// A player made of code: it flies and fires a run the way a careful player
// does, so the balance tool can play every stage and the title can show an
// attract demo. It reads only what a player sees (the boss, the shots and
// enemies flying at the fighter, the beans, the gauges and the shown pad
// buttons) and acts only through what a player has: the flight target a touch
// would set, inside the same flight area, and presses of the shown, usable
// buttons. Its choices draw on a generator of its own, seeded with the run's
// seed, so a run replays exactly and the game's own draws are not disturbed.
// Every buffer it scans is a member, reserved once: a steady frame allocates
// nothing.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/core/engine.h"

class AutoPlayer : public sv::BehaviourOf<AutoPlayer> {
public:
    float thinkInterval = 0.1f;     // seconds between two steering choices
    float fireInterval = 0.3f;      // seconds between two skill presses
    float aimTolerance = 0.8f;      // |dy| to the boss under which a shot is worth firing
    float lookAhead = 5.5f;         // how far ahead (x) a shot or enemy counts as a threat
    float threatHalfHeight = 1.1f;  // |dy| under which a threat would hit the fighter
    float transformBelow = 0.2f;    // transform when power falls under this share of the gauge
    float beanBelow = 0.6f;         // go for a bean when life is under this share
    int presses = 0;                // skill presses made in this run (the transform included)
    int hitsTaken = 0;              // hits the fighter took (life went down)

    // Seeds the generator from the engine's seed and reserves the scan buffers.
    void awake() override;
    // While playing: steers the fighter, fires, transforms.
    void update() override;

    static const sv::ClassInfo& describe();

private:
    // One press candidate: a shown button and what pressing it costs.
    struct Skill {
        sv::GameObject* button;
        int price;
    };
    // The height to fly at: the boss's, unless a threat or a wanted bean says otherwise.
    float chooseHeight(const sv::Vec3& hero, float wanted);
    // How dangerous flying at height `y` is now (0: nothing on the way).
    float dangerAt(const sv::Vec3& hero, float y) const;
    // Presses the dearest affordable skill when the boss is in the line of fire.
    void fire(const sv::Vec3& hero, float bossY, bool bossOnScreen);
    // Collects the shown, usable skill buttons of the pad with their prices.
    void collectSkills();
    // Presses a widget the way a pointer click would.
    void press(sv::GameObject& button);

    std::mt19937 rng_;
    float thinkClock_ = 0, fireClock_ = 0;
    float height_ = 0;
    int lastLife_ = -1;
    std::vector<sv::GameObject*> threats_, beans_;
    std::vector<sv::ObjectRef> enemies_;  // the run's flying and shooting enemies
    bool enemiesFound_ = false;
    std::vector<Skill> skills_;
};
