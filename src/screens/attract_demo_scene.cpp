// The attract demo's watcher on the title: left alone long enough, the title
// plays a run by itself.
#include "core/scenes.h"
#include "platform/core/engine.h"
#include "screens/attract_demo.h"

namespace {
void buildTitleAttract(sv::Engine& e) { e.create("AttractDemo").add<AttractDemo>(); }
}  // namespace

SV_SCENE_PART(Title, 90, buildTitleAttract)
