/*
 * Drives the stage select by turning stored choices into displays. Opening the screen restores the
 * row and the fighter at once and schedules the boss; later choices reach the same refresh
 * methods, which destroy the old clone and make a new one from a template. The button handlers
 * play the touch sound first, then change the panel or leave for another scene, passing on through
 * static fields where the next scene was opened from. The template, page and caption lists are
 * indexed by fighter or stage, so their order has to match the stored indices.
 */
#include "screens/stage_canvas_handler.h"

#include <algorithm>
#include <string>

#include "audio/gui_sound.h"
#include "core/config.h"
#include "screens/hand_over.h"
#include "screens/player_selection_box.h"
#include "screens/stage_select_button.h"

sv::Handle<StageCanvasHandler> StageCanvasHandler::instance;

const sv::ClassInfo& StageCanvasHandler::describe() {
    using S = StageCanvasHandler;
    // The methods scheduled by name with invoke, such as _firstUpdateBossUI and hideLockedHint,
    // are registered here under exactly those names. Renaming one means changing the op and each
    // invoke or cancelInvoke string together.
    static const sv::ClassInfo info = sv::ClassInfo("StageCanvasHandler", &sv::Behaviour::describe())
                                          .field("stageScrollRect", &S::stageScrollRect)
                                          .field("currentBoss", &S::currentBoss)
                                          .field("bossHolder", &S::bossHolder)
                                          .field("bossTemplates", &S::bossTemplates)
                                          .field("currentPlayer", &S::currentPlayer)
                                          .field("playerHolder", &S::playerHolder)
                                          .field("playerTemplates", &S::playerTemplates)
                                          .field("playerAvatar", &S::playerAvatar)
                                          .field("playerBoxs", &S::playerBoxs)
                                          .field("_currentPlayerBoxIndex", &S::_currentPlayerBoxIndex)
                                          .field("isNeedUpdatePlayerUI", &S::isNeedUpdatePlayerUI)
                                          .field("playerSelectPanel", &S::playerSelectPanel)
                                          .field("prevBoxBtn", &S::prevBoxBtn)
                                          .field("nextBoxBtn", &S::nextBoxBtn)
                                          .field("boxPageTxt", &S::boxPageTxt)
                                          .field("stageTxt", &S::stageTxt)
                                          .field("lockedTxt", &S::lockedTxt)
                                          .field("stageNames", &S::stageNames)
                                          .op("_firstUpdateBossUI", &S::_firstUpdateBossUI)
                                          .op("_updatePlayerUI", &S::_updatePlayerUI)
                                          .op("updateBossUI", &S::updateBossUI)
                                          .op("delayUpdatePlayerUI", &S::delayUpdatePlayerUI)
                                          .op("activatePlayerBox", &S::activatePlayerBox)
                                          .op("setCurrentPlayerBoxIndex", &S::setCurrentPlayerBoxIndex)
                                          .op("scrollSavePos", &S::scrollSavePos)
                                          .op("scrollRestorePos", &S::scrollRestorePos)
                                          .op("updatePlayerBoxUIAll", &S::updatePlayerBoxUIAll)
                                          .op("showPlayerSelectPanel", &S::showPlayerSelectPanel)
                                          .op("hidePlayerSelectPanel", &S::hidePlayerSelectPanel)
                                          .op("playTouch", &S::playTouch)
                                          .op("playMatch", &S::playMatch)
                                          .op("showLockedHint", &S::showLockedHint)
                                          .op("hideLockedHint", &S::hideLockedHint)
                                          .op("ClickPlay", &S::ClickPlay)
                                          .op("ClickHome", &S::ClickHome)
                                          .op("ClickStore", &S::ClickStore)
                                          .op("ClickShowPlayerSelect", &S::ClickShowPlayerSelect)
                                          .op("ClickHidePlayerSelect", &S::ClickHidePlayerSelect)
                                          .op("ClickActivatePlayerBox", &S::ClickActivatePlayerBox)
                                          .op("ClickHelp", &S::ClickHelp)
                                          .instance(&S::instance);
    return info;
}
SV_BEHAVIOUR(StageCanvasHandler)

void StageCanvasHandler::awake() { sv::claimInstance(instance, this); }

void StageCanvasHandler::start() {
    // A copy that did not win the claim in awake stops here, so it neither builds a second set of
    // clones nor schedules a second boss.
    if (instance.get() != this) return;
    Config::resetTimeScale();
    scrollRestorePos();
    // The true keeps the first display of the fighter silent; the shift sound is for a change the
    // player made.
    updatePlayerUI(true);
    // Only hidden for now: updateBossUI destroys this first display when the timer below fires and
    // puts the stored stage's boss in its place.
    if (sv::GameObject* b = currentBoss.get()) b->setActive(false);
    invoke("_firstUpdateBossUI", 0.5f);
}

void StageCanvasHandler::update() {
    if (engine().input().backPressed() && !engine().isLoading()) ClickHome();
}

// --- Displays -------------------------------------------------------------------

void StageCanvasHandler::_firstUpdateBossUI() {
    if (GUISound* g = GUISound::instance.get()) g->playHeroShift();
    updateBossUI();
}

void StageCanvasHandler::updateBossUI() {
    // The old display goes and its reference is emptied before anything can return early, so a
    // missing template leaves no boss shown and no reference to a destroyed object.
    if (sv::GameObject* old = currentBoss.get()) destroy(*old);
    currentBoss = sv::ObjectRef();
    if (bossTemplates.empty()) return;
    // A stored stage past the last display (only an outside edit gets there) shows the nearest one.
    const int i = std::clamp(Config::getCurrentStage(), 0, int(bossTemplates.size()) - 1);
    // The caption is set before the template is looked up, so a stage with a name but no display
    // still gets its text. A stage beyond the names keeps the previous caption.
    if (sv::GameObject* t = stageTxt.get(); t && i < int(stageNames.size())) {
        t->widget().text = stageNames[size_t(i)];
        t->setActive(true);
    }
    const sv::GameObject* tpl = bossTemplates[size_t(i)].get();
    if (!tpl) return;
    sv::GameObject* clone = engine().instantiate(*tpl);
    if (!clone) return;
    clone->setParent(bossHolder.get());
    // Set after the parent, so the template's offset counts from the holder: a template at zero
    // stands exactly where the holder is.
    clone->transform().localPosition = tpl->transform().localPosition;
    currentBoss = clone;
}

void StageCanvasHandler::updatePlayerUI(bool isInitUpdate) {
    if (sv::GameObject* old = currentPlayer.get()) destroy(*old);
    currentPlayer = sv::ObjectRef();
    const int i = Config::getCharacterIndex();
    if (!playerTemplates.empty()) {
        // Only the figure uses the clamped index. With 6 templates a stored 9 shows figure 5,
        // while the avatar and the panel page below still receive 9.
        const int t = std::clamp(i, 0, int(playerTemplates.size()) - 1);
        if (const sv::GameObject* tpl = playerTemplates[size_t(t)].get()) {
            if (sv::GameObject* clone = engine().instantiate(*tpl)) {
                clone->setParent(playerHolder.get());
                clone->transform().localPosition = tpl->transform().localPosition;
                currentPlayer = clone;
            }
        }
    }
    if (sv::GameObject* a = playerAvatar.get())
        a->widget().sprite = engine().assets().spriteId("fightavatars/hero" + std::to_string(i));
    activatePlayerBox(i);
    if (!isInitUpdate) playMatch();
}

// The refresh runs through a wrapper because the scheduled call carries no argument; the wrapper
// passes false, so the shift sound plays with the new figure.
void StageCanvasHandler::delayUpdatePlayerUI() { invoke("_updatePlayerUI", 0.5f); }
void StageCanvasHandler::_updatePlayerUI() { updatePlayerUI(false); }

void StageCanvasHandler::activatePlayerBox(int iIndex) {
    // Every page is hidden before one is shown, so two can never be open together whatever state
    // they were in. An index outside the list leaves all of them hidden.
    for (const sv::ObjectRef& b : playerBoxs)
        if (sv::GameObject* o = b.get()) o->setActive(false);
    if (iIndex >= 0 && iIndex < int(playerBoxs.size()))
        if (sv::GameObject* o = playerBoxs[size_t(iIndex)].get()) o->setActive(true);
    _currentPlayerBoxIndex = iIndex;
    // The page arrows turn to the neighbouring pages; the caption counts from 1.
    const int n = int(playerBoxs.size());
    // Each arrow carries its destination page as the text argument of its click, so it must be
    // rewritten at every turn. On page 0 of 6 the left arrow gets "-1" and is hidden, and the
    // right one gets "1"; on page 5 the right arrow would lead to 6 and is hidden instead.
    auto arrow = [&](const sv::ObjectRef& r, int to) {
        if (sv::GameObject* o = r.get()) {
            o->setActive(to >= 0 && to < n);
            o->widget().arg = std::to_string(to);
        }
    };
    arrow(prevBoxBtn, iIndex - 1);
    arrow(nextBoxBtn, iIndex + 1);
    if (sv::GameObject* t = boxPageTxt.get()) t->widget().text = std::to_string(iIndex + 1) + " / " + std::to_string(n);
}

// Changes the number alone; the visible page, arrows and caption stay as they are until
// activatePlayerBox runs.
void StageCanvasHandler::setCurrentPlayerBoxIndex(int boxIndex) { _currentPlayerBoxIndex = boxIndex; }

void StageCanvasHandler::setCurrentStageSelectButton(StageSelectButton* btn) {
    // The old highlight goes off before the new one comes on. In the other order, choosing the
    // same button again would leave it dark. A null button just clears the highlight.
    if (StageSelectButton* old = _currentStageSelectButton.get()) old->hideSelectedEffect();
    _currentStageSelectButton = sv::Handle<StageSelectButton>(btn);
    if (btn) btn->showSelectedEffect();
}

// Null both when the row is gone and when its object has no widget, so saving and restoring then
// do nothing.
sv::Widget* StageCanvasHandler::scrollWidget() const {
    sv::GameObject* o = stageScrollRect.get();
    return o ? o->widgetIf() : nullptr;
}

void StageCanvasHandler::scrollSavePos() {
    if (sv::Widget* w = scrollWidget()) engine().prefs().setFloat("stage_pos_selection", w->value);
}

void StageCanvasHandler::scrollRestorePos() {
    if (sv::Widget* w = scrollWidget()) {
        // The first visit has no entry and starts at 0. The clamp keeps a stored value outside the
        // row's 0 to 1 range from scrolling past an end.
        w->value = std::clamp(engine().prefs().getFloat("stage_pos_selection", 0), 0.0f, 1.0f);
        // Clears any leftover motion, which would carry the row away from the restored place.
        w->velocity = 0;
    }
}

void StageCanvasHandler::updatePlayerBoxUIAll() {
    for (const sv::ObjectRef& b : playerBoxs)
        if (sv::GameObject* o = b.get())
            if (auto* box = o->get<PlayerSelectionBox>()) box->updateUI();
}

void StageCanvasHandler::showPlayerSelectPanel() {
    if (sv::GameObject* p = playerSelectPanel.get()) p->setActive(true);
}

void StageCanvasHandler::hidePlayerSelectPanel() {
    if (sv::GameObject* p = playerSelectPanel.get()) p->setActive(false);
}

void StageCanvasHandler::playTouch() {
    if (GUISound* g = GUISound::instance.get()) g->playButtonTouch();
}

void StageCanvasHandler::showLockedHint() {
    sv::GameObject* t = lockedTxt.get();
    if (!t) return;
    // Stages open one by one: winning the highest stage reached opens the next.
    t->widget().text = Config::tr("stage.locked", {{"number", std::to_string(Config::getMaxStage() + 1)}});
    t->setActive(true);
    // Restarts the countdown on each tap. Without the cancel, a second tap 2 seconds after the
    // first would lose its hint after half a second; now it gets the full 2.5 seconds.
    cancelInvoke("hideLockedHint");
    invoke("hideLockedHint", kLockedHintSeconds);
}

void StageCanvasHandler::hideLockedHint() {
    if (sv::GameObject* t = lockedTxt.get()) t->setActive(false);
}

void StageCanvasHandler::playMatch() {
    if (GUISound* g = GUISound::instance.get()) g->playHeroShift();
}

// --- Buttons ---------------------------------------------------------------------

void StageCanvasHandler::ClickPlay() {
    playTouch();
    engine().loadSceneWithScreen(Config::numOfPlay() <= 0 ? "Tutorial" : "Main");
}

void StageCanvasHandler::ClickHome() {
    playTouch();
    Config::LoadLevel("Title");
}

void StageCanvasHandler::ClickStore() {
    playTouch();
    // Hands over the page being viewed, which need not be the chosen fighter: turning pages
    // changes this index without selecting anyone.
    Config::characterFromStageIndex = _currentPlayerBoxIndex;
    MarketEventHandler::fromScene = "stage";
    Config::LoadLevel("Market");
}

void StageCanvasHandler::ClickShowPlayerSelect() {
    playTouch();
    showPlayerSelectPanel();
}

void StageCanvasHandler::ClickHidePlayerSelect() {
    playTouch();
    hidePlayerSelectPanel();
    // Closing without a new choice schedules nothing. The flag is cleared once the refresh is
    // scheduled, so opening and closing the panel again does not replay it.
    if (isNeedUpdatePlayerUI) {
        delayUpdatePlayerUI();
        isNeedUpdatePlayerUI = false;
    }
}

void StageCanvasHandler::ClickActivatePlayerBox(int iIndex) {
    playTouch();
    _currentPlayerBoxIndex = iIndex;
    activatePlayerBox(iIndex);
}

void StageCanvasHandler::ClickHelp() {
    playTouch();
    HelpEventHandler::fromScene = "stage";
    engine().loadSceneWithScreen("Help");
}
