#pragma once
// The small rules the rooms of the video back end share: the size steps a
// picture is rasterised at and the cache keys they are kept under, the pixel
// size a sprite is drawn at, and turning a made surface into a texture.
// Plain functions of their arguments, safe on any thread (but surfaceTexture,
// which is the renderer's).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/sdl/picture_jobs.h"
#include "platform/sdl/render_steps.h"

namespace sv {

inline constexpr double kStepLog = 0.09531017980432493;  // ln(1.1): one size step

// Particles change size all the time: one texture of a fixed size serves them all.
inline void particlePixels(const SpriteInfo& info, int& w, int& h) {
    float f = 128.0f / std::max(info.width, info.height);
    w = std::max(1, int(info.width * f));
    h = std::max(1, int(info.height * f));
}

// The key a particle picture's one texture is prepared under (apart from every cacheKey).
inline uint64_t particleKey(int id) { return ~uint64_t(uint32_t(id)); }
// Whether a made picture is large enough that its texture takes a millisecond or more to make
// (the memory of a new texture is cleared first): a load shows its loading screen before it.
inline bool largeJob(const PictureJob& j) {
    const int w = j.fitW > 0 ? j.fitW : j.w, h = j.fitW > 0 ? j.fitH : j.h;
    return w * h >= 512 * 512;
}
// The job of a picture composed off the frame at w x h: bit 61, apart from the size steps'
// keys (below bit 48), the whole-pixel ones (bit 62) and the particles' (bit 63).
inline uint64_t fitKey(int id, int w, int h) {
    return (uint64_t(1) << 61) | (uint64_t(uint32_t(id) & 0x3FFFF) << 26) | (uint64_t(w & 0x1FFF) << 13) |
           uint64_t(h & 0x1FFF);
}

// The size step a picture drawn at (pw, ph) is rasterised at.
inline int sizeStep(const SpriteInfo& info, float pw, float ph) {
    if (!info.svg) return 0;
    float fx = pw / std::max(1.0f, info.width), fy = ph / std::max(1.0f, info.height);
    float f = std::clamp(std::max(fx, fy), 0.01f, 8.0f);
    double steps = std::log(double(f)) / kStepLog;
    // A picture stretched far along one axis (a growing beam) changes size
    // all the time: it is rasterised again only at doublings, never smaller
    // than drawn.
    float lo = std::max(1e-4f, std::min(fx, fy));
    return std::max(fx, fy) > 4 * lo ? 7 * int(std::ceil(steps / 7 - 1e-6)) : int(std::lround(steps));
}

// A large upright sprite on the software renderer is made at exactly the whole
// pixels it covers instead of at a size step: it is then copied unscaled (a
// scaled, blended copy of a backdrop costs three times as much) and composed
// as it is. Such a "step" carries the size itself, above every size step.
inline constexpr int kExactStep = 1 << 24;
inline constexpr int kExactMax = 4095;  // each side
// The step of a picture made at exactly w x h pixels.
inline int exactStep(int w, int h) {
    return kExactStep + (std::clamp(w, 1, kExactMax) << 12) + std::clamp(h, 1, kExactMax);
}
// Whether a step carries a whole-pixel size.
inline bool isExact(int step) { return step >= kExactStep; }

// The key a picture's texture at a size step is cached under.
inline uint64_t cacheKey(int id, int step) {
    if (isExact(step)) return (uint64_t(1) << 62) | (uint64_t(uint32_t(id)) << 24) | uint32_t(step - kExactStep);
    return (uint64_t(uint32_t(id)) << 16) | uint16_t(step + 1000);
}

// The pixel size of a step's texture.
inline void stepPixels(const SpriteInfo& info, int step, int& w, int& h) {
    if (isExact(step)) {
        w = ((step - kExactStep) >> 12) & kExactMax;
        h = (step - kExactStep) & kExactMax;
        return;
    }
    double f = std::exp(step * kStepLog);
    w = std::clamp(int(std::ceil(info.width * f)), 1, 2048);
    h = std::clamp(int(std::ceil(info.height * f)), 1, 2048);
}

// The rotation a sprite is drawn at: its own and its parents'.
inline float drawnRotation(const GameObject& o) {
    float rot = 0;
    for (const GameObject* p = &o; p; p = p->parent()) rot += p->transform().rotation;
    return rot;
}

// Whether a sprite turned by `rot` at this scale is drawn as it is: not turned, not mirrored.
inline bool drawnUpright(float rot, const SpriteRenderer& sr, const Vec3& scale) {
    return rot == 0 && sr.flipX == (scale.x < 0) && !(scale.y < 0);
}

// The pixel size a sprite renderer's picture is drawn at, for an object of this world scale.
inline void drawnSize(const Camera& cam, const SpriteInfo& info, const SpriteRenderer& sr, const Vec3& scale, float& pw,
                      float& ph) {
    float uw = sr.size.x > 0 ? sr.size.x : info.width / 100.0f;
    float uh = sr.size.y > 0 ? sr.size.y : info.height / 100.0f;
    float ppu = cam.pixelsPerUnit();
    pw = uw * std::fabs(scale.x) * ppu;
    ph = uh * std::fabs(scale.y) * ppu;
}

// The texture of a made surface (which it frees), blended; nullptr for none.
inline SDL_Texture* surfaceTexture(SDL_Renderer* r, SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace sv
