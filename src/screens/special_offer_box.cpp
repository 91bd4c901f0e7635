/*
 * Carries the offer from a stored flag to a paid reward. Waking fills the links, show opens the
 * box only while the flag is not 1, and ClickInstall opens the link for the running platform. When
 * the link opens, the flag is stored and a timer runs showGot1000coins, which adds the reward to
 * the stored total and then brings the displays and an open market into line. Both sounds depend
 * on isSound, which initSound refreshes from the stored setting.
 */
#include "screens/special_offer_box.h"

#include "core/config.h"
#include "core/number_format.h"
#include "core/saturate.h"
#include "screens/market_event_handler.h"

const sv::ClassInfo& SpecialOfferBox::describe() {
    using S = SpecialOfferBox;
    static const sv::ClassInfo info = sv::ClassInfo("SpecialOfferBox", &sv::Behaviour::describe())
                                          .field("coinTxt", &S::coinTxt)
                                          .field("infoTxt", &S::infoTxt)
                                          .field("installBtn", &S::installBtn)
                                          .field("closeBtn", &S::closeBtn)
                                          .field("touchSound", &S::touchSound)
                                          .field("refillSound", &S::refillSound)
                                          .field("isSound", &S::isSound)
                                          .field("androidURL", &S::androidURL)
                                          .field("iosURL", &S::iosURL)
                                          .field("otherURL", &S::otherURL)
                                          .op("show", &S::show)
                                          .op("ClickInstall", &S::ClickInstall)
                                          .op("showGot1000coins", &S::showGot1000coins)
                                          .op("ClickClose", &S::ClickClose);
    return info;
}
SV_BEHAVIOUR(SpecialOfferBox)

namespace {
// A reference that resolves to no object, or to one without audio, is passed over silently.
void playSource(const sv::ObjectRef& r) {
    if (sv::GameObject* o = r.get(); o && o->audioIf()) o->audio().play();
}
}  // namespace

// Overwrites the three link fields on waking, so a value they were given earlier does not last.
void SpecialOfferBox::awake() {
    Config::bind(engine());
    androidURL = Config::pebblewingAndroidURL;
    iosURL = Config::pebblewingiOSURL;
    otherURL = Config::pebblewingWebURL;
}

// A missing entry reads as 0, so a new player still gets the offer; a stored 1 ends it.
bool SpecialOfferBox::isNeedToShow() { return engine().prefs().getInt("is_install_pebblewing", 0) != 1; }

void SpecialOfferBox::show() {
    if (!isNeedToShow()) return;
    gameObject().setActive(true);
    playButtonTouch();
}

void SpecialOfferBox::initSound() { isSound = Config::isSettingOn(engine().prefs().getString("sound_on", "empty")); }

void SpecialOfferBox::playButtonTouch() {
    if (isSound) playSource(touchSound);
}

void SpecialOfferBox::playPowerRefill() {
    if (isSound) playSource(refillSound);
}

void SpecialOfferBox::ClickInstall() {
    // Followed already (a second tap before the reward shows, or in the same frame): it pays once.
    if (!isNeedToShow() || isInvoking("showGot1000coins")) return;
    const std::string& link = Config::isAndroid() ? androidURL : Config::isIOS() ? iosURL : otherURL;
    if (!engine().openURL(link)) {
        if (sv::GameObject* t = infoTxt.get()) t->widget().text = Config::tr("offer.no_browser");
        return;
    }
    // Stored only after the link has opened, so a failed open leaves the offer free for another
    // try. From here isNeedToShow turns further taps away, even before the timer has paid.
    engine().prefs().setInt("is_install_pebblewing", 1);
    if (sv::GameObject* b = installBtn.get()) b->widget().interactable = false;
    invoke("showGot1000coins", 0.5f);
}

void SpecialOfferBox::showGot1000coins() {
    if (sv::GameObject* t = infoTxt.get()) t->widget().text = Config::tr("offer.got");
    bool held = false;
    // A stored 250 becomes 1250. The sum goes through addCoins instead of a plain +, and when the
    // total is held at its limit the flag lets the log say so.
    int total = sat::addCoins(engine().prefs().getInt("total_coin", 0), kReward, &held);
    if (held) engine().log().info("Coin total held at its limit: " + std::to_string(total));
    engine().prefs().setInt("total_coin", total);
    if (sv::GameObject* t = coinTxt.get()) formatNumberInto(t->widget().text, total, "### ### ###");
    playPowerRefill();
    if (sv::GameObject* b = installBtn.get()) b->widget().interactable = false;
    // The market under the box keeps a working copy of the total: it must take the reward in,
    // or its next purchase would write the old total back over it.
    if (MarketEventHandler* m = MarketEventHandler::instance.get()) {
        // Has to come after the new total is stored above, since that is what the market reads,
        // and before its counters are redrawn from the copy.
        m->loadScoreFromRef();
        m->updateUICoinAndLevel();
    }
}

void SpecialOfferBox::ClickClose() {
    playButtonTouch();
    gameObject().setActive(false);
}
