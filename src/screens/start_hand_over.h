#pragma once
// The first scene's way on: the game opens on build index 0 so that start-up
// work (the advertising service's objects) has a scene of its own, and this
// hands over to build index 1, the title, as soon as the scene has started.
// It is a scene part of its own, so start-up work that must finish first can
// replace it without touching the rest of the scene.
#include "platform/core/engine.h"

class StartHandOver : public sv::BehaviourOf<StartHandOver> {
public:
    int nextBuildIndex = 1;  // the scene that follows the start scene

    // Loads the next scene directly (no loading screen: nothing is shown yet).
    void start() override;
    static const sv::ClassInfo& describe();
};
