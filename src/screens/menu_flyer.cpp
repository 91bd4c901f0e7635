/*
 * Sets the figure's position afresh each frame from the stored placement and two sine waves of
 * real time, so no drift builds up.
 */
#include "screens/menu_flyer.h"

#include <cmath>

const sv::ClassInfo& MenuFlyer::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("MenuFlyer", &sv::Behaviour::describe())
                                          .field("amplitude", &MenuFlyer::amplitude)
                                          .field("period", &MenuFlyer::period)
                                          .field("phase", &MenuFlyer::phase)
                                          .field("basePosition", &MenuFlyer::basePosition);
    return info;
}
SV_BEHAVIOUR(MenuFlyer)

void MenuFlyer::start() { basePosition = gameObject().transform().localPosition; }

void MenuFlyer::update() {
    constexpr float kTwoPi = 6.2831853f;
    // The floor of 0.01 keeps a zero or negative period from breaking the division.
    const float t = float(engine().realTime()) / (period > 0.01f ? period : 0.01f) + phase;
    sv::Vec3& p = gameObject().transform().localPosition;
    p.y = basePosition.y + amplitude * std::sin(kTwoPi * t);
    // Half the frequency: one sway lasts two bobs, 4.8 seconds by default.
    p.x = basePosition.x + amplitude * 0.35f * std::sin(kTwoPi * t * 0.5f);
}
