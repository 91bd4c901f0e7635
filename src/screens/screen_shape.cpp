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
    if (now == builtFor_) return;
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
