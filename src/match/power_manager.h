#pragma once
// The hero's power and life gauges. Capacities scale with the transformation
// level (base x (max(level, 0) + 1)); power restores once a second while the
// run is playing. A hit the gauges cannot absorb first costs a transformation,
// then offers the continue when the scene has one, and only then kills.
#include <string>

#include "platform/core/engine.h"

class PowerManager : public sv::BehaviourOf<PowerManager> {
public:
    static sv::Handle<PowerManager> instance;  // the one live instance (claimed on wake)

    sv::ObjectRef lifeLine;    // life bar image (x scale = fraction)
    sv::ObjectRef powerLine;   // power bar image (x scale = fraction)
    sv::ObjectRef bossLife;    // current boss's life bar
    sv::ObjectRef lifeTxt;     // "left/full" over the life bar
    sv::ObjectRef powerTxt;    // "left/full" over the power bar
    int powerRestoreStep = 5;  // power restored per second
    int maxPower = 100;        // capacities at the current level
    int maxLife = 50;
    int basePower = 100;  // capacities at level 0
    int baseLife = 50;
    int currentPower = 0;
    int currentLife = 0;
    bool isUnlimitedPower = false;  // power costs nothing
    bool isUnlimitedLife = false;   // hits cost nothing

    static constexpr float kDeathDelay = 2.5f;  // seconds of explosions before the run ends
    static constexpr float kUnlimitedPowerTime = 5, kUnlimitedLifeTime = 10, kUnlimitedLifeShortTime = 5;
    // A run opens with this long of immunity, so no hit lands before the player can react.
    static constexpr float kRunStartGraceTime = 3;

    // Claims the instance.
    void awake() override;
    // Fills both gauges and starts the once-a-second power restore.
    void start() override;

    // Gauge capacity multiplier of the current level.
    int multiplier() const;
    // Resize to the current level and fill: both gauges, only life, only power.
    void refill();
    void refillLife();
    void refillPower();
    // Spends power; false (with the fighter's grunt) when there is not enough.
    bool decreasePower(int val);
    // What dealt a hit, and what ended the run when the fighter died.
    static constexpr int kHitUnknown = 0, kHitShot = 1, kHitContact = 2, kOutOfPower = 3;
    // Takes a hit from `source`; false when it could not be absorbed (continue offered, or the fighter dies).
    bool decreaseLife(int val, int source = kHitUnknown);
    // Why the fighter died (kHitUnknown while it lives): the last hit's source, or
    // kOutOfPower when the power gauge was nearly empty (under a sixth) at the time.
    int deathCause = kHitUnknown;
    void autoRestorePower();  // scheduled "autoRestorePower" every second; only while playing
    // Shows the boss's life bar at this fraction; 0 hides it.
    void setBossLife(float lifeVal);
    // Hides the boss's life bar.
    void initPower();
    // Redraw the life bar, the power bar, or both.
    void updateUILife();
    void updateUIPower();
    void updateUI();
    int getCurrentPower() const { return currentPower; }
    // Five seconds of free power (restarting the timer when already on).
    void startUnlimitedPower();
    void stopUnlimitedPower();  // scheduled "stopUnlimitedPower"
    // Ten seconds of immunity (a bean), or five (after the continue).
    void startUnlimitedLife();
    void startUnlimitedLifeShort();
    // The run's opening seconds of immunity (kRunStartGraceTime), shown as a bean's immunity is.
    void startRunGrace();
    void stopUnlimitedLife();  // scheduled "stopUnlimitedLife"
    void prepareToDie();       // scheduled "prepareToDie": ends the run after the death

    static const sv::ClassInfo& describe();

private:
    // Script and widget forms of the two gauge calls.
    void decreaseLifeOp(int val) { decreaseLife(val); }
    void decreasePowerOp(int val) { decreasePower(val); }
    // Immunity for `seconds`, with the fighter's effect; restarts a running timer.
    void startUnlimitedLifeFor(float seconds);
    // Scales a bar image to current / max along x (0 when max is 0).
    static void setBarFraction(const sv::ObjectRef& bar, int current, int max);
    // A hit the fighter feels: its picture flashes, and a heavy one shakes the view.
    void feelHit(int val);
    static constexpr int kHeavyHit = 14;
    // Writes "current/max" into a gauge's label through a reused buffer.
    void setGaugeText(const sv::ObjectRef& label, int current, int max);
    std::string gaugeText_;
};
