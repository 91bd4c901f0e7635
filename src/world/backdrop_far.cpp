/*
 * Keeps a pair of far tiles matched to one near tile's picture and to the window, then slides
 * them. Each update settles the picture and the fit before asking whether a run is playing, so
 * both stay right while nothing moves. Fitting and sliding are BackGround's static helpers, and
 * distanceX carries the tile spacing from one to the other.
 */
#include "world/backdrop_far.h"

#include "core/config.h"
#include "core/player_settings.h"
#include "world/background.h"

const sv::ClassInfo& BackdropFar::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("BackdropFar", nullptr)
                                          .field("far", &BackdropFar::far)
                                          .field("far1", &BackdropFar::far1)
                                          .field("near", &BackdropFar::near)
                                          .field("distanceX", &BackdropFar::distanceX)
                                          .field("speedRatio", &BackdropFar::speedRatio);
    return info;
}
SV_BEHAVIOUR(BackdropFar)

void BackdropFar::matchPicture() {
    sv::GameObject* n = near.get();
    // Starting at -2, nearSprite_ equals neither a valid id nor -1, so the first comparison fails
    // and the tiles get set; afterwards the name lookup runs only when the near picture changes.
    if (!n || n->sprite().sprite == nearSprite_) return;
    nearSprite_ = n->sprite().sprite;
    int id = nearSprite_ >= 0 ? engine().assets().spriteId(engine().assets().pathOf(nearSprite_) + "_far") : -1;
    for (sv::GameObject* t : {far.get(), far1.get()})
        if (t) t->sprite().sprite = id;
}

void BackdropFar::update() {
    matchPicture();
    sv::GameObject* a = far.get();
    sv::GameObject* b = far1.get();
    if (!a || !b) return;
    // A window that changed shape: the far tiles fitted to its view like the near ones.
    if (const float aspect = engine().camera().aspect(); aspect > 0 && aspect != fittedAspect_) {
        fittedAspect_ = aspect;
        distanceX = BackGround::fitPair(*a, *b, aspect);
    }
    if (!Config::isPlayingGame()) return;
    if (PlayerSettings::isOn(engine(), PlayerSettings::kReduceMotion)) return;  // no parallax: the far layer stays
    // With speedRatio 0.3, a near step of 0.1 gives a far step of 0.03.
    BackGround::slide(*a, *b, Config::heroMovingSpeed * Config::platformRate * speedRatio, distanceX);
}
