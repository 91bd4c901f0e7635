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
//
// In its human-like mode it plays with a person's limits instead of reading
// the world every frame: it acts on what it saw `reactionTime` ago (a ring of
// what was on screen, frame by frame), makes at most one decision every
// `decisionGap` seconds (a decision steers and may press one button), aims
// its steering with Gaussian noise of `steerNoise` world units, and dodges
// only shots that had been on screen for `minSeenTime` when it acts.
#include <array>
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
    // The human-like mode and its limits.
    bool humanLike = false;
    float reactionTime = 0.25f;  // seconds from seeing something to acting on it
    float steerNoise = 0.4f;     // standard deviation of the steering target's height (world units)
    float decisionGap = 0.25f;   // shortest time between two decisions (4 a second)
    float minSeenTime = 0.25f;   // a shot counts as a threat once it has been on screen this long
    // Playing for the clean-win star: healing beans are flown round instead of sought.
    bool avoidHealingBeans = false;
    // What the human-like mode did, for its checks: decisions made, the shortest
    // time between a decision and the moment it saw what it acted on, and the
    // shortest time between two decisions.
    int decisions = 0;
    float shortestReaction = 1e9f;
    float shortestGap = 1e9f;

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
    // A shot or enemy as it was seen: where, how tall, since when on screen.
    struct Seen {
        float x, y, halfHeight, since;
    };
    static constexpr int kMaxSeen = 48, kMaxBeans = 4, kHistory = 40;
    // What was on screen in one frame.
    struct Frame {
        float time = -1;
        bool bossOnScreen = false;
        float bossY = 0;
        int life = 0, maxLife = 1, power = 0, maxPower = 1;
        int threats = 0, beans = 0;
        std::array<Seen, kMaxSeen> threat;
        std::array<float, kMaxBeans> beanY;
    };
    // The perfect player's frame: it reads the world as it is.
    void playPerfect(float dt);
    // The human-like player's frame: remembers what is on screen, decides on what it saw.
    void playHumanLike(float now);
    // Notes what is on screen now into the ring.
    void remember(float now);
    // The newest remembered frame at least `reactionTime` old (nullptr when none is).
    const Frame* recalled(float now) const;
    // One decision on what was seen in `f`: where to steer and which button, if any, to press.
    void decide(const Frame& f, float now);
    // The shots and enemies on screen now, into `seen_`.
    void lookAround(float now);
    // The height to fly at: the boss's, unless a threat or a wanted bean says otherwise.
    float chooseHeight(const sv::Vec3& hero, float wanted, const Seen* threats, int count);
    // How dangerous flying at height `y` is (0: nothing on the way), among these threats.
    float dangerAt(const sv::Vec3& hero, float y, const Seen* threats, int count) const;
    // Presses the dearest affordable skill when the boss is in the line of fire; true when it pressed.
    bool fire(const sv::Vec3& hero, float bossY, bool bossOnScreen);
    // Presses the transform button when the gauges ask for it and it is usable; true when it pressed.
    bool transformWhenLow(int life, int maxLife, int power, int maxPower);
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
    std::vector<Seen> seen_;  // the threats of this frame
    // Since when each object on screen has been there (objects gone drop out).
    struct Track {
        const sv::GameObject* object;
        float since;
    };
    std::vector<Track> tracks_, nextTracks_;
    std::array<Frame, kHistory> history_;  // what was on screen, the last kHistory frames
    int head_ = 0;                         // the slot the next frame goes into
    float lastDecision_ = -1e9f;
    float clock_ = 0;  // game time of this run while playing
};
