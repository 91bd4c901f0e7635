#include "world/background.h"

#include <string>

#include "core/config.h"
#include "core/hud_layout.h"

sv::Handle<BackGround> BackGround::instance;

namespace {
// The pictures' scale on a 16:9 window, half their height and the distance between
// a pair's tiles at scale 1 (a hair under the width, so the pair never shows a gap).
constexpr float kPictureScale = 1.36f, kPictureHalfHeight = 5.0f, kPictureStep = 19.1f;
}  // namespace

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
    sv::GameObject* a = bg.get();
    sv::GameObject* b = bg1.get();
    if (!a || !b) return;
    if (const float aspect = engine().camera().aspect(); aspect > 0 && aspect != fittedAspect_) {
        fittedAspect_ = aspect;
        distanceX = fitPair(*a, *b, aspect);
    }
    if (!Config::isPlayingGame()) return;
    slide(*a, *b, Config::heroMovingSpeed * Config::platformRate, distanceX);
}

float BackGround::pictureScale(float aspect) {
    return kPictureScale * hud::viewHalfHeight(aspect) / hud::kViewHalfHeight;
}

float BackGround::fitPair(sv::GameObject& a, sv::GameObject& b, float aspect) {
    const float scale = pictureScale(aspect), step = kPictureStep * scale;
    const float y = hud::kViewCentreY - hud::viewHalfHeight(aspect) + kPictureHalfHeight * scale;
    sv::GameObject& left = a.transform().localPosition.x <= b.transform().localPosition.x ? a : b;
    sv::GameObject& right = &left == &a ? b : a;
    const sv::Vec3 l = left.transform().localPosition;
    left.transform().localPosition = {l.x, y, l.z};
    right.transform().localPosition = {l.x + step, y, right.transform().localPosition.z};
    for (sv::GameObject* t : {&a, &b}) t->transform().localScale = {scale, scale, 1};
    return step;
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
