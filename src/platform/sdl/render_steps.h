#pragma once
// The renderer steps the composer and the particle atlas share when they draw
// into a texture of their own: a clean transparent start, and pictures copied
// exactly as they are, so what lands in the texture is the picture's own pixels.
#include <SDL.h>

namespace sv {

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

}  // namespace sv
