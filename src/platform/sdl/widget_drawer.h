#pragma once
// The widget drawer of the video back end: the canvas's panels, labels,
// buttons, toggles, input fields and scroll views (cut to their views), the
// key focus ring, and the loading screen over the world. Drawn through the
// canvas after the scene's sprites. The frame's thread only.
#include <SDL.h>

#include <cstdint>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace sv {

class Canvas;
class ScenePreparer;
class SdlWindow;
class TextureStore;

class WidgetDrawer {
public:
    // The loading screen's veil over the world.
    static constexpr Color kLoadingDim{0.06f, 0.05f, 0.12f, 0.82f};

    WidgetDrawer(SdlWindow& window, TextureStore& store, ScenePreparer& preparer, Canvas& canvas)
        : window_(window), store_(store), preparer_(preparer), canvas_(canvas) {}

    // Every visible widget, in scene order.
    void drawWidgets(Engine& engine);
    // The loading screen; over the world drawn this frame, or over a sky already dimmed.
    void drawLoading(Engine& engine, float progress, bool overWorld = true);

private:
    // The focus ring's pulse: radians a second, and how many beats it pulses once the focus lands.
    static constexpr double kRingPace = 6.0;
    static constexpr int kRingBeats = 3;

    void drawFocusRing(Engine& engine, const GameObject& focus, const Rect& rect);
    void drawWidget(Engine& engine, GameObject& o, const Rect& r);
    // A widget's picture filling its box; false when it has none. On the software renderer a
    // large one is drawn from its copy composed at the box's whole pixels (the same pixels as
    // the scaled copy, made once instead of in every frame).
    bool drawPicture(Engine& engine, int sprite, const SDL_FRect& box, const Color& tint);

    SdlWindow& window_;
    TextureStore& store_;
    ScenePreparer& preparer_;
    Canvas& canvas_;
    uint64_t ringFocus_ = 0;  // the widget the focus ring is on, and since when (real seconds)
    double ringSince_ = 0;
};

}  // namespace sv
