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
    _updatePrice();
    _updateUI();
}

void HeroUpgradeBox::_updatePrice() {
    for (const auto& s : saleSigns)
        if (sv::GameObject* o = s.get()) o->setActive(false);
    int shownSign = -1;
    // The sale prices are single-precision products, truncated toward zero.
    switch (saleOffLevel) {
        case 0: price_ = int(float(ssjPrice) * 0.5f); shownSign = 0; break;
        case 1: price_ = int(float(ssjPrice) * 0.3f); shownSign = 1; break;
        case 2: price_ = 0; shownSign = 2; break;
        default: price_ = ssjPrice; break;
    }
    if (shownSign >= 0 && size_t(shownSign) < saleSigns.size())
        if (sv::GameObject* o = saleSigns[size_t(shownSign)].get()) o->setActive(true);
    sv::GameObject* t = priceTxt.get();
    if (!t) return;
    const bool free = saleOffLevel == 2 || (saleOffLevel != 0 && saleOffLevel != 1 && price_ == 0);
    if (free) t->widget().text = "FREE";
    else formatNumberInto(t->widget().text, price_, "### ###");
}

void HeroUpgradeBox::_updateUI() {
    if (sv::GameObject* t = levelTxt.get())
        t->widget().text = customLevelString.empty() ? std::to_string(ssjLevel) : customLevelString;
    if (sv::GameObject* b = buyBtn.get())
        b->widget().interactable = Config::getMaxSuperSaiyanLevelByIndex(characterIndex) < ssjLevel && !isComingSoon;
}

void HeroUpgradeBox::ClickBuySSJ() {
    MarketEventHandler* m = MarketEventHandler::instance.get();
    if (!m) return;
    m->buySSJGoku(ssjLevel, price_, characterIndex);
    _updateUI();
    m->updateHeroBoxSelectUI(characterIndex);
}
