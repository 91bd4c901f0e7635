#include "platform/sdl/layer_composer.h"

namespace sv {

namespace {
constexpr uint64_t kForgetFrames = 300;
}

LayerComposer::~LayerComposer() {
    for (auto& [key, c] : composed_)
        if (c.tex) SDL_DestroyTexture(c.tex);
}

const LayerComposer::Composed* LayerComposer::compose(int picture, SDL_Texture* source, int w, int h,
                                                      uint64_t frame) {
    if (!source || !wanted(w, h)) return nullptr;
    const uint64_t k = (uint64_t(uint32_t(picture)) << 32) | (uint64_t(uint32_t(w)) << 16) | uint64_t(uint32_t(h));
    Composed& c = composed_[k];
    c.lastUsed = frame;
    // A picture that could not be composed is drawn the plain way until its source changes.
    if (c.source == source && c.w == w && c.h == h) return c.tex ? &c : nullptr;
    if (c.tex) SDL_DestroyTexture(c.tex);
    c = {};
    c.lastUsed = frame;
    c.source = source;
    c.w = w;
    c.h = h;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    // Draw the picture into it as the frame would have, then read its rows back once.
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &drawBlend);
    bool ok = SDL_SetRenderTarget(renderer_, t) == 0;
    if (ok) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_FRect all{0, 0, float(w), float(h)};
        ok = SDL_RenderCopyF(renderer_, source, nullptr, &all) == 0;
        pixels_.resize(size_t(w) * size_t(h));
        ok = ok && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), w * 4) == 0;
    }
    SDL_SetRenderTarget(renderer_, before);
    SDL_SetRenderDrawBlendMode(renderer_, drawBlend);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    if (!ok) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    c.tex = t;
    c.bands = rowBandsOf(pixels_.data(), w, h, w);
    return &c;
}

void LayerComposer::forgetUnused(uint64_t frame) {
    for (auto it = composed_.begin(); it != composed_.end();) {
        if (frame - it->second.lastUsed > kForgetFrames) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = composed_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sv
