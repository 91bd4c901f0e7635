#pragma once
// The SDL video back end behind VideoBackend: the window (or an offscreen
// surface when headless), the scene's sprites, particles and widgets, the
// loading screen, and screenshots. It is a house of a few rooms, each with
// one job, and this class only passes the engine's calls on to them:
//
// - SdlWindow: the renderer, events, resizing, fullscreen, presenting.
// - TextureStore: the textures of pictures and texts, their byte budget, the disk cache.
// - ScenePreparer: what a scene wants, the helpers that make it ahead, the
//   plans kept of scenes, stand-ins and composing large pictures aside (the only
//   owner of PictureJobs and LayerComposer).
// - Canvas, FrameDrawer, WidgetDrawer: drawing a frame (quads, sprites and
//   particles with their occluders, widgets and the loading screen).
// - ShotWriter: screenshots written off the frame loop.
// The measuring hooks (render_probe.h) look in through the accessors below.
//
// Threads: every call here is the frame's thread's. The helper threads (all
// TaskPool tasks) belong to ScenePreparer (pictures), TextureStore (the disk
// cache's trim) and ShotWriter (screenshots).
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/frame_drawer.h"
#include "platform/sdl/scene_preparer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/shot_writer.h"
#include "platform/sdl/texture_store.h"
#include "platform/sdl/widget_drawer.h"

namespace sv {

class SdlVideo final : public VideoBackend {
public:
    SdlVideo(bool headless, int width, int height, bool fullscreen);
    ~SdlVideo() override;

    bool pollEvents(Engine& engine, Input& input) override;
    void render(Engine& engine) override;
    void frameNotDrawn(Engine& engine) override { preparer_.frameNotDrawn(engine); }
    bool screenshot(Engine& engine, const std::string& file) override;
    bool screenshotInBackground(Engine& engine, const std::string& file) override;
    void finishScreenshots(Engine& engine) override { shots_.finish(engine.log()); }
    int screenshotsPending() override { return shots_.pending(); }
    int width() const override { return window_.width(); }
    int height() const override { return window_.height(); }
    bool hasWindow() const override { return window_.hasWindow(); }
    std::string failure() const override { return window_.failure(); }
    bool readPixels(std::vector<uint32_t>& argb, int& w, int& h) override { return window_.readPixels(argb, w, h); }
    void startTextInput() override { window_.startTextInput(); }
    void stopTextInput() override { window_.stopTextInput(); }
    void prepareScene(Engine& engine) override;
    void sceneAsked(Engine& engine, const std::string& scene) override { preparer_.sceneAsked(engine, scene); }
    void loadProgress(Engine& engine) override;
    void waitForInput(double seconds) override { window_.waitForInput(seconds); }
    void runEnded(Engine& engine) override { window_.runEnded(engine); }

    // The rooms, for the measuring hooks.
    SdlWindow& window() { return window_; }
    TextureStore& store() { return store_; }
    Canvas& canvas() { return canvas_; }
    ScenePreparer& preparer() { return preparer_; }
    FrameDrawer& drawer() { return drawer_; }
    // Whether the cache holds the sprite's picture at the size step (or whole pixels) it is drawn at.
    bool holds(Engine& engine, int id, float pw, float ph) const;
    // Clears to the sky, issues the last recorded frame's quads straight to SDL and presents.
    void replay() { canvas_.replay(FrameDrawer::kSky); }

private:
    // Draws the whole frame (not presented).
    void drawFrame(Engine& engine);
    // What is shown now, as an opaque surface (nullptr when it cannot be read).
    SDL_Surface* grab(Engine& engine);
    // Shows the loading screen on its own while a scene's pictures are prepared.
    void showLoading(Engine& engine, float progress);
    // Composes the large pictures the scene's first frame shows, keeping the loading screen moving.
    void composeAhead(Engine& engine);

    SdlWindow window_;
    TextureStore store_;
    Canvas canvas_;
    ScenePreparer preparer_;
    FrameDrawer drawer_;
    WidgetDrawer widgets_;
    ShotWriter shots_;
};

}  // namespace sv
