/*
 * Shifts each row to the left every frame and sends whatever has gone too far back to the right,
 * so a handful of objects repeats without end. Tiles wrap by the width of their own row, clouds by
 * the width of the camera's view.
 */
#include "screens/menu_backdrop.h"

const sv::ClassInfo& MenuBackdrop::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("MenuBackdrop", &sv::Behaviour::describe())
                                          .field("tiles", &MenuBackdrop::tiles)
                                          .field("farTiles", &MenuBackdrop::farTiles)
                                          .field("farSpeedRatio", &MenuBackdrop::farSpeedRatio)
                                          .field("clouds", &MenuBackdrop::clouds)
                                          .field("tileSpacing", &MenuBackdrop::tileSpacing)
                                          .field("speed", &MenuBackdrop::speed)
                                          .field("cloudSpeed", &MenuBackdrop::cloudSpeed);
    return info;
}
SV_BEHAVIOUR(MenuBackdrop)

void MenuBackdrop::scrollRow(const std::vector<sv::ObjectRef>& row, float dx) const {
    const float span = tileSpacing * float(row.size());
    for (const sv::ObjectRef& r : row) {
        sv::GameObject* t = r.get();
        if (!t) continue;
        sv::Vec3& p = t->transform().localPosition;
        p.x -= dx;
        // Adding the span rather than setting a position keeps the overshoot, so no gap opens:
        // three tiles span 57.3, and one at -28.7 goes to 28.6.
        if (p.x < -span * 0.5f) p.x += span;
    }
}

void MenuBackdrop::update() {
    const float dt = engine().unscaledDeltaTime();
    scrollRow(tiles, speed * dt);
    scrollRow(farTiles, speed * farSpeedRatio * dt);
    // Clouds leave on the left and come back on the right, past the view's edge.
    const float edge = engine().camera().halfWidth() + 3.0f;
    for (const sv::ObjectRef& r : clouds) {
        sv::GameObject* c = r.get();
        if (!c) continue;
        sv::Vec3& p = c->transform().localPosition;
        // Larger clouds drift faster: scale 1.2 gives 1.32 units per second, 0.8 gives 0.88.
        p.x -= cloudSpeed * c->transform().localScale.x * dt;
        if (p.x < -edge) p.x += 2 * edge;
    }
}
