/*
 * Pays coins for link actions and watched interstitials, and keeps the total, the flags and the
 * cards in step with the prefs store. A link press goes through reward(), which sets a flag, adds
 * the coins, saves the total and schedules a message by name; that message then calls updateUI(),
 * so the screen catches up about a second after the store. An advertisement takes another path:
 * ClickFreeWatch() raises watching_, adClosed() pays, and a repeating tick counts the wait down.
 * start() must load the total and flags before updateUI() draws them.
 */
#include "screens/free_coin_event_handler.h"

#include <cmath>

#include "core/config.h"
#include "core/number_format.h"
#include "core/saturate.h"
#include "platform/services/ads.h"
#include "screens/buy_coin_event_handler.h"
#include "screens/message_box.h"

// Publishes fields and methods under text names. The strings matter as much as the code:
// invoke("messageGot500Coins") and invokeRepeating("waitAdsCountDown") here, and the button
// operations in the scene builder, refer to methods by these names, so a rename has to reach them
// all.
const sv::ClassInfo& FreeCoinEventHandler::describe() {
    using F = FreeCoinEventHandler;
    static const sv::ClassInfo info = sv::ClassInfo("FreeCoinEventHandler", &sv::Behaviour::describe())
                                          .field("txtCoin", &F::txtCoin)
                                          .field("shareBtn", &F::shareBtn)
                                          .field("likeBtn", &F::likeBtn)
                                          .field("gplusBtn", &F::gplusBtn)
                                          .field("tweetBtn", &F::tweetBtn)
                                          .field("gplusShareBtn", &F::gplusShareBtn)
                                          .field("rateBtn", &F::rateBtn)
                                          .field("pebblewingBtn", &F::pebblewingBtn)
                                          .field("gridmothBtn", &F::gridmothBtn)
                                          .field("watchBtn", &F::watchBtn)
                                          .field("watchTxt", &F::watchTxt)
                                          .field("touchSound", &F::touchSound)
                                          .field("messageBoxOb", &F::messageBoxOb)
                                          .field("totalCoin", &F::totalCoin)
                                          .field("isSound", &F::isSound)
                                          .field("isRated", &F::isRated)
                                          .field("isShared", &F::isShared)
                                          .field("isLiked", &F::isLiked)
                                          .field("isGplus", &F::isGplus)
                                          .field("isTweet", &F::isTweet)
                                          .field("isGplusShared", &F::isGplusShared)
                                          .field("waitAdsCount", &F::waitAdsCount)
                                          .field("noOfSecondsWaitToWatchVideo", &F::noOfSecondsWaitToWatchVideo)
                                          .field("rewardFreeWatch", &F::rewardFreeWatch)
                                          .op("ClickFreeRate", &F::ClickFreeRate)
                                          .op("ClickRate", &F::ClickRate)
                                          .op("ClickFreeShare", &F::ClickFreeShare)
                                          .op("ClickFreeLike", &F::ClickFreeLike)
                                          .op("ClickFreeGplus", &F::ClickFreeGplus)
                                          .op("ClickFreeGplusShare", &F::ClickFreeGplusShare)
                                          .op("ClickFreeTweet", &F::ClickFreeTweet)
                                          .op("ClickFreeGridmoth", &F::ClickFreeGridmoth)
                                          .op("ClickFreePebblewing", &F::ClickFreePebblewing)
                                          .op("ClickFreeWatch", &F::ClickFreeWatch)
                                          .op("waitAdsCountDown", &F::waitAdsCountDown)
                                          .op("waitUntilNextWatch", &F::waitUntilNextWatch)
                                          .op("countUntilAdsReady", &F::countUntilAdsReady)
                                          .op("messageGot500Coins", &F::messageGot500Coins)
                                          .op("messageGot700Coins", &F::messageGot700Coins)
                                          .op("showRateUsBox", &F::showRateUsBox)
                                          .op("ClickBuyCoin", &F::ClickBuyCoin)
                                          .op("ClickAccount", &F::ClickAccount)
                                          .op("ClickBack", &F::ClickBack)
                                          .op("updateUI", &F::updateUI);
    return info;
}
SV_BEHAVIOUR(FreeCoinEventHandler)

namespace {
// A reference that resolves to nothing is skipped, so a scene may leave out a button without every
// caller testing for it.
void setInteractable(const sv::ObjectRef& r, bool on) {
    if (sv::GameObject* o = r.get()) o->widget().interactable = on;
}
void setText(const sv::ObjectRef& r, const std::string& text) {
    if (sv::GameObject* o = r.get()) o->widget().text = text;
}
// A sister game's store page on this platform.
const std::string& storeLink(const std::string& ios, const std::string& android, const std::string& web) {
    // The result is one of the three arguments by reference, so it is valid only as long as that
    // argument. The web link serves whatever is neither iOS nor Android.
    return Config::isIOS() ? ios : Config::isAndroid() ? android : web;
}
}  // namespace

void FreeCoinEventHandler::start() {
    Config::bind(engine());
    loadScoreFromRef();
    if (sv::GameObject* box = messageBoxOb.get()) box->setActive(true);
    initSound();
    // The flags and the total have to be in their fields before updateUI(), which reads both to
    // draw the label and mark the cards.
    initFreeStuffs();
    updateUI();
    engine().setTimeScale(1);
    // The lambda captures this, so it must not outlive the screen. It is registered under the game
    // object's reference, the same key onDestroy() uses to remove it.
    engine().ads().on(sv::InterstitialAds::Event::Closed, sv::ObjectRef(&gameObject()), [this] { adClosed(); });
    resumeWatchWait();
}

void FreeCoinEventHandler::onDestroy() { engine().ads().removeHandlers(sv::ObjectRef(&gameObject())); }

void FreeCoinEventHandler::update() {
    // Back is ignored during a load, so a second press cannot ask for another scene while one is
    // already on its way.
    if (engine().input().backPressed() && !engine().isLoading()) ClickBack();
}

// Looked up afresh on each call; null when the reference is empty or its object has no MessageBox,
// which is why callers test the result before use.
MessageBox* FreeCoinEventHandler::messageBox() const {
    sv::GameObject* o = messageBoxOb.get();
    return o ? o->get<MessageBox>() : nullptr;
}

void FreeCoinEventHandler::playTouch() {
    if (!isSound) return;
    if (sv::GameObject* o = touchSound.get(); o && o->audioIf()) o->audio().play();
}

// --- Rewards -----------------------------------------------------------------------

bool FreeCoinEventHandler::openLink(const std::string& link) {
    // Only a true result from openURL counts as opened. reward(), install() and openRating() all
    // stop on false, so a failed link changes no flag and no coins.
    if (engine().openURL(link)) return true;
    if (MessageBox* box = messageBox()) box->showInfoBox(Config::tr("free.no_browser"), Config::tr("common.ok"));
    return false;
}

// The flag is passed as a member function, so one routine serves every link reward. It does not
// check whether the reward was already paid: each caller must do that first.
void FreeCoinEventHandler::reward(const std::string& link, void (FreeCoinEventHandler::*flag)(), const char* message,
                                  int coins) {
    // An empty link means there is nothing to open here, as when openRating() has already shown
    // the page. Leaving at this point keeps the flag unset, so the player can try again.
    if (!link.empty() && !openLink(link)) return;
    (this->*flag)();
    // Runs the named message method one second from now; by then the new total below is set, so
    // its updateUI() shows the paid amount.
    invoke(message, 1.0f);
    bool held = false;
    // A plain int sum could overflow: 2147483500 + 500 would need 2147484000, above the int
    // maximum of 2147483647. The helper stops at the limit instead and reports that through held.
    totalCoin = sat::addCoins(totalCoin, coins, &held);
    if (held) engine().log().info("Coin total held at its limit: " + std::to_string(totalCoin));
    saveTotalCoinToRef();
}

// The key must be the one that the flag setter writes. With a different key the test below would
// keep reading 0 and pay on each press.
void FreeCoinEventHandler::install(const std::string& link, const char* key, void (FreeCoinEventHandler::*flag)()) {
    // Read from the store because the install flags have no field. The first press finds 0, pays
    // 700 and stores 1; the next finds 1, opens the page and only says that the reward was taken.
    if (engine().prefs().getInt(key, 0) != 1) {
        reward(link, flag, "messageGot700Coins", kRewardInstall);
        return;
    }
    if (!openLink(link)) return;
    if (MessageBox* box = messageBox()) box->showInfoBox(Config::tr("free.install_taken"), Config::tr("common.ok"));
}

void FreeCoinEventHandler::ClickFreeRate() {
    // Must be read before openRating(), which sets isRated itself; read afterwards it would be 1
    // each time and the reward would never be paid.
    const bool paidBefore = isRated == 1;
    if (!openRating() || paidBefore) return;  // rated before: the page and the thanks only
    // The empty link keeps reward() from opening the rating page a second time. Setting the flag
    // again is harmless, as it just stores 1 once more.
    reward({}, &FreeCoinEventHandler::setIsRated, "messageGot500Coins", kRewardAction);
}

// This also sets the rated flag through openRating(), so a later press on the rating card counts
// as rated before and pays nothing.
void FreeCoinEventHandler::ClickRate() { openRating(); }

bool FreeCoinEventHandler::openRating() {
    const std::string& link = Config::isIOS()       ? Config::rateiOSURL
                              : Config::isAndroid() ? Config::rateAndroidURL
                                                    : Config::rateWebURL;
    // The flag is set only once the page has opened, so a failed attempt leaves the 500 coins
    // still to be earned.
    if (!openLink(link)) return false;
    setIsRated();
    if (MessageBox* box = messageBox()) box->showInfoBox(Config::tr("free.thanks_rating"), Config::tr("common.ok"));
    // Marks the rating card at once. In a first paid rating the coins are added after this, so the
    // label shows them only when the delayed message refreshes it.
    updateUI();
    return true;
}

// The five one-shot actions share this form. reward() sets the flag immediately, but the button is
// disabled only by the updateUI() in the delayed message, so the flag test has to cover the time
// between.
void FreeCoinEventHandler::ClickFreeShare() {
    if (isShared == 1) return;  // done already: a second press within the second pays nothing
    reward(Config::facebookShareURL, &FreeCoinEventHandler::setIsShared, "messageGot500Coins", kRewardAction);
}
void FreeCoinEventHandler::ClickFreeLike() {
    if (isLiked == 1) return;  // done already: a second press within the second pays nothing
    reward(Config::facebookPageURL, &FreeCoinEventHandler::setIsLiked, "messageGot500Coins", kRewardAction);
}
void FreeCoinEventHandler::ClickFreeGplus() {
    if (isGplus == 1) return;  // done already: a second press within the second pays nothing
    reward(Config::googlePlusURL, &FreeCoinEventHandler::setIsGplus, "messageGot500Coins", kRewardAction);
}
void FreeCoinEventHandler::ClickFreeGplusShare() {
    if (isGplusShared == 1) return;  // done already: a second press within the second pays nothing
    reward(Config::googlePlusShareURL, &FreeCoinEventHandler::setIsGplusShared, "messageGot500Coins", kRewardAction);
}
// The group's page: joining the maker's group is this button's reward.
void FreeCoinEventHandler::ClickFreeTweet() {
    if (isTweet == 1) return;  // done already: a second press within the second pays nothing
    reward(Config::facebookGroupURL, &FreeCoinEventHandler::setIsTweet, "messageGot500Coins", kRewardAction);
}
void FreeCoinEventHandler::ClickFreeGridmoth() {
    install(storeLink(Config::gridmothiOSURL, Config::gridmothAndroidURL, Config::gridmothWebURL),
            "is_install_gridmoth", &FreeCoinEventHandler::setIsInstallGridmoth);
}
void FreeCoinEventHandler::ClickFreePebblewing() {
    install(storeLink(Config::pebblewingiOSURL, Config::pebblewingAndroidURL, Config::pebblewingWebURL),
            "is_install_pebblewing", &FreeCoinEventHandler::setIsInstallPebblewing);
}

// Run by name a second after a 500-coin reward. A player who has not rated gets the rating box
// instead of the plain one; after the rating reward itself isRated is already 1, so the plain box
// appears.
void FreeCoinEventHandler::messageGot500Coins() {
    if (MessageBox* box = messageBox()) {
        if (isRated == 1)
            box->showInfoBox(Config::tr("free.got500"), Config::tr("common.ok"));
        else
            box->showRateUsBox(Config::tr("free.got500_rate"));
    }
    // Brings the label and the card in line with the reward that was stored a second earlier. It
    // stands outside the test so that it also happens without a message box.
    updateUI();
}

void FreeCoinEventHandler::messageGot700Coins() {
    if (MessageBox* box = messageBox()) box->showInfoBox(Config::tr("free.got700"), Config::tr("common.ok"));
    updateUI();
}

void FreeCoinEventHandler::showRateUsBox() {
    // The scene wires this box's rating button to ClickFreeRate(), so accepting it can still earn
    // the one-time rating reward.
    if (MessageBox* box = messageBox()) box->showRateUsBox(Config::tr("free.please_rate"));
}

// --- Watch button ------------------------------------------------------------------------

void FreeCoinEventHandler::ClickFreeWatch() {
    playTouch();
    sv::InterstitialAds& ads = engine().ads();
    // Checked before anything changes, so that the button is not disabled for an advertisement
    // that cannot be shown.
    if (!ads.isLoaded()) {
        // Nothing to show yet: say so; nothing is paid and the button stays usable.
        if (MessageBox* box = messageBox()) box->showInfoBox(Config::tr("free.no_video"), Config::tr("common.ok"));
        return;
    }
    // Blocks a second press while the advertisement is up. The button stays off through the
    // countdown too, until waitUntilNextWatch() enables it.
    setInteractable(watchBtn, false);
    // Raised before show() so that a close reported at any time from then on is recognised as this
    // button's.
    watching_ = true;
    ads.show();
}

void FreeCoinEventHandler::adClosed() {
    // The Closed event does not say who showed the advertisement, so one that was not started by
    // the watch button pays nothing here. Clearing the mark next makes one press pay at most once.
    if (!watching_) return;
    watching_ = false;
    bool held = false;
    totalCoin = sat::addCoins(totalCoin, rewardFreeWatch, &held);
    saveTotalCoinToRef();
    engine().prefs().flush();  // the reward is on the disk before it is announced
    updateUI();
    if (MessageBox* box = messageBox())
        box->showInfoBox(Config::tr("free.got_coins", {{"coins", std::to_string(rewardFreeWatch)}}),
                         Config::tr("common.ok"));
    waitAdsCount = noOfSecondsWaitToWatchVideo;
    // The end time is kept in Config rather than in this object, so a later visit can work out in
    // resumeWatchWait() how much of the wait is left.
    Config::watchReadyAt = engine().realTime() + noOfSecondsWaitToWatchVideo;
    setText(watchTxt, Config::tr("free.wait", {{"seconds", std::to_string(waitAdsCount)}}));
    // The first tick comes after one second, then one each second: with a wait of 20, the
    // twentieth tick brings the count to 0 as the stored end time is reached.
    invokeRepeating("waitAdsCountDown", 1, 1);
}

void FreeCoinEventHandler::resumeWatchWait() {
    // Capped at one full wait, so an end time further ahead cannot hold the button longer than a
    // fresh countdown would. Zero or less means the wait is over and the button stays as the scene
    // built it.
    const double left = std::min(Config::watchReadyAt - engine().realTime(), double(noOfSecondsWaitToWatchVideo));
    if (left <= 0) return;
    // Whole seconds on the caption, as a fresh countdown shows them; the first tick takes the part second.
    waitAdsCount = int(std::ceil(left));
    setInteractable(watchBtn, false);
    setText(watchTxt, Config::tr("free.wait", {{"seconds", std::to_string(waitAdsCount)}}));
    // With 12.3 seconds left the caption starts at 13 and the first tick comes after 12.3 - 12 =
    // 0.3 seconds. Twelve more whole seconds then end the count at 12.3. A whole number left, such
    // as 5, gives a first delay of 1.
    invokeRepeating("waitAdsCountDown", float(left - (waitAdsCount - 1)), 1);
}

// Counts first and draws afterwards, so the caption set when the wait began stands until the first
// tick. At 0 the repeat has to be cancelled, or it would go on into negative numbers and enable
// the button each second.
void FreeCoinEventHandler::waitAdsCountDown() {
    --waitAdsCount;
    setText(watchTxt, Config::tr("free.wait", {{"seconds", std::to_string(waitAdsCount)}}));
    if (waitAdsCount <= 0) {
        cancelInvoke("waitAdsCountDown");
        waitUntilNextWatch();
    }
}

void FreeCoinEventHandler::waitUntilNextWatch() {
    setInteractable(watchBtn, true);
    setText(watchTxt, Config::tr("free.view_ads"));
    // The touch sound serves here as a signal that the button is ready again, without any press.
    playTouch();
}

// --- Navigation ------------------------------------------------------------------------------

void FreeCoinEventHandler::ClickBuyCoin() {
    playTouch();
    // Set before the load, so that the coin shop can tell which screen it was opened from.
    BuyCoinEventHandler::fromScene = "FreeCoin";
    Config::LoadLevel("BuyCoin");
}

void FreeCoinEventHandler::ClickAccount() { engine().loadScene("Account"); }

void FreeCoinEventHandler::ClickBack() {
    playTouch();
    MessageBox* box = messageBox();
    // With a box open, back only dismisses it and stays on this screen; it takes another press to
    // leave. The back key follows the same path through update().
    if (box && box->isShowing()) {
        box->ClickOK();
        return;
    }
    // Only the exact text "title" leads to the title screen; any other value, an unset one
    // included, leads to the market.
    Config::LoadLevel(Config::fromSceneToFree == "title" ? "Title" : "Market");
}

// --- State -------------------------------------------------------------------------------------

void FreeCoinEventHandler::loadScoreFromRef() {
    // Adding 0 changes no valid total but passes the stored number through the same limits as a
    // reward, so a value out of range is corrected on loading.
    totalCoin = sat::addCoins(engine().prefs().getInt("total_coin", 0), 0);
}

void FreeCoinEventHandler::saveTotalCoinToRef() { engine().prefs().setInt("total_coin", totalCoin); }

void FreeCoinEventHandler::initSound() {
    // A missing setting is read as "empty", and Config::isSettingOn decides whether that counts as
    // on.
    isSound = Config::isSettingOn(engine().prefs().getString("sound_on", "empty"));
}

// A missing key reads as 0, meaning not taken yet. The two install flags are not loaded here,
// since install() and updateUI() read them straight from the store.
void FreeCoinEventHandler::initFreeStuffs() {
    sv::PrefsStore& p = engine().prefs();
    isRated = p.getInt("is_rated", 0);
    isShared = p.getInt("is_shared", 0);
    isLiked = p.getInt("is_liked", 0);
    isGplus = p.getInt("is_gplus", 0);
    isTweet = p.getInt("is_tweet", 0);
    isGplusShared = p.getInt("is_gplusshared", 0);
}

// Can be called at any time and repeatedly: it only disables buttons and marks cards whose flag is
// 1, and never turns either back.
void FreeCoinEventHandler::updateUI() {
    if (sv::GameObject* t = txtCoin.get()) formatNumberInto(t->widget().text, totalCoin, "### ### ###");
    const std::pair<const sv::ObjectRef*, int> oneShots[] = {{&shareBtn, isShared},
                                                             {&likeBtn, isLiked},
                                                             {&gplusBtn, isGplus},
                                                             {&tweetBtn, isTweet},
                                                             {&gplusShareBtn, isGplusShared}};
    for (const auto& [btn, flag] : oneShots)
        if (flag == 1) setInteractable(*btn, false);
    // Every taken reward says so on its card; the rate and install cards stay pressable for their pages.
    sv::PrefsStore& p = engine().prefs();
    // Pointers to the references let one loop handle all eight cards. The install flags come from
    // the store because no field mirrors them.
    const std::pair<const sv::ObjectRef*, int> taken[] = {{&shareBtn, isShared},
                                                          {&likeBtn, isLiked},
                                                          {&gplusBtn, isGplus},
                                                          {&tweetBtn, isTweet},
                                                          {&gplusShareBtn, isGplusShared},
                                                          {&rateBtn, isRated},
                                                          {&pebblewingBtn, p.getInt("is_install_pebblewing", 0)},
                                                          {&gridmothBtn, p.getInt("is_install_gridmoth", 0)}};
    for (const auto& [btn, flag] : taken) {
        sv::GameObject* card = btn->get();
        if (flag != 1 || !card) continue;
        // The child names must match those that the scene's card() builds: the card's own name
        // followed by ".reward" or ".coin". If either is not found, that part of the card is left
        // as it was.
        if (sv::GameObject* r = card->findChild(card->name() + ".reward")) {
            sv::Widget& w = r->widget();  // the whole row, centred, now that the coin is gone
            w.text = Config::tr("free.reward_taken");
            w.x = 0;
            // A card 330 wide gives a row of 300, centred on the card instead of the 140-wide
            // figure to the right of the coin. The text now covers the coin's place, so the coin
            // is hidden below.
            w.w = card->widget().w - 30;
            w.align = sv::TextAlign::Center;
        }
        if (sv::GameObject* c = card->findChild(card->name() + ".coin")) c->setActive(false);
    }
}

// Writes the field and the store together, so the running screen and the next visit agree. The
// field is null for flags that live only in the store.
void FreeCoinEventHandler::setFlag(const char* key, int* field) {
    if (field) *field = 1;
    engine().prefs().setInt(key, 1);
}

void FreeCoinEventHandler::setIsRated() { setFlag("is_rated", &isRated); }
void FreeCoinEventHandler::setIsShared() { setFlag("is_shared", &isShared); }
void FreeCoinEventHandler::setIsLiked() { setFlag("is_liked", &isLiked); }
void FreeCoinEventHandler::setIsGplus() { setFlag("is_gplus", &isGplus); }
void FreeCoinEventHandler::setIsTweet() { setFlag("is_tweet", &isTweet); }
void FreeCoinEventHandler::setIsGplusShared() { setFlag("is_gplusshared", &isGplusShared); }
void FreeCoinEventHandler::setIsInstallGridmoth() { setFlag("is_install_gridmoth", nullptr); }
void FreeCoinEventHandler::setIsInstallPebblewing() { setFlag("is_install_pebblewing", nullptr); }
