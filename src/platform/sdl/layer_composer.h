#pragma once
// Large pictures (backdrop tiles, menu backdrops) on the software renderer.
// Drawing one scaled and blended costs far more than copying it: the
// composer draws each at its exact drawn size once into a texture of its
// own, finds its row bands there, and from then on the frame copies it
// unscaled, the see-through rows left out, the solid rows without blending.
// A composed picture is made again only when its size changes; pictures not
// drawn for a while are forgotten.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/media/row_bands.h"

namespace sv {

class LayerComposer {
public:
    // A picture composed at its drawn size.
    struct Composed {
        SDL_Texture* tex = nullptr;
        const SDL_Texture* source = nullptr;
        int w = 0, h = 0;
        RowBands bands;
        uint64_t lastUsed = 0;
        int framesSeen = 0;                               // frames it was drawn in before it was composed
        SDL_Texture* tinted = nullptr;                    // the picture with one tint and fade taken in (see tinted())
        Uint32 tint = 0xFFFFFFFF, lastTint = 0xFFFFFFFF;  // its tint, and the one it was last asked with (RGBA)
        uint64_t lastTintFrame = 0;
    };

    explicit LayerComposer(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~LayerComposer();
    LayerComposer(const LayerComposer&) = delete;
    LayerComposer& operator=(const LayerComposer&) = delete;

    // Whether a picture drawn at this size is worth composing.
    static bool wanted(int w, int h) { return w >= 256 && h >= 128 && w <= 4096 && h <= 4096; }
    // Whether a picture has been drawn at w x h in enough frames to be worth
    // composing (a picture shown for a moment, or only the first frame of a
    // start, is drawn as it is and costs no second copy).
    bool ripe(int picture, int w, int h, uint64_t frame);
    // The picture composed at w x h when it is held; nullptr otherwise.
    const Composed* find(int picture, int w, int h, uint64_t frame);
    // The picture `source` (sprite `picture`) composed at w x h; nullptr when it cannot be, or
    // when another picture was composed this frame (one a frame, so no frame makes several),
    // unless `ahead` (composed while a scene is prepared, where no drawn frame waits for it;
    // `between` is then called between its steps, to keep a loading screen moving).
    const Composed* compose(int picture, SDL_Texture* source, int w, int h, uint64_t frame, bool ahead = false,
                            const std::function<void()>& between = {});
    // Takes `tex`, the picture composed at w x h off the frame (its row bands found
    // there), in place of composing it here; `source` is the texture it was made from.
    const Composed* adopt(int picture, SDL_Texture* tex, const SDL_Texture* source, int w, int h, const RowBands& bands,
                          uint64_t frame);
    // The picture composed at w x h with a tint and fade taken into its pixels, so a panel
    // drawn in one colour is copied without the software renderer's per-pixel tinting;
    // made once the same tint was asked for in two frames running (a tint that changes
    // every frame is left to the copy), nullptr until then or when it cannot be made.
    SDL_Texture* tinted(int picture, int w, int h, Uint8 r, Uint8 g, Uint8 b, Uint8 a, uint64_t frame);
    // Forgets the pictures not drawn in the last few seconds.
    void forgetUnused(uint64_t frame);
    // Pictures held composed.
    size_t size() const { return composed_.size(); }

private:
    static uint64_t keyOf(int picture, int w, int h) {
        return (uint64_t(uint32_t(picture)) << 32) | (uint64_t(uint32_t(w) & 0xFFFF) << 16) | (uint32_t(h) & 0xFFFF);
    }
    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Composed> composed_;
    uint64_t composedFrame_ = ~uint64_t(0);  // the frame that last composed a picture
};

}  // namespace sv
