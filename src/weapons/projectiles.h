#pragma once
#include "platform/core/engine.h"

// Behaviours that fly the player's shots. They never deal damage (the enemies
// read the shot's tag from the power table); they only move a fixed step per
// frame while the run is playing, scaled by the platform factor, and take the
// shot out of the world once it is far enough past the right edge. Motion is a
// step per frame, taken only while the run is playing, so a pause or the end
// of a run holds every shot where it is.
class Weapon : public sv::BehaviourOf<Weapon> {
public:
    sv::Vec3 moveSpeed;  // displacement per frame before the platform factor
    static const sv::ClassInfo& describe();

protected:
    // Moves one step when playing; true when the object is now past edge + margin.
    bool flightStep(float margin);
};

// Shots that take themselves out of the world once they are far enough past
// the right edge. The kinds differ only in how far, so they share this class
// and each names its margin.
class SelfRemovingWeapon : public sv::BehaviourOf<SelfRemovingWeapon, Weapon> {
public:
    void update() override;  // one flight step; removal past the margin
    static const sv::ClassInfo& describe();

protected:
    explicit SelfRemovingWeapon(float margin = 1) : margin_(margin) {}

private:
    void destroyMe();  // destroys the shot at the end of the frame
    float margin_;     // units past the right edge
};

// Ki blast (and Broly's ki blast, the cyber sword): removed 1 unit past the edge.
class WeaponKiBlast : public sv::BehaviourOf<WeaponKiBlast, SelfRemovingWeapon> {
public:
    WeaponKiBlast() : BehaviourOf(1.0f) {}
    static const sv::ClassInfo& describe();
};

// A burst projectile (kamehameha, sword and big ki bursts): removed 1 unit past the edge.
class WeaponConKameha : public sv::BehaviourOf<WeaponConKameha, SelfRemovingWeapon> {
public:
    WeaponConKameha() : BehaviourOf(1.0f) {}
    static const sv::ClassInfo& describe();
};

// Summoned dragons: long bodies, removed only 15 units past the edge.
class WeaponDragonRecall : public sv::BehaviourOf<WeaponDragonRecall, SelfRemovingWeapon> {
public:
    WeaponDragonRecall() : BehaviourOf(15.0f) {}
    static const sv::ClassInfo& describe();
};

// Summoned monkey (and the cyber big ki ball): removed 5 units past the edge.
class WeaponMonkeyRecall : public sv::BehaviourOf<WeaponMonkeyRecall, SelfRemovingWeapon> {
public:
    WeaponMonkeyRecall() : BehaviourOf(5.0f) {}
    static const sv::ClassInfo& describe();
};

// Big strikes (final flash, the other beams, sword, big ki): fly but never remove
// themselves; the firing timer does.
class FinalFlashBomp : public sv::BehaviourOf<FinalFlashBomp, Weapon> {
public:
    void update() override;  // one flight step
    static const sv::ClassInfo& describe();
};

// The kamehameha head: travels right until just past the edge and stretches the
// beam body behind it so the body always reaches from the hero to the head.
class KamehaBomp : public sv::BehaviourOf<KamehaBomp, Weapon> {
public:
    sv::ObjectRef KamehaLine;  // the beam body
    // While playing and short of the edge: one step, then the body is stretched to reach the head.
    void update() override;
    static const sv::ClassInfo& describe();

private:
    float kamehaLineWidth = 2.54f;  // body width at horizontal scale 1
};
