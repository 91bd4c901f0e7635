#pragma once
// A menu screen is laid out for the window's shape when it is built: a canvas
// narrower than the 16:9 one gets narrower rows, a taller one a taller
// backdrop. When the window takes a shape that lays out differently (a resize,
// fullscreen on a screen of another shape), the screen is built again for it.
// Between wide shapes (16:9 up to 21:9) nothing is rebuilt: anchoring alone
// follows them.
#include "platform/core/engine.h"

class ScreenShape : public sv::BehaviourOf<ScreenShape> {
public:
    // Notes the shape the screen was built for.
    void start() override;
    // Builds the screen again once the window has settled on a shape that lays out differently
    // (and no field is being typed in).
    void update() override;
    static const sv::ClassInfo& describe();

    // Adds the watcher to the scene being built (a scene part).
    static void build(sv::Engine& engine);

private:
    // The layout the canvas asks for: 0 for every wide one, else its size in whole pixels.
    long layoutOf() const;
    // How long the window keeps a new shape before the screen is built for it.
    static constexpr double kSettleSeconds = 0.3;
    long builtFor_ = 0;
    long seen_ = 0;      // the shape last seen
    double seenAt_ = 0;  // when it was first seen (engine seconds)
};

// The same as a free function, for SV_SCENE_PART.
inline void buildScreenShape(sv::Engine& engine) { ScreenShape::build(engine); }
