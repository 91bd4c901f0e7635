#pragma once
// Large pictures (backdrop tiles, menu backdrops) on the software renderer.
// Drawing one scaled and blended costs far more than copying it: the
// composer draws each at its exact drawn size once into a texture of its
// own, finds its row bands there, and from then on the frame copies it
// unscaled, the see-through rows left out, the solid rows without blending.
// A composed picture is made again only when its size or its source changes;
// pictures not drawn for a while are forgotten.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/row_bands.h"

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
    };

    explicit LayerComposer(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~LayerComposer();
    LayerComposer(const LayerComposer&) = delete;
    LayerComposer& operator=(const LayerComposer&) = delete;

    // Whether a picture drawn at this size is worth composing.
    static bool wanted(int w, int h) { return w >= 256 && h >= 128 && w <= 4096 && h <= 4096; }
    // The picture `source` (sprite `picture`) composed at w x h; nullptr when it cannot be.
    const Composed* compose(int picture, SDL_Texture* source, int w, int h, uint64_t frame);
    // Forgets the pictures not drawn in the last few seconds.
    void forgetUnused(uint64_t frame);
    // Pictures held composed.
    size_t size() const { return composed_.size(); }

private:
    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Composed> composed_;
    std::vector<uint32_t> pixels_;  // read back once per composition
};

}  // namespace sv
