#pragma once
// Healing beans: recycled scene objects tagged "bean" that fly in along a lane,
// each pass carrying a mode (what touching it does; the hero applies it) that
// also picks its picture. After every pass the bean hides, waits a random time,
// takes a new lane and a new mode different from the last, and flies again.
#include <vector>

#include "platform/core/engine.h"

class MagicBean : public sv::BehaviourOf<MagicBean> {
public:
    static int forceBeanMode;   // mode of every bean in a tutorial run
    float baseStartTime = 10;   // shortest wait before the next pass
    float baseRepeatTime = 15;  // longest wait before the next pass
    float beanStartIndex = 0;   // lowest mode of a draw
    float beanEndIndex = 8;     // one more than the highest mode of a draw
    int flyLevel = 0;           // counter of the timed-flight calls below (startFly resets it)
    int beanMode = 0;           // current mode 0..7
    std::vector<int> sprites;   // bean pictures (sprite ids) in mode order
    sv::Vec3 moveSpeed;         // distance per frame

    // Loads the bean pictures, takes a lane and a mode and plans the first pass.
    void start() override;
    // While playing: drifts left; past x = -20 the pass is over and the next is planned.
    void update() override;

    // Parks the bean off the left edge on a random lane and draws a new mode.
    void randomPosition();
    // Draws a mode unlike the current one (a drawn magnet becomes ten coins; the tutorial forces its own).
    void randomBeanMode();
    // Ends a pass: new lane and mode, hidden, the next pass after a random wait.
    void planToFly();
    void startMagicBeanFlying();  // scheduled "startMagicBeanFlying": shows the bean at the right edge
    // Tutorial: sets the mode and its picture and sends the bean in at once.
    void setBeanMode(int modeInt);
    // Shows the bean at x on its lane.
    void startTutorialBean(float x);
    int getCurrentBeanMode() const { return beanMode; }
    // The range of modes a draw may give (end excluded).
    void setRandomStartEnd(float startIndex, float endIndex);
    // The shortest and longest wait between passes.
    void setTimeStartEnd(float startTime, float repeatTime);
    // Timed flight, unused by the runs: startFly replaces any plan with passes repeating every
    // baseRepeatTime (the first after baseStartTime); stopFly hides the bean and cancels every
    // plan; startNextLevel counts a level and calls startFly.
    void startFly();
    void stopFly();
    void startNextLevel();
    static const sv::ClassInfo& describe();

private:
    // Shows the picture of the current mode (kept when the mode has none).
    void showModePicture();
};
