/*
 * Counts quiet time on the title, starts a self-playing run, and in that run waits for input or
 * the end. Config::autoPlay carries the demo's state across the scene change. What startDemo
 * switches (stored progress, links, autoPlay), endDemo must switch back before the title loads.
 */
#include "screens/attract_demo.h"

#include "core/config.h"

const sv::ClassInfo& AttractDemo::describe() {
    using A = AttractDemo;
    static const sv::ClassInfo info = sv::ClassInfo("AttractDemo", nullptr)
                                          .field("idleSeconds", &A::idleSeconds)
                                          .field("endLinger", &A::endLinger)
                                          .field("idle", &A::idle)
                                          .field("inRun", &A::inRun)
                                          .op("startDemo", &A::startDemo)
                                          .op("endDemo", &A::endDemo);
    return info;
}
SV_BEHAVIOUR(AttractDemo)

bool AttractDemo::anyInput() const {
    const sv::Input& in = engine().input();
    if (in.touchCount() > 0) return true;
    for (int b = 0; b < 3; ++b)
        if (in.getMouseButtonDown(b)) return true;
    for (bool k : in.keyDown)
        if (k) return true;
    // Any bound key or pad button, or the stick: a player using the keyboard or a gamepad.
    for (bool a : in.actionDown)
        if (a) return true;
    return in.stick.x != 0 || in.stick.y != 0;
}

bool AttractDemo::pointerHeld() const {
    const sv::Input& in = engine().input();
    return in.touchCount() > 0 || in.getMouseButton(0) || in.getMouseButton(1) || in.getMouseButton(2);
}

void AttractDemo::update() {
    const float dt = engine().unscaledDeltaTime();
    if (!inRun) {
        // A nonzero autoPlay also holds the count at zero, so the title cannot start a second demo
        // once startDemo has set it.
        if (anyInput() || engine().isLoading() || Config::autoPlay != 0) {
            idle = 0;
            return;
        }
        idle += dt;
        if (idle >= idleSeconds) startDemo();
        return;
    }
    // An ordinary run is left alone, as is a demo that endDemo has already closed.
    if (Config::autoPlay != Config::kDemo) return;
    if (Config::isEndGame()) ended_ += dt;
    if (anyInput()) leaving_ = true;
    // The press is remembered in leaving_ because it may last several frames; a key press with no
    // pointer down leaves at once.
    if ((leaving_ && !pointerHeld()) || ended_ >= endLinger) endDemo();
}

void AttractDemo::startDemo() {
    idle = 0;
    engine().prefs().keepInMemory();
    engine().holdLinks(true);  // the demo opens no page
    Config::autoPlay = Config::kDemo;
    engine().loadSceneWithScreen("Main");
}

void AttractDemo::endDemo() {
    if (Config::autoPlay != Config::kDemo) return;
    Config::autoPlay = 0;
    engine().holdLinks(false);
    Config::resetTimeScale();
    // Comes before the title loads, so that scene reads the player's own progress and not the
    // demo's.
    engine().prefs().returnToFile(engine().progressFile());
    engine().loadScene("Title");
}
