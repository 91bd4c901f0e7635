#pragma once
// The pulse of a tutorial button that has just been revealed: the button grows
// and shrinks by a fixed step every frame, so the player's eye goes to the one
// button the instruction talks about. It works on frames, not game time, so it
// keeps pulsing while the fight is frozen; the script stops it when it retires
// the button.
#include "platform/core/engine.h"

class TutorialTextEffect : public sv::BehaviourOf<TutorialTextEffect> {
public:
    float maxScaleX = 1.2f;                // upper turning point of the pulse
    float maxScaleY = 1.2f;                // kept with the x value; the pulse only reads x
    sv::Vec3 stepVector{0.01f, 0.01f, 0};  // scale change per frame

    // Starts the pulse from scale 1.
    void start() override;
    // One pulse step while the effect runs.
    void update() override;
    // Ends the pulse and puts the button back at scale 1.
    void stopEffect();
    // Whether the pulse runs (for the tests and the dump).
    bool doingEffect() const { return _doingEffect; }

    static const sv::ClassInfo& describe();

private:
    bool _direction = true;    // true: growing; false: shrinking
    bool _doingEffect = true;  // the pulse runs

    // Local scale back to (1, 1, 1).
    void _resetTransform();
};
