/*
 * Prices one transformation level and offers it for sale. On start the sale class turns the list
 * price into the price in effect, which is kept in price_ for both the caption and the purchase.
 * Pressing buy hands level, price and fighter to the market, which decides and stores the result
 * in Config. The box then rereads Config to set its button and has the fighter's select box
 * refreshed.
 */
#include "screens/hero_upgrade_box.h"

#include "core/config.h"
#include "core/number_format.h"
#include "screens/market_event_handler.h"

const sv::ClassInfo& HeroUpgradeBox::describe() {
    using H = HeroUpgradeBox;
    static const sv::ClassInfo info = sv::ClassInfo("HeroUpgradeBox", &sv::Behaviour::describe())
                                          .field("characterIndex", &H::characterIndex)
                                          .field("ssjLevel", &H::ssjLevel)
                                          .field("ssjPrice", &H::ssjPrice)
                                          .field("saleOffLevel", &H::saleOffLevel)
                                          .field("customLevelString", &H::customLevelString)
                                          .field("isComingSoon", &H::isComingSoon)
                                          .field("saleSigns", &H::saleSigns)
                                          .field("buyBtn", &H::buyBtn)
                                          .field("levelTxt", &H::levelTxt)
                                          .field("priceTxt", &H::priceTxt)
                                          .field("price", &H::price_)
                                          .op("_updatePrice", &H::_updatePrice)
                                          .op("_updateUI", &H::_updateUI)
                                          .op("ClickBuySSJ", &H::ClickBuySSJ);
    return info;
}
SV_BEHAVIOUR(HeroUpgradeBox)

void HeroUpgradeBox::start() {
    // Sets price_, which stays 0 until then; ClickBuySSJ charges whatever it holds. Call it again
    // after changing ssjPrice or saleOffLevel.
    _updatePrice();
    _updateUI();
}

void HeroUpgradeBox::_updatePrice() {
    // Every mark is hidden first, so at most one is left showing.
    for (const auto& s : saleSigns)
        if (sv::GameObject* o = s.get()) o->setActive(false);
    price_ = salePrice(ssjPrice, saleOffLevel);
    // Classes 0 to 2 double as indices into saleSigns; anything else shows no mark.
    const int shownSign = saleOffLevel >= 0 && saleOffLevel <= 2 ? saleOffLevel : -1;
    if (shownSign >= 0 && size_t(shownSign) < saleSigns.size())
        if (sv::GameObject* o = saleSigns[size_t(shownSign)].get()) o->setActive(true);
    sv::GameObject* t = priceTxt.get();
    if (!t) return;
    // A list price of 0 outside a sale also reads as free. In classes 0 and 1 the caption is
    // always the number, even when it comes to 0.
    const bool free = saleOffLevel == 2 || (saleOffLevel != 0 && saleOffLevel != 1 && price_ == 0);
    if (free)
        t->widget().text = Config::tr("market.free");
    else
        formatNumberInto(t->widget().text, price_, "### ###");
}

int HeroUpgradeBox::salePrice(int listPrice, int saleClass) {
    // The sale prices are single-precision products, truncated toward zero.
    switch (saleClass) {
        case 0:
            return int(float(listPrice) * 0.5f);
        case 1:
            // The player pays 30 % of the list price, not 30 % less: 999 gives 299.7, cut to 299.
            return int(float(listPrice) * 0.3f);
        case 2:
            return 0;
        default:
            return listPrice;
    }
}

void HeroUpgradeBox::_updateUI() {
    if (sv::GameObject* t = levelTxt.get())
        t->widget().text = customLevelString.empty() ? std::to_string(ssjLevel) : customLevelString;
    // Compares only with the highest level owned. With level 4 owned, the buttons for 5 and 9 are
    // both usable, and the market turns 9 down because 8 is missing.
    if (sv::GameObject* b = buyBtn.get())
        b->widget().interactable = Config::getMaxSuperSaiyanLevelByIndex(characterIndex) < ssjLevel && !isComingSoon;
}

void HeroUpgradeBox::ClickBuySSJ() {
    MarketEventHandler* m = MarketEventHandler::instance.get();
    if (!m) return;
    // Returns nothing, so the lines below read the outcome from Config and are harmless after a
    // refusal.
    m->buySSJGoku(ssjLevel, price_, characterIndex);
    _updateUI();
    m->updateHeroBoxSelectUI(characterIndex);
}
