/*
 * Moves the player through numbered lessons, one finished action at a time. A report passes from
 * reportStep to fireFinishStep, which compares it with _stepIndex and calls nextStep on a match.
 * That puts praise in place of the instruction, raises the index, books chooseNextStep for 1.5
 * seconds later and runs enterStep for the new step at once, so a new button can appear while the
 * praise is still up. Until awake has claimed the instance, reports go nowhere.
 */
#include "tutorial/tutorial_manager.h"

#include "audio/sound_manager.h"
#include "core/config.h"
#include "core/hud_layout.h"
#include "match/game_manager.h"
#include "match/power_manager.h"
#include "platform/ui/ui.h"
#include "tutorial/tutorial_text_effect.h"
#include "world/magic_bean.h"

sv::Handle<TutorialManager> TutorialManager::instance;

namespace {

// How far the gap between the top and middle lanes sits from where it sits on a 16:9
// canvas: a squarer window's taller view draws the lanes closer to the canvas's middle.
float laneGapShift(sv::Engine& e) {
    const float gapY = (Config::heroLinesY[1] + Config::heroLinesY[2]) * 0.5f;
    // The gap's height over the canvas's bottom, on a view of this half height over a canvas this tall.
    auto onCanvas = [&](float halfHeight, float canvasHeight) {
        // The height above the view's lower edge, as a share of the whole view, is scaled to the
        // canvas. With the gap 1 unit above kViewCentreY, a half height of 5 gives (1 + 5) / 10 =
        // 0.6 of the canvas, and a half height of 10 gives 11 / 20 = 0.55.
        return (gapY - (hud::kViewCentreY - halfHeight)) / (2 * halfHeight) * canvasHeight;
    };
    const float ch = e.ui().canvasHeight(), ref = sv::UiSystem::kRefHeight;
    // A centred widget's y is counted from the reference canvas, itself centred on a taller one.
    return onCanvas(hud::viewHalfHeight(e.camera().aspect()), ch) - (ch - ref) * 0.5f -
           onCanvas(hud::kViewHalfHeight, ref);
}

// The canvas pixels per world unit on this window, in those of a 16:9 one.
float laneScale(sv::Engine& e) {
    const float halfHeight = hud::viewHalfHeight(e.camera().aspect());
    // A view is two half heights tall, but the factor 2 cancels in the ratio. With an unchanged
    // canvas height and a half height 1.25 times the reference, the scale is 1 / 1.25 = 0.8.
    return (e.ui().canvasHeight() / halfHeight) / (sv::UiSystem::kRefHeight / hud::kViewHalfHeight);
}

// A text and its plate at this height and size (the plate a little wider, so the longest
// line keeps off its edges).
void place(sv::GameObject* text, float y, float w, float h, int fontSize) {
    if (!text) return;
    sv::Widget& t = text->widget();
    t.y = y, t.w = w, t.h = h, t.fontSize = fontSize;
    // Found by the name the scene gave it, so both spellings must agree. The plate's y is not set,
    // since it hangs on the text as a child.
    if (sv::GameObject* plate = text->findChild(text->name() + ".plate")) {
        plate->widget().w = w + 44;
        plate->widget().h = h;
    }
}

}  // namespace

const sv::ClassInfo& TutorialManager::describe() {
    using T = TutorialManager;
    // Built once, on the first call. The operation names are spelled again in the invoke calls
    // below and in the tutorial scene's buttons, so rename them together.
    static const sv::ClassInfo info = sv::ClassInfo("TutorialManager", &sv::Behaviour::describe())
                                          .field("infoText", &T::infoText)
                                          .field("coolText", &T::coolText)
                                          .field("coolTextStrings", &T::coolTextStrings)
                                          .field("instructionStrings", &T::instructionStrings)
                                          .field("kiBlastButton", &T::kiBlastButton)
                                          .field("multiKiButton", &T::multiKiButton)
                                          .field("kamehaButton", &T::kamehaButton)
                                          .field("transformButton", &T::transformButton)
                                          .field("dragonRecallButton", &T::dragonRecallButton)
                                          .field("powerSavedPanel", &T::powerSavedPanel)
                                          .field("fightPanel", &T::fightPanel)
                                          .field("_stepIndex", &T::_stepIndex)
                                          .field("_isOnHold", &T::_isOnHold)
                                          .op("setInfo", &T::setInfo)
                                          .op("hideInfo", &T::hideInfo)
                                          .op("nextStep", &T::nextStep)
                                          .op("chooseNextStep", &T::chooseNextStep)
                                          .op("fireFinishStep", &T::fireFinishStep)
                                          .op("ClickOK", &T::ClickOK)
                                          .op("ClickNext", &T::ClickNext)
                                          .op("_activateFightPanel", &T::_activateFightPanel)
                                          .op("setOnHold", &T::setOnHold)
                                          .op("setUnHold", &T::setUnHold)
                                          .op("pauseScreen", &T::pauseScreen)
                                          .op("continueScreen", &T::continueScreen)
                                          .instance(&T::instance);
    return info;
}
SV_BEHAVIOUR(TutorialManager)

namespace {
void setActive(const sv::ObjectRef& r, bool on) {
    if (sv::GameObject* o = r.get()) o->setActive(on);
}
}  // namespace

void TutorialManager::awake() {
    _isInstance = sv::claimInstance(instance, this);
    Config::isTutorial = true;
    // The bean starts every tutorial refilling both gauges, whatever an earlier one left.
    MagicBean::forceBeanMode = 0;
}

void TutorialManager::start() {
    _stepIndex = 0;
    if (!instructionStrings.empty()) setInfo(instructionStrings[0]);
    // The buttons come back one by one as steps 1 to 5 are entered.
    for (const sv::ObjectRef* b :
         {&kiBlastButton, &multiKiButton, &kamehaButton, &transformButton, &dragonRecallButton})
        setActive(*b, false);
    setActive(powerSavedPanel, false);
    setActive(fightPanel, false);
}

void TutorialManager::onDestroy() {
    if (_isInstance) Config::isTutorial = false;
}

void TutorialManager::reportStep(int stepIndex) {
    // The pad reports its presses in ordinary runs too, and this check drops them.
    if (!Config::isTutorial) return;
    if (TutorialManager* t = instance.get()) t->fireFinishStep(stepIndex);
}

void TutorialManager::update() {
    // An exact float comparison is enough, because fittedAspect_ is a copy of the same value. It
    // starts at 0, which forces a first fit.
    if (engine().camera().aspect() != fittedAspect_) fitTexts();
}

void TutorialManager::fitTexts() {
    fittedAspect_ = engine().camera().aspect();
    const float y = 516 + laneGapShift(engine()), k = laneScale(engine());
    // Both texts get the same y, as one replaces the other. At k = 0.8 the instruction is 608 wide
    // and its font size is int(28.8) = 28, with the fraction cut off.
    place(infoText.get(), y, 760 * k, 92 * k, int(36 * k));
    place(coolText.get(), y, 560 * k, 92 * k, int(72 * k));
}

void TutorialManager::setInfo(const std::string& s) {
    if (sv::GameObject* t = infoText.get()) {
        t->widget().text = s;
        t->setActive(true);
    }
    setActive(coolText, false);
}

void TutorialManager::hideInfo() { setActive(infoText, false); }

void TutorialManager::nextStep() {
    if (_isOnHold || _stepIndex > kLastStep) return;
    hideInfo();
    if (sv::GameObject* t = coolText.get()) {
        // The index still names the step just finished here. The remainder keeps it inside the
        // list: with nine praises, step 8 takes the last one and a ninth index starts again at the
        // first.
        if (!coolTextStrings.empty()) t->widget().text = coolTextStrings[size_t(_stepIndex) % coolTextStrings.size()];
        t->setActive(true);
    }
    if (SoundManager* s = SoundManager::instance.get()) s->playPowerRefill();
    // Raised before the two calls below, which both work on the new step. chooseNextStep reads the
    // index when it runs, so if another step is finished within the 1.5 seconds, the latest
    // instruction is the one shown.
    _stepIndex += 1;
    invoke("chooseNextStep", 1.5f);
    enterStep(_stepIndex);
}

void TutorialManager::chooseNextStep() {
    if (_stepIndex >= 0 && size_t(_stepIndex) < instructionStrings.size())
        setInfo(instructionStrings[size_t(_stepIndex)]);
}

void TutorialManager::fireFinishStep(int stepIndex) {
    if (stepIndex != _stepIndex) return;
    nextStep();
    engine().setTimeScale(1);
}

void TutorialManager::ClickOK() {
    engine().setTimeScale(1);
    fireFinishStep(6);
    setActive(powerSavedPanel, false);
}

void TutorialManager::ClickNext() {
    // The panel's button and the 15-second call may both come; the first one leaves.
    if (engine().isLoading()) return;
    // Cleared before the load, so reports still coming from the old scene no longer advance the
    // script.
    Config::isTutorial = false;
    Config::setPlayedTutorial();
    Config::LoadLevel("Main");
}

void TutorialManager::_activateFightPanel() { setActive(fightPanel, true); }

void TutorialManager::setOnHold() { _isOnHold = true; }
void TutorialManager::setUnHold() { _isOnHold = false; }
void TutorialManager::pauseScreen() { engine().setTimeScale(0); }
void TutorialManager::continueScreen() { engine().setTimeScale(1); }

// The button stays visible but dead until enableAll gives both flags back in step 7. A button
// without the pulse component is accepted.
void TutorialManager::retire(const sv::ObjectRef& button) {
    sv::GameObject* b = button.get();
    if (!b) return;
    if (sv::Widget* w = b->widgetIf()) {
        w->triggerEnabled = false;
        w->interactable = false;
    }
    if (auto* fx = b->get<TutorialTextEffect>()) fx->stopEffect();
}

void TutorialManager::reveal(const sv::ObjectRef& button) { setActive(button, true); }

// Visibility is not touched: when step 7 calls this, steps 1 to 5 have already revealed the five
// buttons.
void TutorialManager::enableAll() {
    for (const sv::ObjectRef* r :
         {&kiBlastButton, &multiKiButton, &kamehaButton, &transformButton, &dragonRecallButton})
        if (sv::GameObject* b = r->get())
            if (sv::Widget* w = b->widgetIf()) {
                w->interactable = true;
                w->triggerEnabled = true;
            }
}

// nextStep calls this with the index already raised, so finishing step 1 runs case 2, which
// retires the ki blast button and reveals the next one.
void TutorialManager::enterStep(int step) {
    GameManager* gm = GameManager::instance.get();
    switch (step) {
        case 1:
            reveal(kiBlastButton);
            break;
        case 2:
            retire(kiBlastButton);
            reveal(multiKiButton);
            break;
        case 3:
            retire(multiKiButton);
            reveal(kamehaButton);
            break;
        case 4:
            retire(kamehaButton);
            reveal(transformButton);
            break;
        case 5:
            retire(transformButton);
            reveal(dragonRecallButton);
            if (PowerManager* pm = PowerManager::instance.get()) pm->setBossLife(1);
            break;
        case 6:
            retire(dragonRecallButton);
            setActive(powerSavedPanel, true);
            engine().setTimeScale(0);
            break;
        case 7:
            MagicBean::forceBeanMode = 0;
            // The bean gets the same number as forceBeanMode, 0 here and 7 in step 8, so change
            // the two together.
            if (gm) gm->initOneSenzuBean(0);
            enableAll();
            break;
        case 8:
            MagicBean::forceBeanMode = 7;
            if (gm) gm->initOneSenzuBean(7);
            break;
        case 9:
            if (gm) gm->disableTutBean();
            // Both delays count from the entry into step 9, so the panel is up for about 13
            // seconds before the second call leaves by itself, unless its button was clicked
            // first.
            invoke("_activateFightPanel", 2.0f);
            invoke("ClickNext", 15.0f);
            break;
        default:
            break;
    }
}
