// The built-in player joins a run when the game plays itself (the attract
// demo, `--autoplay`, the balance tool); otherwise the run has no trace of it.
#include "core/config.h"
#include "core/scenes.h"
#include "match/auto_player.h"
#include "platform/engine.h"

namespace {
void buildAutoPlayer(sv::Engine& e) {
    if (!Config::autoPlay) return;
    e.create("AutoPlayer").add<AutoPlayer>();
}
}  // namespace

SV_SCENE_PART(Main, 70, buildAutoPlayer)
