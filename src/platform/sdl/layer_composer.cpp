#include "platform/sdl/layer_composer.h"

#include <algorithm>
#include <vector>

#include "platform/sdl/render_steps.h"

namespace sv {

namespace {
constexpr uint64_t kForgetFrames = 300;
constexpr int kReadRows = 32;
constexpr int kRipeFrames = 2;
}  // namespace

// Frees a composed picture's textures.
static void release(LayerComposer::Composed& c) {
    if (c.tex) SDL_DestroyTexture(c.tex);
    if (c.tinted) SDL_DestroyTexture(c.tinted);
    c.tex = c.tinted = nullptr;
}

LayerComposer::~LayerComposer() {
    for (auto& [key, c] : composed_) release(c);
}

const LayerComposer::Composed* LayerComposer::compose(int picture, SDL_Texture* source, int w, int h, uint64_t frame,
                                                      bool ahead, const std::function<void()>& between) {
    if (!source || !wanted(w, h)) return nullptr;
    const uint64_t k = keyOf(picture, w, h);
    Composed& c = composed_[k];
    c.lastUsed = frame;
    // A picture that could not be composed is drawn the plain way until its source changes.
    if (c.source == source && c.w == w && c.h == h) return c.tex ? &c : nullptr;
    if (composedFrame_ == frame && !ahead) return nullptr;
    if (!ahead) composedFrame_ = frame;
    release(c);
    c = Composed{nullptr, source, w, h, {}, frame, kRipeFrames};
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    // Draw the picture into it as the frame would have, then read its rows back once.
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &drawBlend);
    RowBandScanner scan;
    // The renderer draws into `t` again after `between` drew elsewhere (drawing into a target is kept).
    auto pause = [&] {
        if (!between) return true;
        SDL_SetRenderTarget(renderer_, before);
        between();
        return SDL_SetRenderTarget(renderer_, t) == 0;
    };
    bool ok = SDL_SetRenderTarget(renderer_, t) == 0;
    if (ok) {
        clearTransparent(renderer_);
        copyAsIs(source);
        SDL_FRect all{0, 0, float(w), float(h)};
        ok = SDL_RenderCopyF(renderer_, source, nullptr, &all) == 0 && pause();
        // Read back a few rows at a time, so composing never holds a third copy of the picture.
        std::vector<uint32_t> rows(size_t(w) * kReadRows);
        for (int y = 0; ok && y < h; y += kReadRows) {
            if (y > 0 && y % (kReadRows * 8) == 0) ok = pause();
            if (!ok) break;
            const SDL_Rect part{0, y, w, std::min(kReadRows, h - y)};
            ok = SDL_RenderReadPixels(renderer_, &part, SDL_PIXELFORMAT_ARGB8888, rows.data(), w * 4) == 0;
            if (ok) scan.addRows(rows.data(), w, part.h, w);
        }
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
    c.bands = scan.bands();
    return &c;
}

const LayerComposer::Composed* LayerComposer::adopt(int picture, SDL_Texture* tex, const SDL_Texture* source, int w,
                                                    int h, const RowBands& bands, uint64_t frame) {
    Composed& c = composed_[keyOf(picture, w, h)];
    if (c.tex == tex) c.tex = nullptr;
    release(c);
    c = Composed{tex, source, w, h, bands, frame, kRipeFrames};
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return &c;
}

bool LayerComposer::ripe(int picture, int w, int h, uint64_t frame) {
    Composed& c = composed_[keyOf(picture, w, h)];
    // Counts a frame once however often the picture is drawn in it; the zero test lets a new entry
    // count in frame 0, which equals its default `lastUsed`.
    if (c.lastUsed != frame || c.framesSeen == 0) ++c.framesSeen;
    c.lastUsed = frame;
    return c.framesSeen >= kRipeFrames;
}

const LayerComposer::Composed* LayerComposer::find(int picture, int w, int h, uint64_t frame) {
    auto it = composed_.find(keyOf(picture, w, h));
    if (it == composed_.end() || !it->second.tex) return nullptr;
    it->second.lastUsed = frame;
    return &it->second;
}

SDL_Texture* LayerComposer::tinted(int picture, int w, int h, Uint8 r, Uint8 g, Uint8 b, Uint8 a, uint64_t frame) {
    auto it = composed_.find(keyOf(picture, w, h));
    if (it == composed_.end() || !it->second.tex) return nullptr;
    Composed& c = it->second;
    const Uint32 tint = (Uint32(r) << 24) | (Uint32(g) << 16) | (Uint32(b) << 8) | a;
    if (c.tinted && c.tint == tint) return c.tinted;
    // Only a tint kept from one frame to the next is worth a copy of the picture.
    const bool kept = c.lastTint == tint && c.lastTintFrame + 1 == frame;
    if (c.lastTintFrame != frame) {
        c.lastTint = tint;
        c.lastTintFrame = frame;
    }
    if (!kept) return nullptr;
    if (!c.tinted) c.tinted = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!c.tinted) return nullptr;
    bool ok = false;
    {
        TargetScope scope(renderer_);
        ok = SDL_SetRenderTarget(renderer_, c.tinted) == 0;
        if (ok) {
            clearTransparent(renderer_);
            // The tint and fade as the copy would apply them (colour and alpha each times the
            // tint over 255), with nothing blended: the blend is left to the frame's copy.
            SDL_SetTextureColorMod(c.tex, r, g, b);
            SDL_SetTextureAlphaMod(c.tex, a);
            SDL_SetTextureBlendMode(c.tex, SDL_BLENDMODE_NONE);
            ok = SDL_RenderCopy(renderer_, c.tex, nullptr, nullptr) == 0;
            SDL_SetTextureBlendMode(c.tex, SDL_BLENDMODE_BLEND);
        }
    }
    if (!ok) {
        SDL_DestroyTexture(c.tinted);
        c.tinted = nullptr;
        return nullptr;
    }
    SDL_SetTextureBlendMode(c.tinted, SDL_BLENDMODE_BLEND);
    c.tint = tint;
    return c.tinted;
}

void LayerComposer::forgetUnused(uint64_t frame) {
    for (auto it = composed_.begin(); it != composed_.end();) {
        if (frame - it->second.lastUsed > kForgetFrames) {
            release(it->second);
            it = composed_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sv
