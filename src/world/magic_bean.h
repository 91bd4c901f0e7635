#pragma once
// Healing beans: recycled scene objects tagged "bean" that fly in along a lane,
// each pass carrying a mode (what touching it does; the hero applies it) that
// also picks its picture. After every pass the bean hides, waits a random time,
// takes a new lane and a new mode different from the last, and flies again.
#include <vector>

#include "platform/engine.h"

class MagicBean : public sv::BehaviourOf<MagicBean> {
public:
    static int forceBeanMode;           // mode of every bean in a tutorial run
    float baseStartTime = 10;           // shortest wait before the next pass
    float baseRepeatTime = 15;          // longest wait before the next pass
    float beanStartIndex = 0;           // lowest mode of a draw
    float beanEndIndex = 8;             // one more than the highest mode of a draw
    int flyLevel = 0;
    int beanMode = 0;                   // current mode 0..7
    std::vector<int> sprites;           // bean pictures (sprite ids) in mode order
    sv::Vec3 moveSpeed;                 // distance per frame

    void start() override;
    void update() override;

    void randomPosition();
    void randomBeanMode();
    void planToFly();
    void startMagicBeanFlying();        // scheduled "startMagicBeanFlying"
    void setBeanMode(int modeInt);
    void startTutorialBean(float x);
    int getCurrentBeanMode() const { return beanMode; }
    void setRandomStartEnd(float startIndex, float endIndex);
    void setTimeStartEnd(float startTime, float repeatTime);
    void startFly();
    void stopFly();
    void startNextLevel();
    static const sv::ClassInfo& describe();

private:
    void showModePicture();
};
