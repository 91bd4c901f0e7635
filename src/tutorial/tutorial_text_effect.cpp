/*
 * Changes the object's scale by stepVector in each update and turns round at the limits, until
 * stopEffect clears the flag that lets update work. No method here sets that flag again, so a
 * stopped pulse stays stopped.
 */
#include "tutorial/tutorial_text_effect.h"

const sv::ClassInfo& TutorialTextEffect::describe() {
    using T = TutorialTextEffect;
    static const sv::ClassInfo info = sv::ClassInfo("TutorialTextEffect", &sv::Behaviour::describe())
                                          .field("maxScaleX", &T::maxScaleX)
                                          .field("maxScaleY", &T::maxScaleY)
                                          .field("stepVector", &T::stepVector)
                                          .field("_direction", &T::_direction)
                                          .field("_doingEffect", &T::_doingEffect)
                                          .op("stopEffect", &T::stopEffect);
    return info;
}
SV_BEHAVIOUR(TutorialTextEffect)

void TutorialTextEffect::start() { _resetTransform(); }

void TutorialTextEffect::update() {
    if (!_doingEffect) return;
    sv::Vec3& s = gameObject().transform().localScale;
    s = _direction ? s + stepVector : s - stepVector;
    // Tested after the step is applied, so the scale passes a limit by up to one step: from 1.2 it
    // can reach 1.21 before it shrinks again.
    if (s.x > maxScaleX)
        _direction = false;
    else if (s.x < 1)
        _direction = true;
}

void TutorialTextEffect::stopEffect() {
    _doingEffect = false;
    _resetTransform();
}

void TutorialTextEffect::_resetTransform() { gameObject().transform().localScale = {1, 1, 1}; }
