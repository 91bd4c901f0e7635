#pragma once
// The frame drawer of the video back end: the scene's sprites and particles
// sorted into layers, placed where the camera puts them and drawn through the
// canvas. On the software renderer large upright pictures are drawn from their
// composed copies (see ScenePreparer), whose solid row bands hide what lies
// under them (occluders), and particles from cells of the particle atlas drawn
// once per step of their life. The frame's thread only.
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/row_bands.h"
#include "platform/sdl/layer_composer.h"
#include "platform/sdl/particle_atlas.h"

namespace sv {

class Canvas;
class ScenePreparer;
class SdlWindow;
class TextureStore;

class FrameDrawer {
public:
    // The sky behind everything.
    static constexpr Uint8 kSky[3] = {0x7e, 0xc8, 0xf0};

    FrameDrawer(SdlWindow& window, TextureStore& store, ScenePreparer& preparer, Canvas& canvas);
    ~FrameDrawer();
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    // Draws the scene's sprites and particles over the sky (the widgets come after).
    void drawScene(Engine& engine);
    // Places every sprite as the scene's first frame will, drawing nothing (composing ahead).
    void placeAll(Engine& engine);
    // Whether a sprite of the last frame (or placing) drew this texture as it is, uncomposed.
    bool drawsAsIs(SDL_Texture* tex) const;
    // Forgets the placed sprites.
    void clearItems() { items_.clear(); }
    // Whether particles are drawn each on its own, tinted, sized and turned as they are (the reference).
    void setPlainParticles(bool on) { plainParticles_ = on; }

private:
    // Where a sprite is drawn this frame.
    struct SpritePlace {
        SDL_Texture* tex = nullptr;
        SDL_FRect dst{};
        double angle = 0;
        int flags = 0;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        Color color;
        float flash = 0;
        const LayerComposer::Composed* composed = nullptr;  // drawn from its composed picture at (x, y)
        int x = 0, y = 0;
    };
    struct DrawItem {
        int layer;
        float z;
        int order;
        int scene;
        GameObject* obj;
        bool particles;
        bool placed = false;
        SpritePlace at;
    };
    // Where a sprite is drawn this frame; false when it is not (off the screen, no picture).
    bool placeSprite(Engine& engine, GameObject& o, SpritePlace& at);
    // Draws a placed sprite, the `order`-th of the frame (later solid bands may hide rows of it).
    void drawPlaced(const SpritePlace& at, int order);
    // Fills the sky behind everything, leaving out the rows the backdrop covers.
    void clearSky();
    void drawParticles(Engine& engine, GameObject& o);

    SdlWindow& window_;
    TextureStore& store_;
    ScenePreparer& preparer_;
    Canvas& canvas_;
    std::vector<DrawItem> items_;
    std::vector<Occluder> occluders_;       // this frame's solid bands
    std::unique_ptr<ParticleAtlas> atlas_;  // particles' looks drawn once per step of life (software)
    ParticleAtlas::Cells cellsWanted_;      // the cells one effect needs this frame
    bool plainParticles_ = false;
};

}  // namespace sv
