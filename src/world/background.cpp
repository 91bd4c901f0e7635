#include "world/background.h"

#include <string>

#include "core/config.h"

sv::Handle<BackGround> BackGround::instance;

const sv::ClassInfo& BackGround::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("BackGround", &sv::Behaviour::describe())
                                          .field("bg", &BackGround::bg)
                                          .field("bg1", &BackGround::bg1)
                                          .field("maxBackground", &BackGround::maxBackground)
                                          .field("distanceX", &BackGround::distanceX)
                                          .field("currentBg", &BackGround::currentBg)
                                          .op("changeBackground", &BackGround::changeBackground)
                                          .op("setBgByIndex", &BackGround::setBgByIndex)
                                          .instance(&BackGround::instance);
    return info;
}
SV_BEHAVIOUR(BackGround)

void BackGround::awake() {
    if (!sv::claimInstance(instance, this)) return;
    sbg = bg ? &bg->sprite() : nullptr;
    sbg1 = bg1 ? &bg1->sprite() : nullptr;
}

void BackGround::start() {
    if (instance.get() != this) return;
    setBgByIndex(Config::getCurrentStage());
}

void BackGround::setBgByIndex(int bgIndex) {
    const int count = pictureCount();
    showPicture(((bgIndex % count) + count) % count + 1);
}

void BackGround::changeBackground() {
    currentBg = currentBg + 1 > pictureCount() ? 1 : currentBg + 1;
    // The run start asks for a change while the scene is still starting: the
    // stage's own picture is the one a run shows first, settled right here so
    // the pictures prepared at load are the ones drawn.
    if (!stagePicked_) {
        stagePicked_ = true;
        setBgByIndex(Config::getCurrentStage());
        return;
    }
    showPicture(currentBg);
}

void BackGround::showPicture(int number) {
    // A missing picture leaves both tiles blank, quietly: the sky colour behind still reads as a sky.
    const int id = engine().assets().spriteId("bg" + std::to_string(number));
    if (sbg && bg) sbg->sprite = id;
    if (sbg1 && bg1) sbg1->sprite = id;
}

void BackGround::update() {
    // The first frame ends the scene's start: from now on a change shows the
    // pictures in turn (start already showed the stage's own picture).
    stagePicked_ = true;
    if (!Config::isPlayingGame()) return;
    sv::GameObject* a = bg.get();
    sv::GameObject* b = bg1.get();
    if (!a || !b) return;
    slide(*a, *b, Config::heroMovingSpeed * Config::platformRate, distanceX);
}

void BackGround::slide(sv::GameObject& a, sv::GameObject& b, float d, float distanceX) {
    sv::Vec3 pa = a.position(), pb = b.position();
    pa.x -= d;
    pb.x -= d;
    a.setPosition(pa);
    b.setPosition(pb);
    if (pa.x < 0) {
        pb = {pa.x + distanceX, pa.y, pa.z};
        b.setPosition(pb);
    }
    if (pb.x < 0) a.setPosition({pb.x + distanceX, pa.y, pa.z});
}
