#pragma once
// The player's fighter in a run: it flies towards the point the player touches
// (inside the flight area, away from the pad corner and the right edge),
// applies the pickups it touches and shows its own effect objects. Flight runs
// in the physics step so its lag does not depend on the frame rate.
#include <string>

#include "platform/core/engine.h"

class Hero : public sv::BehaviourOf<Hero> {
public:
    static sv::Handle<Hero> instance;  // the one live instance (claimed on wake)

    float speed = 5;                     // flight speed, units per second
    sv::Vec3 target;                     // point the fighter flies towards
    sv::ObjectRef powerUpEffect;         // bean pickups and some weapons
    sv::ObjectRef pretransfromEffect;    // first half of the transformation burst
    sv::ObjectRef transformEffect;       // second half of the transformation burst
    sv::ObjectRef unlimitedPowerEffect;  // while unlimited power lasts
    sv::ObjectRef unlimitedLifeEffect;   // while unlimited life lasts
    bool isMoving = false;               // the mouse button is held (desktop)
    int steeringTouch = -1;              // the finger that steers (touch id), -1 for none
    sv::Vec3 leftGamePadPos;             // world position of the pad's left button
    float keyFlightSpeed = 8;            // keys or a full stick move the target this fast, units per second

    // X where the run places the fighter and where it glides in to.
    static constexpr float kEntryX = -10, kGlideX = -6;
    // The fighter aims this far right of the point the player steers to.
    static constexpr float kAimAhead = 0.7f;
    // Half the fighter's body: a steered point stays this far inside the flight area's edges.
    static constexpr float kHalfBody = 0.7f;

    // Claims the instance.
    void awake() override;
    // Hides the burst, notes the pad corner to keep clear and aims at the glide-in point.
    void start() override;
    // While playing and not firing a beam: flies towards the target, then reads the touch or mouse.
    void fixedUpdate() override;
    // Collects coins (parking them off the left edge) and applies beans.
    void onTriggerEnter(sv::GameObject& other) override;

    // The player steers the fighter (a finger down, the mouse pressed, or any other way of
    // flying): in a tutorial run this is the first step of the script.
    static void reportFlight();
    // Keys, d-pad or stick: moves the target at a steady speed in `direction` (length up to 1),
    // staying inside the flight area the pointer obeys. False when the direction is nil.
    bool steer(sv::Vec2 direction, float seconds);
    // Screen point (pixels) to a new target when it lies in the flight area.
    void processMove(const sv::Vec2& pos, const std::string& statusStr);
    // False near the pad corner and within 5 units of the right edge.
    bool isInFlyScreen(const sv::Vec3& pos) const;
    // A steered point held inside the flight area: the whole fighter on the screen,
    // right of the left edge and under the top band of gauges, whatever the window's shape.
    sv::Vec3 insideFlight(sv::Vec3 point) const;
    void fireDragonRecall();  // summons the dragon; also scheduled "fireDragonRecall"
    // Show or hide the effect objects of unlimited power and unlimited life.
    void startUnlimitedPowerEffect();
    void startUnlimitedLifeEffect();
    void endUnlimitedPowerEffect();
    void endUnlimitedLifeEffect();
    // Restarts both halves of the transformation burst; they end two seconds later.
    void showTransformEffect();
    void endTransformEffect();  // scheduled "endTransformEffect"
    // Replays the pickup glow.
    void showPowerUpEffect();
    // Viewport point (0..1) to a world point on the camera's near plane.
    sv::Vec3 getWorldVector3(float x, float y);
    // Destroys the fighter's object at the end of the frame.
    void destroyMe();

    // The fighter's in-game name by fighter index ("" for an unknown index).
    static const char* fighterName(int index);

    static const sv::ClassInfo& describe();

private:
    // The finger that steers on a touch screen: the one already steering while it stays down,
    // else the first finger not on a pad button or in the pad's corner, whatever order the
    // fingers came down in (one thumb holds the pad while the other flies); nullptr for none.
    const sv::Touch* steeringFinger(const sv::Input& in);
    // Whether a screen point is on the pad: in its corner or on a button that takes the press.
    bool onPad(const sv::Vec2& screen);
    // Where the keys, d-pad or stick want to fly this step: the stick when it is pushed, else the held directions.
    static sv::Vec2 flightDirection(const sv::Input& in);
    // Applies the bean's mode (refills, dragon, coins, magnet, unlimited life or power) and sends it off.
    void applyBean(sv::GameObject& bean);
};
