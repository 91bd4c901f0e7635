#pragma once
// One transformation level for sale on a fighter's upgrade page: the level (or
// its name), the price in effect after its sale class, the sale mark, and a buy
// button that is usable only while the level is above the one owned. The
// purchase itself, with all its checks, is the market's.
#include <string>
#include <vector>

#include "platform/core/engine.h"

class HeroUpgradeBox : public sv::BehaviourOf<HeroUpgradeBox> {
public:
    int characterIndex = 0;                // the fighter the level belongs to
    int ssjLevel = 2;                      // the level sold
    int ssjPrice = 0;                      // list price
    int saleOffLevel = 3;                  // 0 half, 1 30 %, 2 free, other: list price
    std::string customLevelString;         // caption instead of the number ("God")
    bool isComingSoon = false;             // shown, not sold
    std::vector<sv::ObjectRef> saleSigns;  // marks: half price, 30 %, free
    sv::ObjectRef buyBtn;                  // buys the level
    sv::ObjectRef levelTxt, priceTxt;      // level caption, price caption

    // Works out the price, then shows the box.
    void start() override;

    void _updatePrice();                  // price in effect and its mark
    void _updateUI();                     // caption and whether the level can be bought
    void ClickBuySSJ();                   // asks the market to sell this level
    int price() const { return price_; }  // the price in effect
    // The price a list price costs in a sale class (single-precision products, truncated).
    static int salePrice(int listPrice, int saleClass);

    static const sv::ClassInfo& describe();

private:
    int price_ = 0;  // the price in effect, set by _updatePrice
};
