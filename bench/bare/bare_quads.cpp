/*
 * Draws a list of quads, in list order, through a software renderer into a surface in memory.
 * load() copies the list and finds each quad's generated texture in a cache that lives as long as
 * the object; draw() then walks quads and textures by one shared index. Without a surface or
 * renderer, both return at once.
 */
#include "bare_quads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace bench {

namespace {

// A picture of this size: opaque with a gradient, or a soft disc fading out to its edges.
SDL_Texture* makeTexture(SDL_Renderer* r, int w, int h, bool opaque) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y) {
        // The pitch counts bytes and may exceed w * 4, so the row is found on a byte pointer
        // before the cast.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            float dx = (float(x) + 0.5f) / float(w) * 2 - 1, dy = (float(y) + 0.5f) / float(h) * 2 - 1;
            // Full alpha up to a third of the radius, then a linear fall to 0 at distance 1: a
            // distance of 0.5 gives 0.75, stored as 191.
            float a = opaque ? 1.0f : std::clamp(1.5f - 1.5f * std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            Uint32 alpha = Uint32(a * 255.0f + 0.5f);
            row[x] = (alpha << 24) | (Uint32(x * 255 / std::max(1, w)) << 16) |
                     (Uint32(y * 255 / std::max(1, h)) << 8) | 0x80u;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    return t;
}

}  // namespace

void* makeBareTexture(void* renderer, int w, int h, bool opaque) {
    return makeTexture(static_cast<SDL_Renderer*>(renderer), w, h, opaque);
}

namespace {

SDL_BlendMode blendOf(int b) { return b == 0 ? SDL_BLENDMODE_NONE : b == 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

}  // namespace

BareQuads::BareQuads(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    surface_ = s;
    if (s) renderer_ = SDL_CreateSoftwareRenderer(s);
}

BareQuads::~BareQuads() {
    // Textures go first because destroying the renderer frees its textures too; the surface goes
    // last because the renderer draws into it.
    for (auto& [key, t] : textures_)
        if (t) SDL_DestroyTexture(static_cast<SDL_Texture*>(t));
    if (renderer_) SDL_DestroyRenderer(static_cast<SDL_Renderer*>(renderer_));
    if (surface_) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
}

void BareQuads::load(const std::vector<sv::sdlprobe::Quad>& quads) {
    auto* r = static_cast<SDL_Renderer*>(renderer_);
    if (!r) return;
    quads_ = quads;
    quadTextures_.clear();
    for (const auto& q : quads_) {
        // A reference into the map, so a new texture is cached by the assignment; a failed one
        // stays null and is tried again at the next lookup.
        void*& t = textures_[{q.texW, q.texH, q.opaque}];
        if (!t) t = makeTexture(r, std::max(1, q.texW), std::max(1, q.texH), q.opaque);
        // Null is pushed too, keeping the indices in step with quads_.
        quadTextures_.push_back(t);
    }
}

void BareQuads::draw() {
    auto* r = static_cast<SDL_Renderer*>(renderer_);
    if (!r) return;
    SDL_SetRenderDrawColor(r, 0x7e, 0xc8, 0xf0, 255);
    SDL_RenderClear(r);
    for (size_t i = 0; i < quads_.size(); ++i) {
        const auto& q = quads_[i];
        auto* t = static_cast<SDL_Texture*>(quadTextures_[i]);
        if (!t) continue;
        // Tint, alpha and blend belong to the texture, which several quads may share, so they are
        // set before each copy.
        SDL_SetTextureColorMod(t, q.r, q.g, q.b);
        SDL_SetTextureAlphaMod(t, q.a);
        SDL_SetTextureBlendMode(t, blendOf(q.blend));
        SDL_Rect src{q.sx, q.sy, q.sw, q.sh};
        SDL_FRect dst{q.x, q.y, q.w, q.h};
        int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
        if (q.angle == 0 && flip == 0)
            SDL_RenderCopyF(r, t, q.hasSrc ? &src : nullptr, &dst);
        else
            SDL_RenderCopyExF(r, t, q.hasSrc ? &src : nullptr, &dst, q.angle, nullptr, SDL_RendererFlip(flip));
    }
    SDL_RenderPresent(r);
}

}  // namespace bench
