#pragma once
// The title's attract demo: a title left alone for a while plays a run by
// itself, as arcade and phone games do, and any touch, click or key brings the
// title back. The demo is nobody's run: the progress store keeps its changes
// in memory while it plays and reads the file again when it ends, so the demo
// earns, counts and stores nothing (and the game service hears nothing of it).
// One behaviour serves both ends: on the title it waits, in the run it watches
// for the player and for the run's end.
#include "platform/core/engine.h"

class AttractDemo : public sv::BehaviourOf<AttractDemo> {
public:
    float idleSeconds = 40;  // title: seconds without input before the demo starts
    float endLinger = 4;     // run: seconds the result panel shows before the title returns
    float idle = 0;          // title: seconds since the last input
    bool inRun = false;      // this object watches the demo run (else it waits on the title)

    // Title: counts idle time on real time; run: any input or the run's end returns to the title.
    void update() override;
    // Starts the demo from the title: memory-only progress, the built-in player, the run.
    void startDemo();
    // Ends the demo: the player's own progress again, and the title.
    void endDemo();
    static const sv::ClassInfo& describe();

private:
    // Whether the player touched, clicked or pressed anything this frame.
    bool anyInput() const;
    // Whether a finger or a mouse button is still down (the title must not take that press).
    bool pointerHeld() const;
    float ended_ = 0;       // run: seconds since the run ended
    bool leaving_ = false;  // run: the player pressed; the title comes once the finger is up
};
