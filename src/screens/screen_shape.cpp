#include "screens/screen_shape.h"

#include <cmath>

#include "platform/ui/ui.h"

const sv::ClassInfo& ScreenShape::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("ScreenShape", &sv::Behaviour::describe());
    return info;
}
SV_BEHAVIOUR(ScreenShape)

void ScreenShape::start() { builtFor_ = layoutOf(); }

void ScreenShape::update() {
    if (engine().isLoading()) return;
    const long now = layoutOf();
    if (now == builtFor_) {
        seen_ = now;
        return;
    }
    // A window edge being dragged passes through a shape a frame: the screen waits until
    // the window has kept one for a moment, and never builds itself again under a player's
    // typing (the field's text would go with the old screen).
    const double t = engine().realTime();
    if (now != seen_) {
        seen_ = now;
        seenAt_ = t;
        return;
    }
    if (t - seenAt_ < kSettleSeconds || engine().ui().editing()) return;
    builtFor_ = now;
    engine().loadScene(engine().sceneName());
}

long ScreenShape::layoutOf() const {
    const sv::UiSystem& ui = engine().ui();
    const float w = ui.canvasWidth(), h = ui.canvasHeight();
    if (w >= sv::UiSystem::kRefWidth && h <= sv::UiSystem::kRefHeight) return 0;
    return std::lround(w) * 100000 + std::lround(h);
}

void ScreenShape::build(sv::Engine& e) { e.create("ScreenShape").add<ScreenShape>(); }
