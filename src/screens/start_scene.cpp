// "Start", build index 0: the scene the game opens on. Its own part only hands
// over to the title; start-up services add their objects as parts of their own.
#include "core/config.h"
#include "core/scenes.h"
#include "screens/start_hand_over.h"

namespace {

void buildStartHandOver(sv::Engine& e) {
    Config::bind(e);
    e.create("StartHandOver").add<StartHandOver>();
}

}  // namespace

SV_SCENE_PART(Start, 90, buildStartHandOver)
