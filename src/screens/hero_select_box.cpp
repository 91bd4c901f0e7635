/*
 * Draws one fighter's box from the saved state in Config and passes its button presses on to the
 * market. updateUI chooses between two looks: setSelected for the fighter in use and setNormal for
 * the others, where the unlock state decides which buttons appear. Coins are spent only through
 * the market's decreaseCoin, and the unlock or selection is then written to Config. The market
 * calls back into the boxes, resetting them all before a new selection and refreshing one after an
 * upgrade.
 */
#include "screens/hero_select_box.h"

#include <string>

#include "core/config.h"
#include "screens/market_event_handler.h"

const sv::ClassInfo& HeroSelectBox::describe() {
    using H = HeroSelectBox;
    static const sv::ClassInfo info = sv::ClassInfo("HeroSelectBox", &sv::Behaviour::describe())
                                          .field("characterIndex", &H::characterIndex)
                                          .field("levelTxt", &H::levelTxt)
                                          .field("selectTxt", &H::selectTxt)
                                          .field("selectButton", &H::selectButton)
                                          .field("upgradeButton", &H::upgradeButton)
                                          .field("bg", &H::bg)
                                          .field("bgSelected", &H::bgSelected)
                                          .field("heroImg", &H::heroImg)
                                          .field("unlockBtn", &H::unlockBtn)
                                          .field("unlockPriceTxt", &H::unlockPriceTxt)
                                          .field("unlockPriceNumber", &H::unlockPriceNumber)
                                          .field("unlockPrice", &H::unlockPrice)
                                          .field("isComingSoon", &H::isComingSoon)
                                          .op("updateUI", &H::updateUI)
                                          .op("setNormal", &H::setNormal)
                                          .op("ClickSelect", &H::ClickSelect)
                                          .op("ClickUpgrade", &H::ClickUpgrade)
                                          .op("ClickUnlock", &H::ClickUnlock);
    return info;
}
SV_BEHAVIOUR(HeroSelectBox)

namespace {
// Like the two helpers below, skips a reference with no object behind it, so a box may leave out
// parts.
void show(const sv::ObjectRef& r, bool on) {
    if (sv::GameObject* o = r.get()) o->setActive(on);
}
void setText(const sv::ObjectRef& r, const std::string& text) {
    if (sv::GameObject* o = r.get()) o->widget().text = text;
}
void setInteractable(const sv::ObjectRef& r, bool on) {
    if (sv::GameObject* o = r.get()) o->widget().interactable = on;
}
// Null when no market holds the instance, so callers test the result before using it.
MarketEventHandler* market() { return MarketEventHandler::instance.get(); }
}  // namespace

void HeroSelectBox::start() { updateUI(); }

void HeroSelectBox::updateUI() {
    // A placeholder keeps the texts and buttons it was built with.
    if (isComingSoon) return;
    setText(levelTxt, Config::tr("market.level_now",
                                 {{"level", std::to_string(Config::getSuperSaiyanLevelByIndex(characterIndex))}}));
    // The choice is already stored, so it is only displayed: false keeps setSelected from writing
    // it again.
    if (characterIndex == Config::getCharacterIndex())
        setSelected(false);
    else
        setNormal();
    setText(unlockPriceNumber, std::to_string(unlockPrice));
}

void HeroSelectBox::setSelected(bool setRef) {
    show(bg, false);
    show(bgSelected, true);
    setText(selectTxt, Config::tr("market.selected"));
    setInteractable(selectButton, false);
    if (setRef) Config::setCharacterIndex(characterIndex);
    show(unlockBtn, false);
    // The selected fighter is owned: its price caption goes with the unlock button.
    show(unlockPriceTxt, false);
}

void HeroSelectBox::setNormal() {
    show(bg, true);
    show(bgSelected, false);
    setText(selectTxt, Config::tr("market.select"));
    setInteractable(selectButton, true);
    // Select and upgrade appear together for an owned fighter, the unlock button and price caption
    // for a locked one, never a mix.
    const bool unlocked = Config::isCharacterUnlocked(characterIndex);
    show(selectButton, unlocked);
    show(upgradeButton, unlocked);
    show(unlockBtn, !unlocked);
    show(unlockPriceTxt, !unlocked);
    // White leaves the picture's own colours; black with full alpha turns it into a silhouette.
    if (sv::GameObject* img = heroImg.get())
        img->widget().color = unlocked ? sv::Color{1, 1, 1, 1} : sv::Color{0, 0, 0, 1};
}

void HeroSelectBox::ClickSelect() {
    MarketEventHandler* m = market();
    if (m) m->playShiftSound();
    // Must come before setSelected. The reset puts every box, this one included, into the plain
    // look and would wipe out the highlight if it ran afterwards.
    if (m) m->resetHeroBox();
    setSelected(true);
}

void HeroSelectBox::ClickUpgrade() {
    if (MarketEventHandler* m = market()) {
        m->playShiftSound();
        m->selectCharacterUpgradeBox(characterIndex);
    }
}

void HeroSelectBox::ClickUnlock() {
    MarketEventHandler* m = market();
    // decreaseCoin both checks and takes the coins, and tells the player itself when there are too
    // few. Returning here keeps the fighter locked unless it was paid for.
    if (!m || !m->decreaseCoin(unlockPrice)) return;
    m->playShiftSound();
    Config::unlockCharacter(characterIndex);
    // Reads the new unlock state back, which swaps the unlock button for select and upgrade.
    updateUI();
}
