#pragma once
// The bare SDL reference for drawing a frame: its own software renderer on
// an offscreen surface and its own textures (one per picture size, opaque or
// with soft see-through edges like our pictures), drawing a given list of
// textured quads with plain SDL calls and nothing else: no sorting, no
// caches, no layout. The render benchmark hands it the quads of a frame drawn
// the plain way, so it costs what a straightforward SDL game pays for the
// same frame. No SDL types leak from here.
#include <map>
#include <tuple>
#include <vector>

#include "platform/sdl/render_probe.h"

namespace bench {

// A bare picture of this size for the renderer (an SDL_Renderer): opaque with a gradient,
// or a soft disc fading out to its edges; an SDL_Texture, or nullptr.
void* makeBareTexture(void* renderer, int w, int h, bool opaque);

class BareQuads {
public:
    BareQuads(int width, int height);
    ~BareQuads();
    BareQuads(const BareQuads&) = delete;
    BareQuads& operator=(const BareQuads&) = delete;

    // Takes the quads of the next frame, making the textures it has not made yet.
    void load(const std::vector<sv::sdlprobe::Quad>& quads);
    // Clears, draws the quads and presents.
    void draw();

private:
    void* surface_ = nullptr;                               // SDL_Surface
    void* renderer_ = nullptr;                              // SDL_Renderer
    std::map<std::tuple<int, int, bool>, void*> textures_;  // SDL_Texture by size and opacity
    std::vector<sv::sdlprobe::Quad> quads_;
    std::vector<void*> quadTextures_;  // the texture of each quad
};

}  // namespace bench
