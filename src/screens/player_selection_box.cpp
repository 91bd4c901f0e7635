/*
 * Drives one fighter's page from the stored character state. On start, updateUI() picks the badge
 * and buttons and updatePowerInfo() fills in the figures; both are also registered as operations,
 * so they can run again after the state changes. The two clicks write shared state, ClickSelect()
 * for the stage canvas and ClickUnlock() for the market scene.
 */
#include "screens/player_selection_box.h"

#include <algorithm>
#include <string>

#include "core/config.h"
#include "screens/hand_over.h"
#include "screens/stage_canvas_handler.h"

const sv::ClassInfo& PlayerSelectionBox::describe() {
    using P = PlayerSelectionBox;
    static const sv::ClassInfo info = sv::ClassInfo("PlayerSelectionBox", &sv::Behaviour::describe())
                                          .field("playerIndex", &P::playerIndex)
                                          .field("selectBtn", &P::selectBtn)
                                          .field("unlockBtn", &P::unlockBtn)
                                          .field("heroImg", &P::heroImg)
                                          .field("healtTxt", &P::healtTxt)
                                          .field("powerTxt", &P::powerTxt)
                                          .field("levelTxt", &P::levelTxt)
                                          .field("selectedMark", &P::selectedMark)
                                          .field("basePower", &P::basePower)
                                          .field("baseLife", &P::baseLife)
                                          .op("updateUI", &P::updateUI)
                                          .op("updatePowerInfo", &P::updatePowerInfo)
                                          .op("ClickSelect", &P::ClickSelect)
                                          .op("ClickUnlock", &P::ClickUnlock);
    return info;
}
SV_BEHAVIOUR(PlayerSelectionBox)

void PlayerSelectionBox::setActive(const sv::ObjectRef& obj, bool on) {
    // Empty references are skipped, so a box may lack some of the widgets.
    if (sv::GameObject* o = obj.get()) o->setActive(on);
}

void PlayerSelectionBox::setText(const sv::ObjectRef& obj, const std::string& text) {
    if (sv::GameObject* o = obj.get()) o->widget().text = text;
}

void PlayerSelectionBox::start() {
    updateUI();
    updatePowerInfo();
}

void PlayerSelectionBox::updateUI() {
    // The stored choice is tested before the unlock state, so the selected page shows the badge
    // and no button, whatever isCharacterUnlocked() would say.
    const bool selected = playerIndex == Config::getCharacterIndex();
    setActive(selectedMark, selected);
    if (selected) {
        setActive(unlockBtn, false);
        setActive(selectBtn, false);
    } else if (Config::isCharacterUnlocked(playerIndex)) {
        setActive(unlockBtn, false);
        setActive(selectBtn, true);
    } else {
        setActive(unlockBtn, true);
        setActive(selectBtn, false);
        if (sv::GameObject* img = heroImg.get()) img->widget().color = {0, 0, 0, 1};
    }
}

void PlayerSelectionBox::updatePowerInfo() {
    if (!Config::isCharacterUnlocked(playerIndex)) return;
    const int level = Config::getSuperSaiyanLevelByIndex(playerIndex);
    // A negative level counts as 0. With the default bases, level 2 gives m = 3, so life 150 and
    // power 300; level -1 gives m = 1, so 50 and 100.
    const int m = std::max(level, 0) + 1;
    setText(levelTxt, std::to_string(level));
    setText(healtTxt, std::to_string(baseLife * m));
    setText(powerTxt, std::to_string(basePower * m));
}

void PlayerSelectionBox::ClickSelect() {
    StageCanvasHandler* h = StageCanvasHandler::instance.get();
    if (h) h->playMatch();
    // Stored even without a canvas handler. It has to come before the box refresh, since
    // updateUI() compares against this value and would otherwise still mark the former fighter.
    Config::setCharacterIndex(playerIndex);
    if (h) {
        h->updatePlayerBoxUIAll();
        h->isNeedUpdatePlayerUI = true;
    }
}

void PlayerSelectionBox::ClickUnlock() {
    // Both values are set before the load, so they are in place when the market scene starts.
    Config::characterFromStageIndex = playerIndex;
    MarketEventHandler::fromScene = "stage";
    Config::LoadLevel("Market");
}
