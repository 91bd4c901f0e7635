#pragma once
// The hero's power and life gauges. Capacities scale with the transformation
// level (base x (max(level, 0) + 1)); power restores once a second while the
// run is playing. A hit the gauges cannot absorb first costs a transformation,
// then offers the continue when the scene has one, and only then kills.
#include "platform/engine.h"

class PowerManager : public sv::BehaviourOf<PowerManager> {
public:
    static sv::Handle<PowerManager> instance;

    sv::ObjectRef lifeLine;          // life bar image (x scale = fraction)
    sv::ObjectRef powerLine;         // power bar image (x scale = fraction)
    sv::ObjectRef bossLife;          // current boss's life bar
    int powerRestoreStep = 5;        // power restored per second
    int maxPower = 100;
    int maxLife = 50;
    int basePower = 100;
    int baseLife = 50;
    int currentPower = 0;
    int currentLife = 0;
    bool isUnlimitedPower = false;
    bool isUnlimitedLife = false;

    static constexpr float kDeathDelay = 2.5f;
    static constexpr float kUnlimitedPowerTime = 5, kUnlimitedLifeTime = 10, kUnlimitedLifeShortTime = 5;

    void awake() override;
    void start() override;

    // Gauge capacity multiplier of the current level.
    int multiplier() const;
    void refill();
    void refillLife();
    void refillPower();
    bool decreasePower(int val);
    bool decreaseLife(int val);
    void autoRestorePower();         // scheduled "autoRestorePower" every second
    void setBossLife(float lifeVal);
    void initPower();
    void updateUILife();
    void updateUIPower();
    void updateUI();
    int getCurrentPower() const { return currentPower; }
    void startUnlimitedPower();
    void stopUnlimitedPower();       // scheduled "stopUnlimitedPower"
    void startUnlimitedLife();
    void startUnlimitedLifeShort();
    void stopUnlimitedLife();        // scheduled "stopUnlimitedLife"
    void prepareToDie();             // scheduled "prepareToDie"

    static const sv::ClassInfo& describe();

private:
    // Script and widget forms of the two gauge calls.
    void decreaseLifeOp(int val) { decreaseLife(val); }
    void decreasePowerOp(int val) { decreasePower(val); }
    void startUnlimitedLifeFor(float seconds);
    static void setBarFraction(const sv::ObjectRef& bar, int current, int max);
};
