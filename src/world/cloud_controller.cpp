/*
 * Moves a cloud left frame by frame and colours it from whatever sprite the first backdrop tile
 * shows. start has to run before update, because it fills the table of picture ids that
 * followBackdrop searches. Tinting goes on outside play, while drifting waits for a run.
 */
#include "world/cloud_controller.h"

#include <string>

#include "core/config.h"
#include "world/background.h"

const sv::ClassInfo& CloudController::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("CloudController", &sv::Behaviour::describe())
                                          .field("moveSpeed", &CloudController::moveSpeed)
                                          .field("mostLeft", &CloudController::mostLeft)
                                          .field("mostRight", &CloudController::mostRight)
                                          .field("cloudY", &CloudController::cloudY);
    return info;
}
SV_BEHAVIOUR(CloudController)

void CloudController::_setupParams() {
    sv::Random& r = engine().random();
    moveSpeed = {r.range(0.05f, 0.2f), 0, 0};
    mostLeft = r.range(-25.0f, -15.0f);
    mostRight = r.range(15.0f, 25.0f);
    cloudY = r.range(-6.0f, 6.0f);
}

sv::Color CloudController::tintForBackground(int pictureNumber) {
    static const sv::Color kTints[kPictures] = {
        {1.00f, 1.00f, 1.00f, 0.92f},  // 1 meadow by day
        {1.00f, 0.93f, 0.84f, 0.90f},  // 2 desert: sun-warmed cream
        {0.44f, 0.47f, 0.64f, 0.85f},  // 3 city at night: slate blue
        {0.88f, 0.94f, 1.00f, 0.90f},  // 4 ice fields: cold white
        {0.66f, 0.50f, 0.43f, 0.90f},  // 5 volcano: ash lit orange from below
        {0.42f, 0.45f, 0.57f, 0.90f},  // 6 storm: dark blue-grey
    };
    // Pictures count from 1 and the table from 0, so picture 3 reads kTints[2]. Number 0, which
    // followBackdrop passes when nothing matches, takes the first tint.
    if (pictureNumber < 1 || pictureNumber > kPictures) return kTints[0];
    return kTints[pictureNumber - 1];
}

void CloudController::start() {
    // The cloud keeps its scene position here; mostRight and cloudY first matter when it is
    // recycled.
    _setupParams();
    for (int i = 0; i < kPictures; ++i) bgSprites_[i] = engine().assets().spriteId("bg" + std::to_string(i + 1));
    followBackdrop();
}

void CloudController::followBackdrop() {
    BackGround* b = BackGround::instance.get();
    sv::GameObject* tile = b ? b->bg.get() : nullptr;
    // Nothing is remembered on this way out, so the next frame tries again.
    if (!tile || !tile->spriteIf()) return;
    const int shown = tile->spriteIf()->sprite;
    if (shown == shownSprite_) return;
    shownSprite_ = shown;
    int number = 0;
    for (int i = 0; i < kPictures; ++i)
        if (shown >= 0 && bgSprites_[i] == shown) number = i + 1;
    if (sv::SpriteRenderer* r = gameObject().spriteIf()) r->color = tintForBackground(number);
}

void CloudController::update() {
    // The backdrop's picture is settled on the first frame and may change at a run's start.
    followBackdrop();
    if (!Config::isPlayingGame()) return;
    sv::GameObject& o = gameObject();
    sv::Vec3 p = o.position() - moveSpeed;
    if (p.x < mostLeft) {
        // The redraw comes before p is built, so the cloud re-enters at the new mostRight and
        // cloudY. With mostLeft at -18, a cloud at -17.9 moving 0.2 reaches -18.1 and is recycled.
        _setupParams();
        p = {mostRight, cloudY, p.z};
    }
    o.setPosition(p);
}
