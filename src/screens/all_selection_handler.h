#pragma once
// The gallery of every fighter at every level and every boss, opened from the
// test screen, where the art is checked side by side. Back (the button or the
// back key) returns to the test screen.
#include "platform/core/engine.h"

class AllSelectionHandler : public sv::BehaviourOf<AllSelectionHandler> {
public:
    // The back key, unless a scene is loading.
    void update() override;
    void ClickBack();  // the test screen
    static const sv::ClassInfo& describe();
};
