#pragma once
// The player's fighter in a run: it flies towards the point the player touches
// (inside the flight area, away from the pad corner and the right edge),
// applies the pickups it touches and shows its own effect objects. Flight runs
// in the physics step so its lag does not depend on the frame rate.
#include <string>

#include "platform/engine.h"

class Hero : public sv::BehaviourOf<Hero> {
public:
    static sv::Handle<Hero> instance;

    float speed = 5;                      // flight speed, units per second
    sv::Vec3 target;                      // point the fighter flies towards
    sv::ObjectRef powerUpEffect;          // bean pickups and some weapons
    sv::ObjectRef pretransfromEffect;     // first half of the transformation burst
    sv::ObjectRef transformEffect;        // second half of the transformation burst
    sv::ObjectRef unlimitedPowerEffect;   // while unlimited power lasts
    sv::ObjectRef unlimitedLifeEffect;    // while unlimited life lasts
    bool isMoving = false;                // the mouse button is held (desktop)
    sv::Vec3 leftGamePadPos;              // world position of the pad's left button

    // X where the run places the fighter and where it glides in to.
    static constexpr float kEntryX = -10, kGlideX = -6;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(sv::GameObject& other) override;

    // Screen point (pixels) to a new target when it lies in the flight area.
    void processMove(const sv::Vec2& pos, const std::string& statusStr);
    bool isInFlyScreen(const sv::Vec3& pos) const;
    void fireDragonRecall();              // also scheduled "fireDragonRecall"
    void startUnlimitedPowerEffect();
    void startUnlimitedLifeEffect();
    void endUnlimitedPowerEffect();
    void endUnlimitedLifeEffect();
    void showTransformEffect();
    void endTransformEffect();            // scheduled "endTransformEffect"
    void showPowerUpEffect();
    sv::Vec3 getWorldVector3(float x, float y);
    void destroyMe();

    // The fighter's in-game name by fighter index ("" for an unknown index).
    static const char* fighterName(int index);

    static const sv::ClassInfo& describe();

private:
    void applyBean(sv::GameObject& bean);
};
