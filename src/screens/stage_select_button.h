#pragma once
// One button of the stage row. It knows its stage index and whether the
// player has reached it: a stage beyond the highest one reached shows a lock
// and, when touched, shakes with a grunt while the screen says how stages
// open; a reached one shows its picture and, when touched, becomes the stored
// stage, moves the highlight and brings that stage's boss on show.
#include <vector>

#include "platform/core/engine.h"

class StageSelectButton : public sv::BehaviourOf<StageSelectButton> {
public:
    int stageIndex = 0;       // the stage this button selects (0-based, shown plus 1)
    sv::ObjectRef lockedUI;   // lock mark
    sv::ObjectRef avatarUI;   // stage picture, shown when unlocked
    sv::ObjectRef numTxt;     // stage number caption
    sv::ObjectRef effectObj;  // selection highlight
    // The stage's best stars: three marks, lit or empty, shown once the stage is reached.
    std::vector<sv::ObjectRef> starUI;
    int starSprite = -1, starSlotSprite = -1;
    static constexpr float kShakeSeconds = 0.35f;  // how long a locked button shakes when touched

    // Locks or unlocks by the highest stage reached and shows the best stars; the stored stage starts highlighted.
    void start() override;
    // The shake of a locked button, on real time.
    void update() override;
    // Selects this stage, unless it is already the stored stage; a locked one answers with a shake.
    void ClickStage();
    void showSelectedEffect();
    void hideSelectedEffect();
    // Whether the stage is unlocked.
    bool activated() const { return isActivated; }
    static const sv::ClassInfo& describe();

private:
    int currentStage = 0;      // the stored stage read at start
    bool isActivated = false;  // unlocked
    float shakeLeft_ = 0;      // seconds of the locked shake still to run
    float restX_ = 0;          // the button's place while it shakes
    // Caption: the stage number (index plus 1), or any text.
    void updateStageIndex();
    void setText(const std::string& s);
    static void setActive(const sv::ObjectRef& obj, bool on);
};
