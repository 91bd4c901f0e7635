/*
 * Drives a bean's passes through its position and scheduled calls. planToFly parks the bean, draws
 * a lane and mode, hides it and schedules startMagicBeanFlying by name; that call shows it on the
 * right, and update moves it left until x reaches -20, where planToFly runs again. The lane is
 * kept only in the object's y, so the methods that show the bean carry y over.
 */
#include "world/magic_bean.h"

#include "core/config.h"

int MagicBean::forceBeanMode = 0;

const sv::ClassInfo& MagicBean::describe() {
    // The names given to op are the strings that invoke and invokeRepeating use below, so both
    // must change together. beanEndIndex may reach 8 because a draw excludes its end, which still
    // keeps drawn modes within 0 to 7.
    static const sv::ClassInfo info = sv::ClassInfo("MagicBean", &sv::Behaviour::describe())
                                          .global("forceBeanMode", &MagicBean::forceBeanMode)
                                          .range(0, 7)
                                          .field("baseStartTime", &MagicBean::baseStartTime)
                                          .range(0, 3600)
                                          .field("baseRepeatTime", &MagicBean::baseRepeatTime)
                                          .range(0, 3600)
                                          .field("beanStartIndex", &MagicBean::beanStartIndex)
                                          .range(0, 8)
                                          .field("beanEndIndex", &MagicBean::beanEndIndex)
                                          .range(0, 8)
                                          .field("flyLevel", &MagicBean::flyLevel)
                                          .field("beanMode", &MagicBean::beanMode)
                                          .range(0, 7)
                                          .field("sprites", &MagicBean::sprites)
                                          .field("moveSpeed", &MagicBean::moveSpeed)
                                          .op("randomPosition", &MagicBean::randomPosition)
                                          .op("randomBeanMode", &MagicBean::randomBeanMode)
                                          .op("planToFly", &MagicBean::planToFly)
                                          .op("startMagicBeanFlying", &MagicBean::startMagicBeanFlying)
                                          .op("setBeanMode", &MagicBean::setBeanMode)
                                          .op("startFly", &MagicBean::startFly)
                                          .op("stopFly", &MagicBean::stopFly)
                                          .op("startNextLevel", &MagicBean::startNextLevel);
    return info;
}
SV_BEHAVIOUR(MagicBean)

void MagicBean::start() {
    // The sheet has to be loaded before the first draw, because showModePicture leaves the picture
    // alone while sprites is empty.
    sprites = engine().assets().sheet("Sprites/dragonbean");
    randomPosition();
    planToFly();
}

void MagicBean::update() {
    if (!Config::isPlayingGame()) return;
    sv::GameObject& go = gameObject();
    sv::Vec3 p = go.position();
    // A positive moveSpeed.x moves the bean left. The parking spot is x = -20 itself, which fails
    // this test, so an active bean standing there is planned afresh.
    if (p.x > -20)
        go.setPosition(p - moveSpeed);
    else
        planToFly();
}

void MagicBean::randomPosition() {
    int lane = engine().random().range(0, 3);
    sv::Vec3 p = gameObject().position();
    gameObject().setPosition({-20, Config::heroLinesY[size_t(lane)], p.z});
    randomBeanMode();
}

void MagicBean::randomBeanMode() {
    auto& rng = engine().random();
    const int lo = int(beanStartIndex), hi = int(beanEndIndex);
    int mode = beanMode;
    // The draw must differ from the current mode. A range holding only the
    // current mode could never give another one, so the draw gives up after
    // a bounded number of tries instead of hanging the frame.
    for (int tries = 0; tries < 64; ++tries) {
        mode = rng.range(lo, hi);
        if (mode != beanMode) break;
    }
    // With a range of 0 to 8 and mode 3 current, a draw of 3 is repeated, while a 5 ends the loop
    // and becomes 4 here. The tutorial's mode is applied afterwards, so a forced 5 stays 5.
    if (mode == 5) mode = 4;
    if (Config::isTutorial) mode = forceBeanMode;
    beanMode = mode;
    showModePicture();
}

void MagicBean::showModePicture() {
    if (beanMode < 0 || beanMode >= int(sprites.size())) return;
    gameObject().sprite().sprite = sprites[size_t(beanMode)];
}

void MagicBean::planToFly() {
    randomPosition();
    gameObject().setActive(false);
    invoke("startMagicBeanFlying", engine().random().range(baseStartTime, baseRepeatTime));
}

void MagicBean::startMagicBeanFlying() {
    sv::GameObject& go = gameObject();
    go.setActive(true);
    // A tutorial bean has 30 units to cover before x = -20 instead of 40: at 0.1 a frame, about
    // 300 frames rather than 400.
    go.setPosition({Config::isTutorial ? 10.0f : 20.0f, go.position().y, 0});
}

void MagicBean::setBeanMode(int modeInt) {
    beanMode = modeInt;
    showModePicture();
    startTutorialBean(10);
}

void MagicBean::startTutorialBean(float x) {
    sv::GameObject& go = gameObject();
    go.setActive(true);
    go.setPosition({x, go.position().y, 0});
}

void MagicBean::setRandomStartEnd(float startIndex, float endIndex) {
    beanStartIndex = startIndex;
    beanEndIndex = endIndex;
}

void MagicBean::setTimeStartEnd(float startTime, float repeatTime) {
    baseStartTime = startTime;
    baseRepeatTime = repeatTime;
}

void MagicBean::startFly() {
    // Drops a pass already scheduled by planToFly, which would otherwise come on top of the
    // repeating ones. Here baseRepeatTime is the period, not the longest wait.
    cancelInvoke();
    flyLevel = 0;
    invokeRepeating("startMagicBeanFlying", baseStartTime, baseRepeatTime);
}

void MagicBean::stopFly() {
    flyLevel = 0;
    gameObject().setActive(false);
    cancelInvoke();
}

void MagicBean::startNextLevel() {
    flyLevel += 1;
    startFly();
}
