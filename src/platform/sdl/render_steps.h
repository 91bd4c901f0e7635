#pragma once
// The renderer steps the composer and the particle atlas share when they draw
// into a texture of their own: a clean transparent start, pictures copied
// exactly as they are, so what lands in the texture is the picture's own pixels,
// and the renderer left as the frame had it.
#include <SDL.h>

#include <algorithm>

namespace sv {

// A colour channel 0..1 as a byte.
inline Uint8 to8(float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Clears the current render target to transparent black (nothing blended).
inline void clearTransparent(SDL_Renderer* renderer) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
}

// Makes a texture copy as it is: no tint, no fade, no blending.
inline void copyAsIs(SDL_Texture* texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
}

// Restores, when it ends, what drawing into a texture changes on the renderer:
// the target, the draw blend mode and the draw colour.
struct TargetScope {
    SDL_Renderer* r;
    SDL_Texture* before;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 c[4] = {};
    explicit TargetScope(SDL_Renderer* renderer) : r(renderer), before(SDL_GetRenderTarget(renderer)) {
        SDL_GetRenderDrawBlendMode(r, &blend);
        SDL_GetRenderDrawColor(r, &c[0], &c[1], &c[2], &c[3]);
    }
    ~TargetScope() {
        SDL_SetRenderTarget(r, before);
        SDL_SetRenderDrawBlendMode(r, blend);
        SDL_SetRenderDrawColor(r, c[0], c[1], c[2], c[3]);
    }
    TargetScope(const TargetScope&) = delete;
    TargetScope& operator=(const TargetScope&) = delete;
};

}  // namespace sv
