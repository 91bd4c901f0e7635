#pragma once
// The loading screen's overlay on a menu screen: while a scene loads behind
// the loading screen, the old screen is still there for a moment, and a second
// press on it would start a second trip. The overlay is a see-through panel
// over the whole canvas, the last widget of the scene, so it takes every
// pointer while the loader works and none otherwise.
#include "platform/core/engine.h"

class LoaderScreenHelper : public sv::BehaviourOf<LoaderScreenHelper> {
public:
    sv::ObjectRef loaderObjectHover;  // the overlay

    // Makes sure the overlay is active.
    void start() override;
    // The overlay takes pointers exactly while a scene is loading.
    void update() override;
    static const sv::ClassInfo& describe();

    // Adds the overlay to the scene being built (a scene part, built last).
    static void build(sv::Engine& engine);
};

// The same as a free function, for SV_SCENE_PART.
inline void buildLoaderScreenHelper(sv::Engine& engine) { LoaderScreenHelper::build(engine); }
