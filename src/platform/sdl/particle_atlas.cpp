/*
 * Keeps a texture for each particle look, its life steps stacked as rows and its turns side by
 * side. strip() is asked every frame and counts how often a look is seen; once that is enough,
 * open() lays out the rows and makes an empty texture, which makeCells() fills as cells are
 * wanted. turn() and cell() pick the rectangle to copy. The strips share one byte budget, and the
 * caller's frame number decides which give way.
 */
#include "platform/sdl/particle_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/sdl/render_steps.h"

namespace sv {

namespace {

constexpr uint64_t kForgetFrames = 300;
constexpr int kRipeFrames = 3;                  // frames a look is drawn in before it gets a strip
constexpr size_t kMaxBytes = size_t(24) << 20;  // all the strips' textures together
constexpr int kMaxSide = 4096;

Color mix(const Color& a, const Color& b, float u) {
    return {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
}

}  // namespace

// Floats are compared exactly, so the slightest change in size or colour makes another look with
// its own strip and frame count.
bool ParticleAtlas::Look::operator==(const Look& o) const {
    return picture == o.picture && start == o.start && end == o.end && startSize == o.startSize &&
           endSize == o.endSize && additive == o.additive && period == o.period;
}

// The textures belong to the renderer, so the atlas has to go before it does.
ParticleAtlas::~ParticleAtlas() {
    for (auto& [k, s] : strips_)
        if (s.tex) SDL_DestroyTexture(s.tex);
}

// Hashes field by field, keeping padding between the look's fields out of the key. Equal keys
// don't prove equal looks, so strip() compares them too.
uint64_t ParticleAtlas::keyOf(const Look& look) {
    uint64_t h = 1469598103934665603ull;
    auto mixIn = [&](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mixIn(&look.picture, sizeof look.picture);
    mixIn(&look.start, sizeof look.start);
    mixIn(&look.end, sizeof look.end);
    mixIn(&look.startSize, sizeof look.startSize);
    mixIn(&look.endSize, sizeof look.endSize);
    const int flags = (look.additive ? 1 : 0) | (look.period << 1);
    mixIn(&flags, sizeof flags);
    return h;
}

int ParticleAtlas::turn(const Strip& s, double degrees) {
    if (s.turns <= 1) return 0;
    // With 6 turns, 100 degrees is 6.67 steps, wrapped to 0.67 and rounded to column 1. For -5
    // degrees, -0.33 becomes 5.67 and rounds to 6, which the last modulo brings back to column 0.
    double t = std::fmod(degrees / kTurnDegrees, double(s.turns));
    if (t < 0) t += s.turns;
    return int(std::lround(t)) % s.turns;
}

SDL_Rect ParticleAtlas::cell(const Strip& s, int step, int turn) {
    const int c = s.cellSize[step];
    return {c * (s.turns > 1 ? turn : 0), s.rowTop[step], c, c};
}

int ParticleAtlas::turnPeriod(int picture, SDL_Texture* tex) {
    if (picture < 0) return 0;  // the soft dot
    auto it = period_.find(picture);
    if (it != period_.end()) return it->second;
    // 360 assumes no symmetry and stands for pictures that are not square or could not be read
    // back. That answer is remembered too, so the costly reading is not repeated.
    int period = 360;
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    SDL_Texture* t = w == h && w > 0
                         ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                         : nullptr;
    if (t) {
        std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0);
        bool read = false;
        {
            TargetScope scope(renderer_);
            if (SDL_SetRenderTarget(renderer_, t) == 0) {
                clearTransparent(renderer_);
                copyAsIs(tex);
                read = SDL_RenderCopy(renderer_, tex, nullptr, nullptr) == 0 &&
                       SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
            }
        }
        SDL_DestroyTexture(t);
        // A quarter turn is tried first, then an eighth: matching both counts as round (0),
        // matching just the quarter gives 90.
        if (read && matchesTurned(pixels, w, 1.5707964f)) period = matchesTurned(pixels, w, 0.7853982f) ? 0 : 90;
    }
    period_[picture] = period;
    return period;
}

bool ParticleAtlas::matchesTurned(const std::vector<uint32_t>& px, int w, float radians) {
    // Every pixel must match the pixel at the same distance from the centre
    // this far round, compared as shown (colour times alpha); the rasteriser's
    // edges are not quite symmetric, so a few edge pixels may differ a little.
    const float c = float(w) * 0.5f, cs = std::cos(radians), sn = std::sin(radians);
    long off = 0;
    // One pixel in a hundred: 40 for a 64 x 64 picture.
    const long allowed = long(w) * long(w) / 100;
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            const uint32_t p = px[size_t(y) * size_t(w) + size_t(x)];
            const int rx = int(std::floor(c + dx * cs - dy * sn)), ry = int(std::floor(c + dx * sn + dy * cs));
            // A corner turned out of the square is compared with transparent, so a picture with
            // solid corners fails the eighth turn.
            const uint32_t q = rx < 0 || ry < 0 || rx >= w || ry >= w ? 0u : px[size_t(ry) * size_t(w) + size_t(rx)];
            const int pa = int(p >> 24), qa = int(q >> 24);
            int worst = std::abs(pa - qa);
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(int((p >> shift) & 0xFF) * pa - int((q >> shift) & 0xFF) * qa) / 255);
            // One difference above 96 rejects the picture at once; those from 25 to 96 are counted
            // against the allowance.
            if (worst > 96) return false;
            if (worst > 24 && ++off > allowed) return false;
        }
    return true;
}

ParticleAtlas::Strip* ParticleAtlas::strip(const Look& look, uint64_t frame) {
    const uint64_t key = keyOf(look);
    auto it = strips_.find(key);
    if (it != strips_.end() && !(it->second.look == look)) return nullptr;  // a rare clash: as before
    Strip& s = it != strips_.end() ? it->second : strips_[key];
    if (it == strips_.end()) s.look = look;
    // A look asked for several times in a frame counts once. The zero test lets a new strip count
    // in frame 0, which equals its initial lastUsed.
    if (s.lastUsed != frame || s.framesSeen == 0) ++s.framesSeen;
    s.lastUsed = frame;
    if (s.failed) return nullptr;
    if (!s.tex && (s.framesSeen < kRipeFrames || !open(s, frame))) return nullptr;
    return &s;
}

bool ParticleAtlas::open(Strip& s, uint64_t frame) {
    const Look& L = s.look;
    // A period of 90 gives 6 columns, 360 gives 24, and a round picture 1.
    s.turns = L.period > 0 ? L.period / kTurnDegrees : 1;
    int width = 1, height = 0;
    for (int k = 0; k < kSteps; ++k) {
        // Each step is drawn as at its middle: growing from 10 to 42 pixels, step 0 has u =
        // 0.015625 and size 10.5, rounded to 11. makeCells() must use the same formula, or
        // pictures no longer fit their cells.
        const float u = (float(k) + 0.5f) / float(kSteps);
        const int side = int(std::lround(L.startSize + (L.endSize - L.startSize) * u));
        const bool shown = side >= 1 && mix(L.start, L.end, u).a > 0.002f;
        // A turned square needs room for its diagonal, plus a small margin: side 20 gives 29 + 2 =
        // 31. Unseen steps get 0 and take no height.
        s.cellSize[k] = !shown ? 0 : L.period > 0 ? int(std::ceil(float(side) * 1.4143f)) + 2 : side;
        s.rowTop[k] = height;
        height += s.cellSize[k];
        width = std::max(width, s.cellSize[k] * s.turns);
    }
    const size_t bytes = size_t(width) * size_t(height) * 4;
    // The byte limit is needed beside the side limit, as 4096 x 4096 pixels would take 64 MiB. A
    // failed look stays failed until its strip is forgotten.
    if (height == 0 || width > kMaxSide || height > kMaxSide || bytes > kMaxBytes) {
        s.failed = true;
        return false;
    }
    // Room first: the looks drawn longest ago give theirs up.
    while (bytes_ + bytes > kMaxBytes) {
        Strip* oldest = nullptr;
        // Strips used this frame are passed over, since the caller may still be drawing from them.
        for (auto& [k, o] : strips_)
            if (o.tex && o.lastUsed != frame && (!oldest || o.lastUsed < oldest->lastUsed)) oldest = &o;
        if (!oldest) return false;  // everything held is drawn this frame: as before, for now
        SDL_DestroyTexture(oldest->tex);
        bytes_ -= oldest->bytes;
        oldest->tex = nullptr;
        oldest->made.reset();
        // The look must be seen in several frames again before it gets a new texture, so strips
        // short of room don't evict each other every frame.
        oldest->framesSeen = 0;
    }
    s.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!s.tex) {
        s.failed = true;
        return false;
    }
    {
        TargetScope scope(renderer_);
        if (SDL_SetRenderTarget(renderer_, s.tex) != 0) {
            SDL_DestroyTexture(s.tex);
            s.tex = nullptr;
            s.failed = true;
            return false;
        }
        // A new target's contents are undefined, and cells are copied with transparent space
        // around them.
        clearTransparent(renderer_);
    }
    SDL_SetTextureBlendMode(s.tex, L.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    s.bytes = bytes;
    s.made.reset();
    // Counted only once nothing can fail any more, so the early returns leave the total right.
    bytes_ += bytes;
    return true;
}

// Leaves its blend mode, tint and alpha set on `tex`; whoever draws `tex` next must set their own.
void ParticleAtlas::makeCells(Strip& s, SDL_Texture* tex, const Cells& wanted) {
    const Cells todo = wanted & ~s.made;
    if (!s.tex || todo.none()) return;
    TargetScope scope(renderer_);
    if (SDL_SetRenderTarget(renderer_, s.tex) != 0) return;
    // Each cell holds the picture tinted as the particle is at that step, copied
    // as it is (no blending), so drawing the cell blended is drawing the particle.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    const Look& L = s.look;
    for (int k = 0; k < kSteps; ++k) {
        if (s.cellSize[k] == 0) continue;
        const float u = (float(k) + 0.5f) / float(kSteps);
        const Color c = mix(L.start, L.end, u);
        const float side = float(std::lround(L.startSize + (L.endSize - L.startSize) * u));
        bool tinted = false;
        for (int t = 0; t < s.turns; ++t) {
            // Rows are kMaxTurns bits apart even in strips with fewer columns: step 2, turn 3 is
            // bit 2 * 24 + 3 = 51.
            if (!todo.test(size_t(k * kMaxTurns + t))) continue;
            if (!tinted) {
                SDL_SetTextureColorMod(tex, to8(c.r), to8(c.g), to8(c.b));
                SDL_SetTextureAlphaMod(tex, to8(c.a));
                tinted = true;
            }
            const SDL_Rect box = cell(s, k, t);
            // Centred in the cell, as the copy turns about its middle: side 20 in a cell of 31
            // starts 5.5 pixels in.
            const SDL_FRect at{float(box.x) + (float(box.w) - side) * 0.5f, float(box.y) + (float(box.h) - side) * 0.5f,
                               side, side};
            if (s.turns > 1)
                SDL_RenderCopyExF(renderer_, tex, nullptr, &at, double(t * kTurnDegrees), nullptr, SDL_FLIP_NONE);
            else
                SDL_RenderCopyF(renderer_, tex, nullptr, &at);
            s.made.set(size_t(k * kMaxTurns + t));
        }
    }
}

void ParticleAtlas::forgetUnused(uint64_t frame) {
    for (auto it = strips_.begin(); it != strips_.end();) {
        // Unsigned, so `frame` must not run backwards. Erasing ends the life of pointers strip()
        // gave out for this look.
        if (frame - it->second.lastUsed > kForgetFrames) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            // A strip that lost its texture in open() was already taken off the total there.
            if (it->second.tex) bytes_ -= it->second.bytes;
            it = strips_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sv
