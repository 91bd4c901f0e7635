#pragma once
// A figure hovering on the menus: it bobs up and down about where the scene
// placed it and sways a little, as a fighter or boss holding its place in the
// air does, so the menus are never still pictures.
#include "platform/core/engine.h"

class MenuFlyer : public sv::BehaviourOf<MenuFlyer> {
public:
    float amplitude = 0.18f;  // world units up and down
    float period = 2.4f;      // seconds of one bob
    float phase = 0;          // 0..1: where in the bob it starts
    sv::Vec3 basePosition;    // the local position the scene gave (read at start)

    // Notes the scene's placement.
    void start() override;
    // Bobs about the placement on real time.
    void update() override;
    static const sv::ClassInfo& describe();
};
