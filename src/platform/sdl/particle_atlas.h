#pragma once
// Particles on the software renderer. Each particle used to be its own
// scaled, tinted (and often turned) copy of the effect's picture, the
// slowest kind of copy there is. But every particle of an effect follows the
// same course over its life (size and colour from start to end), so the
// atlas draws that course once, in 32 steps of life, each cell at its exact
// pixel size and tint (and, for pictures that are not round, in turns),
// into one texture per look (turns of 15 degrees, over a quarter turn for
// pictures that repeat every quarter turn); a frame then copies cells unscaled and untinted,
// the fastest copy there is. A look gets its texture once it has been drawn
// in a few frames (until then, and for looks that change every frame, an
// effect is drawn as before); each cell is drawn the first time a particle
// needs it, so no frame pays more than drawing its particles the old way.
// The strips together are bounded; unused ones are forgotten.
#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace sv {

class ParticleAtlas {
public:
    static constexpr int kSteps = 32;        // steps of a particle's life
    static constexpr int kTurnDegrees = 15;  // a turning picture is drawn in steps of this many degrees
    static constexpr int kMaxTurns = 360 / kTurnDegrees;
    static constexpr float kMaxTurningSize = 48;  // larger turning particles are drawn as before
    using Cells = std::bitset<kSteps * kMaxTurns>;

    // What every particle of an effect looks like over its life, in pixels.
    struct Look {
        int picture = -1;  // sprite id (-1: the soft dot)
        Color start, end;
        float startSize = 0, endSize = 0;  // pixels
        bool additive = false;
        int period = 0;  // degrees after which the turning picture looks the same again (0: round, never turns)
        bool operator==(const Look& o) const;
    };
    // One look's cells: row k holds life step k, one cell per turn; cells are
    // drawn the first time a particle needs them.
    struct Strip {
        Look look;
        SDL_Texture* tex = nullptr;
        int turns = 1;
        int rowTop[kSteps] = {};
        int cellSize[kSteps] = {};  // square cells; 0: nothing to draw at that step
        Cells made;                 // cells drawn so far (step * kMaxTurns + turn)
        size_t bytes = 0;
        uint64_t lastUsed = 0;
        int framesSeen = 0;   // frames the look was drawn in
        bool failed = false;  // cannot be held: drawn as before
    };

    explicit ParticleAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ParticleAtlas();
    ParticleAtlas(const ParticleAtlas&) = delete;
    ParticleAtlas& operator=(const ParticleAtlas&) = delete;

    // After how many degrees the picture (already drawn as `tex`) looks the same: 0 (round, at any
    // turn), 90 or 360; judged once per picture.
    int turnPeriod(int picture, SDL_Texture* tex);
    // The strip of a look once it has been drawn in a few frames (a look that
    // changes every frame, a growing effect, never gets one); nullptr otherwise.
    Strip* strip(const Look& look, uint64_t frame);
    // Draws the cells of `wanted` that are not drawn yet, from the effect's picture `tex`.
    void makeCells(Strip& s, SDL_Texture* tex, const Cells& wanted);
    // The life step of a particle at this share of its life.
    static int step(float u) { return u >= 1 ? kSteps - 1 : u <= 0 ? 0 : int(u * kSteps); }
    // The cell column of a particle turned by this many degrees.
    static int turn(const Strip& s, double degrees);
    // The source rectangle of a cell.
    static SDL_Rect cell(const Strip& s, int step, int turn);
    // Forgets looks not drawn in the last few seconds.
    void forgetUnused(uint64_t frame);
    size_t size() const { return strips_.size(); }

private:
    static uint64_t keyOf(const Look& look);
    // Whether a square picture's pixels look the same turned by this angle.
    static bool matchesTurned(const std::vector<uint32_t>& px, int w, float radians);
    // Lays out the strip's cells and makes its (empty) texture; false when it cannot be held.
    bool open(Strip& s, uint64_t frame);

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Strip> strips_;
    std::unordered_map<int, int> period_;  // per picture
    size_t bytes_ = 0;                     // held by the strips' textures
};

}  // namespace sv
