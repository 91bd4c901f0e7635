#pragma once
// What a scene is about to show: the objects' own sprites, every look their
// animators can switch to, the templates that are cloned later (bosses, shots,
// coins) with their children, the rest of a sheet a picture belongs to and
// the sizes a scaling clip passes through, each at the pixel size it will be
// drawn at. Without them the first level-up, boss or explosion stalls its
// frame while the picture is drawn. Read on the frame's thread.
#include <functional>
#include <vector>

#include "platform/core/engine.h"

namespace sv {

// A picture a scene is about to show, at its drawn pixel size.
struct Wanted {
    int id;
    float pw, ph;
    bool particle;       // particles share one texture per picture
    bool now;            // shown by the scene's first frame
    bool exact = false;  // a large upright sprite: made at the whole pixels it covers
};

// Whether a sprite drawn at (pw, ph), upright or not, is made at the whole pixels it covers.
using MadeAtItsPixels = std::function<bool(const SpriteInfo& info, float pw, float ph, bool upright)>;

// The pictures the current scene is about to show on a canvas of width x height pixels, into `out`.
void collectWanted(Engine& engine, int width, int height, const MadeAtItsPixels& exact, std::vector<Wanted>& out);

}  // namespace sv
