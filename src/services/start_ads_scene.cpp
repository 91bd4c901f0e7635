// The first scene's advertising part: the persistent AdRequestTimer, which
// initialises the SDK and keeps an interstitial loaded for the whole session.
#include "core/scenes.h"
#include "services/ad_request_timer.h"

namespace {
void buildAdRequestTimer(sv::Engine& e) {
    sv::GameObject& o = e.create("AdRequestTimer");
    o.setTag(AdRequestTimer::kTag);
    o.add<AdRequestTimer>();
}
}  // namespace

SV_SCENE_PART(Start, 50, buildAdRequestTimer)
