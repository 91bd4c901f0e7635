/*
 * Drives one stage button from the stored progress. start() reads the highest stage reached, the
 * best stars and the stored stage from Config and sets the marks to match; ClickStage() then
 * either starts a timed shake, which update() plays out, or stores this stage. The highlight
 * changes hands through StageCanvasHandler, which is given this button at start and again on a
 * click. That handler and GUISound are both checked before use, so a button still stores its stage
 * without them.
 */
#include "screens/stage_select_button.h"

#include <algorithm>
#include <cmath>

#include "audio/gui_sound.h"
#include "core/config.h"
#include "screens/stage_canvas_handler.h"

const sv::ClassInfo& StageSelectButton::describe() {
    using S = StageSelectButton;
    static const sv::ClassInfo info = sv::ClassInfo("StageSelectButton", &sv::Behaviour::describe())
                                          .field("stageIndex", &S::stageIndex)
                                          .field("lockedUI", &S::lockedUI)
                                          .field("avatarUI", &S::avatarUI)
                                          .field("numTxt", &S::numTxt)
                                          .field("effectObj", &S::effectObj)
                                          .field("starUI", &S::starUI)
                                          .field("currentStage", &S::currentStage)
                                          .field("isActivated", &S::isActivated)
                                          .op("ClickStage", &S::ClickStage)
                                          .op("showSelectedEffect", &S::showSelectedEffect)
                                          .op("hideSelectedEffect", &S::hideSelectedEffect);
    return info;
}
SV_BEHAVIOUR(StageSelectButton)

void StageSelectButton::setActive(const sv::ObjectRef& obj, bool on) {
    if (sv::GameObject* o = obj.get()) o->setActive(on);
}

void StageSelectButton::start() {
    currentStage = Config::getCurrentStage();
    // Both sides count from 0: with a highest stage of 3, buttons 0 to 3 are open and button 4 is
    // locked.
    isActivated = Config::getMaxStage() >= stageIndex;
    setActive(lockedUI, !isActivated);
    setActive(avatarUI, isActivated);
    const int best = Config::getStageStars(stageIndex);
    for (size_t i = 0; i < starUI.size(); ++i) {
        setActive(starUI[i], isActivated);
        // With a best of 2, marks 0 and 1 are lit and mark 2 shows the empty slot. The cast keeps
        // the comparison signed, so a negative best would light none.
        if (sv::GameObject* o = starUI[i].get()) o->widget().sprite = int(i) < best ? starSprite : starSlotSprite;
    }
    if (stageIndex == currentStage) {
        showSelectedEffect();
        if (StageCanvasHandler* h = StageCanvasHandler::instance.get()) h->setCurrentStageSelectButton(this);
    }
}

void StageSelectButton::ClickStage() {
    if (!isActivated) {
        // The resting place is taken only when no shake is running. A second touch in mid-swing
        // would otherwise record the swung x, and the button would end up shifted.
        if (shakeLeft_ <= 0) restX_ = gameObject().widget().x;
        shakeLeft_ = kShakeSeconds;
        if (GUISound* g = GUISound::instance.get()) g->playLocked();
        if (StageCanvasHandler* h = StageCanvasHandler::instance.get()) h->showLockedHint();
        return;
    }
    // Asks the store again, because the currentStage field is read once in start() and is not
    // updated when another button is chosen.
    if (stageIndex == Config::getCurrentStage()) return;
    StageCanvasHandler* h = StageCanvasHandler::instance.get();
    if (GUISound* g = GUISound::instance.get()) g->playHeroShift();
    if (h) h->scrollSavePos();
    Config::setCurrentStage(stageIndex);
    if (h) {
        // The stage is stored before these calls, so whatever they read from the store is the new
        // choice.
        h->updateBossUI();
        h->setCurrentStageSelectButton(this);
    }
}

void StageSelectButton::update() {
    if (shakeLeft_ <= 0) return;
    shakeLeft_ -= engine().unscaledDeltaTime();
    sv::Widget& w = gameObject().widget();
    // A few quick swings that die away, as a locked door rattles.
    float t = kShakeSeconds - std::max(shakeLeft_, 0.0f);
    // The swing starts at up to 9 units and shrinks in step with the time left: at 0.175 s it is
    // at most 4.5. The sine runs through 21 radians in 0.35 s, a little over three swings. The
    // last step puts back restX_ exactly, so no offset remains.
    w.x = shakeLeft_ > 0 ? restX_ + 9 * (shakeLeft_ / kShakeSeconds) * std::sin(t * 60) : restX_;
}

void StageSelectButton::showSelectedEffect() { setActive(effectObj, true); }
void StageSelectButton::hideSelectedEffect() { setActive(effectObj, false); }

void StageSelectButton::updateStageIndex() { setText(std::to_string(stageIndex + 1)); }

void StageSelectButton::setText(const std::string& s) {
    if (sv::GameObject* o = numTxt.get()) o->widget().text = s;
}
