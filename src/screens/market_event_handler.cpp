/*
 * Runs the market: the coin balance, the fighter list with its upgrade pages, purchases and the
 * ways out. One instance is claimed in awake, and the boxes reach it through that static handle.
 * The balance is loaded into totalCoin on start; each purchase checks it, lowers it, saves it and
 * redraws it before control returns to the box. The list (heroRect) and the upgrade pages take
 * turns on screen, and whether the list is active tells ClickBack where the player is. Refusals
 * and purchase results are reported through the message box.
 */
#include "screens/market_event_handler.h"

#include "core/config.h"
#include "core/number_format.h"
#include "core/saturate.h"
#include "screens/buy_coin_event_handler.h"
#include "screens/hero_select_box.h"
#include "screens/link_notice.h"
#include "screens/message_box.h"
#include "screens/special_offer_box.h"
#include "services/game_play_service.h"

sv::Handle<MarketEventHandler> MarketEventHandler::instance;
// Set by the scene that opens the market and read by ClickBack to choose the way out.
std::string MarketEventHandler::fromScene = "title";
// Static, so it outlives the scene and holds until the application ends.
bool MarketEventHandler::offerShownThisRun = false;

const sv::ClassInfo& MarketEventHandler::describe() {
    using M = MarketEventHandler;
    static const sv::ClassInfo info = sv::ClassInfo("MarketEventHandler", &sv::Behaviour::describe())
                                          .global("fromScene", &M::fromScene)
                                          .global("offerShownThisRun", &M::offerShownThisRun)
                                          .field("txtCoin", &M::txtCoin)
                                          .field("expTxt", &M::expTxt)
                                          .field("newLevelSound", &M::newLevelSound)
                                          .field("touchSound", &M::touchSound)
                                          .field("shiftSound", &M::shiftSound)
                                          .field("messageBoxOb", &M::messageBoxOb)
                                          .field("heroBoxes", &M::heroBoxes)
                                          .field("characterScrollRects", &M::characterScrollRects)
                                          .field("heroRect", &M::heroRect)
                                          .field("specialOfferBox", &M::specialOfferBox)
                                          .field("totalCoin", &M::totalCoin)
                                          .field("isSound", &M::isSound)
                                          .op("ClickBack", &M::ClickBack)
                                          .op("ClickPlay", &M::ClickPlay)
                                          .op("ClickToTitle", &M::ClickToTitle)
                                          .op("ClickToStage", &M::ClickToStage)
                                          .op("ClickBuyCoin", &M::ClickBuyCoin)
                                          .op("ClickFreeCoin", &M::ClickFreeCoin)
                                          .op("ClickToRate", &M::ClickToRate)
                                          .op("ClickShareFacebook", &M::ClickShareFacebook)
                                          .op("ClickShowLeaderBoard", &M::ClickShowLeaderBoard)
                                          .op("resetHeroBox", &M::resetHeroBox)
                                          .op("selectCharacterUpgradeBox", &M::selectCharacterUpgradeBox)
                                          .op("updateHeroBoxSelectUI", &M::updateHeroBoxSelectUI)
                                          .op("updateUICoinAndLevel", &M::updateUICoinAndLevel)
                                          .op("updateUIExp", &M::updateUIExp)
                                          .instance(&M::instance);
    return info;
}
SV_BEHAVIOUR(MarketEventHandler)

void MarketEventHandler::awake() {
    // A second handler fails to claim the instance and does no setup; start checks the same thing
    // before touching the screen.
    if (!sv::claimInstance(instance, this)) return;
    Config::bind(engine());
    MyGamePlayService::bind(engine());
    Config::setupSuperSaiyanLevel();
}

void MarketEventHandler::start() {
    if (instance.get() != this) return;
    // Has to run before the coin caption is drawn, since that shows totalCoin and not the stored
    // value.
    loadScoreFromRef();
    updateUICoinAndLevel();
    if (sv::GameObject* box = messageBoxOb.get()) box->setActive(true);
    initSound();
    // 100 stands for no particular fighter asked for, and the page of the fighter in use opens.
    // Any other value is a request for that fighter's page.
    if (Config::characterFromStageIndex == 100) {
        selectCharacterUpgradeBox(Config::getCharacterIndex());
    } else {
        // A request for a locked fighter opens no page and leaves the list as it is.
        if (Config::isCharacterUnlocked(Config::characterFromStageIndex))
            selectCharacterUpgradeBox(Config::characterFromStageIndex);
        // Clears the request so that it counts for one visit only.
        Config::characterFromStageIndex = 100;
    }
    updateUIExp();
    engine().setTimeScale(1);
    // The sister-game offer meets the player on the first market visit of each application run.
    if (SpecialOfferBox* offer = specialOfferBox ? specialOfferBox->get<SpecialOfferBox>() : nullptr) {
        offer->initSound();
        // The flag is set only when the offer really appears. If isNeedToShow says no, a later
        // visit may still show it.
        if (!offerShownThisRun && offer->isNeedToShow()) {
            offerShownThisRun = true;
            offer->show();
        }
    }
}

void MarketEventHandler::update() {
    // Ignored while loading, otherwise a second press could ask for another scene on top of the
    // one under way.
    if (engine().input().backPressed() && !engine().isLoading()) ClickBack();
}

MessageBox* MarketEventHandler::messageBox() const {
    sv::GameObject* o = messageBoxOb.get();
    return o ? o->get<MessageBox>() : nullptr;
}

void MarketEventHandler::say(const std::string& text) {
    // Without a message box the text is dropped silently; the caller's result does not depend on
    // it.
    if (MessageBox* box = messageBox()) box->showInfoBox(text, Config::tr("common.ok"));
}

// --- Navigation ------------------------------------------------------------------

void MarketEventHandler::ClickBack() {
    playTouchSound();
    // Each press undoes one layer, from the top down: the message, the offer, the upgrade page,
    // and only then the market itself. The early returns keep one press from closing two.
    MessageBox* box = messageBox();
    if (box && box->isShowing()) {
        box->ClickOK();
        return;
    }
    // The offer is a pop-up over the market too: back closes it first.
    if (sv::GameObject* offer = specialOfferBox.get(); offer && offer->activeSelf()) {
        offer->setActive(false);
        return;
    }
    sv::GameObject* list = heroRect.get();
    // A missing list counts as the top level too, so back still leads out of the market.
    if (!list || list->activeSelf()) {
        // Any value other than "title" and "stage" leads into a run.
        if (fromScene == "title")
            ClickToTitle();
        else if (fromScene == "stage")
            ClickToStage();
        else
            ClickPlay();
        return;
    }
    list->setActive(true);
    // The open page is not remembered, so all of them are hidden.
    for (const auto& page : characterScrollRects)
        if (sv::GameObject* p = page.get()) p->setActive(false);
    playShiftSound();
}

void MarketEventHandler::ClickPlay() { Config::LoadLevel("Main"); }
void MarketEventHandler::ClickToTitle() { Config::LoadLevel("Title"); }
void MarketEventHandler::ClickToStage() { Config::LoadLevel("Stage"); }

void MarketEventHandler::ClickBuyCoin() {
    playTouchSound();
    // Stored before loading, so that the coin shop finds it when it opens.
    BuyCoinEventHandler::fromScene = "Market";
    Config::LoadLevel("BuyCoin");
}

void MarketEventHandler::ClickFreeCoin() {
    playTouchSound();
    Config::fromSceneToFree = "market";
    Config::LoadLevel("FreeCoin");
}

void MarketEventHandler::ClickToRate() {
    if (Config::isIOS())
        openLinkForPlayer(engine(), Config::rateiOSURL);
    else if (Config::isAndroid())
        openLinkForPlayer(engine(), Config::rateAndroidURL);
    else
        openLinkForPlayer(engine(), Config::rateWebURL);
}

void MarketEventHandler::ClickShareFacebook() { openLinkForPlayer(engine(), Config::facebookShareURL); }
void MarketEventHandler::ClickShowLeaderBoard() { MyGamePlayService::showLeaderBoard(); }

// --- Pages and boxes ----------------------------------------------------------------

void MarketEventHandler::playEffect(const sv::ObjectRef& src) {
    if (!isSound) return;
    // A source without an object or without an audio component is simply silent.
    if (sv::GameObject* o = src.get(); o && o->audioIf()) o->audio().play();
}

void MarketEventHandler::playTouchSound() { playEffect(touchSound); }
void MarketEventHandler::playShiftSound() { playEffect(shiftSound); }

// Leaves no box highlighted, so a caller that changes the selection highlights its own box
// afterwards, as HeroSelectBox::ClickSelect does.
void MarketEventHandler::resetHeroBox() {
    for (const auto& r : heroBoxes)
        if (HeroSelectBox* b = r ? r->get<HeroSelectBox>() : nullptr) b->setNormal();
}

// Hides the list and shows one page. Other pages are not hidden here: the way to another page is
// back through the list, where ClickBack hides them all.
void MarketEventHandler::selectCharacterUpgradeBox(int boxIndex) {
    if (sv::GameObject* list = heroRect.get()) list->setActive(false);
    if (boxIndex >= 0 && size_t(boxIndex) < characterScrollRects.size())
        if (sv::GameObject* page = characterScrollRects[size_t(boxIndex)].get()) page->setActive(true);
}

void MarketEventHandler::updateHeroBoxSelectUI(int heroBoxIndex) {
    // The fighter's index is also its place in heroBoxes, so the boxes must be stored in that
    // order. An index outside the list does nothing.
    if (heroBoxIndex < 0 || size_t(heroBoxIndex) >= heroBoxes.size()) return;
    const sv::ObjectRef& r = heroBoxes[size_t(heroBoxIndex)];
    if (HeroSelectBox* b = r ? r->get<HeroSelectBox>() : nullptr) b->updateUI();
}

// --- Coins -------------------------------------------------------------------------------

bool MarketEventHandler::decreaseCoin(int numberOfCoins) {
    // The exact amount is enough: 1000 coins pay a price of 1000 and leave 0. On refusal nothing
    // changes apart from the message.
    if (totalCoin < numberOfCoins) {
        say(Config::tr("market.need_coins", {{"coins", std::to_string(numberOfCoins)}}));
        return false;
    }
    // The amount is widened to 64 bits before the minus sign, so the negation cannot overflow an
    // int.
    totalCoin = sat::addCoins(totalCoin, -int64_t(numberOfCoins));
    // Saved before returning true, so the payment is stored by the time the caller hands over what
    // was bought.
    saveTotalCoinToRef();
    updateUICoinAndLevel();
    return true;
}

// Levels 21 and 22 go by names; other levels show their number.
std::string MarketEventHandler::levelCaption(int level) {
    if (level == 21) return "God";
    if (level == 22) return "God SSJ";
    return std::to_string(level);
}

void MarketEventHandler::buySSJGoku(int level, int price, int cIndex) {
    const int owned = Config::getMaxSuperSaiyanLevelByIndex(cIndex);
    // The fusion needs both of its halves at the level first.
    const bool fusionBlocked = cIndex == 2 && (Config::getMaxSuperSaiyanLevelByIndex(0) < level ||
                                               Config::getMaxSuperSaiyanLevelByIndex(1) < level);
    playTouchSound();
    // The first failed check decides the message: the fusion's halves, then the previous level,
    // then the coins. Fighter 2 at level 5 is refused while fighter 0 has 6 but fighter 1 only 4.
    // With level 4 owned, level 6 fails as 4 < 5, while level 5 passes because 4 < 4 is false.
    if (fusionBlocked) {
        say(Config::tr("market.fusion_needs", {{"level", std::to_string(level)}}));
    } else if (owned < level - 1) {
        say(Config::tr("market.level_needed",
                       {{"previous", std::to_string(level - 1)}, {"level", std::to_string(level)}}));
    } else if (totalCoin < price) {
        say(Config::tr("market.not_enough"));
    } else {
        // Payment is taken and saved before the level is granted, and only in this branch, after
        // all checks have passed.
        totalCoin = sat::addCoins(totalCoin, -int64_t(price));
        saveTotalCoinToRef();
        Config::setMaxSuperSaiyanLevel(level, cIndex);
        if (level == 21) MyGamePlayService::reportArchivement(12);
        say(Config::tr("market.bought", {{"level", levelCaption(level)}}));
        playEffect(newLevelSound);
    }
    // Runs after refusals as well, where it just redraws the unchanged balance.
    updateUICoinAndLevel();
}

void MarketEventHandler::updateUICoinAndLevel() {
    if (sv::GameObject* t = txtCoin.get()) formatNumberInto(t->widget().text, totalCoin, "### ### ###");
}

void MarketEventHandler::updateUIExp() {
    if (sv::GameObject* t = expTxt.get()) formatNumberInto(t->widget().text, Config::getExp(), "D1");
}

// A missing entry counts as 0 coins. Adding 0 sends the stored value through the same helper as
// every later change of the balance.
void MarketEventHandler::loadScoreFromRef() { totalCoin = sat::addCoins(engine().prefs().getInt("total_coin", 0), 0); }

void MarketEventHandler::saveTotalCoinToRef() { engine().prefs().setInt("total_coin", totalCoin); }

// A setting that was never stored is passed on as "empty", which leaves the default to
// isSettingOn.
void MarketEventHandler::initSound() { isSound = Config::isSettingOn(engine().prefs().getString("sound_on", "empty")); }
