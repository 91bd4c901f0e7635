#pragma once
// The economy's tuning data: what the market sells and what the coin shop
// offers, read from one data file ("economy.json", format in docs/CONTENT.md).
// The market scene turns it into its boxes; the balance work reads the same
// file. A file that cannot be used gives an empty list and one error line per
// fault: the market then sells nothing rather than at a wrong price, and no
// coin is ever lost to a bad file.
#include <string>
#include <vector>

namespace sv {
class Log;
}

// One level for sale on a fighter's upgrade page.
struct LevelOffer {
    int level = 0;            // the transformation level sold
    int price = 0;            // list price in coins
    int saleOffLevel = 3;     // 0 half price, 1 30 % of the price, 2 free, 3 (or other) list price
    std::string caption;      // shown instead of the number ("God"); empty for the number
    bool comingSoon = false;  // shown but not sold
};

// One fighter of the market.
struct FighterOffer {
    std::string name;         // shown on the fighter's box
    int unlockPrice = 0;      // coins to unlock (fighter 0 is always unlocked)
    bool comingSoon = false;  // a placeholder box
    std::vector<LevelOffer> levels;
};

// One pack of the coin shop.
struct CoinPack {
    std::string id;     // the store's product identifier
    int coins = 0;      // coins credited
    std::string price;  // list price shown when the store gives none
};

struct PriceList {
    std::vector<FighterOffer> fighters;
    std::vector<CoinPack> coinPacks;

    // Reads the file; false (and error lines) when it is missing or malformed as a whole.
    // Single bad entries are reported and left out (a level becomes "coming soon").
    bool load(const std::string& path, sv::Log& log);
    // Parses JSON text the same way (`where` names it in the error lines).
    bool parse(const std::string& text, const std::string& where, sv::Log& log);
};
