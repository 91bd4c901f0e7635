/*
 * Turns the economy's JSON text into fighter offers and coin packs. load reads the file within a
 * size limit and hands the text to parse, which gives up only on faults in the whole, such as
 * broken JSON or no fighters, and otherwise logs a bad entry and goes on. A true result can
 * therefore still come with error lines. Levels are numbered from firstLevel by position, and
 * those numbers are the keys into sales and captions.
 */
#include "screens/price_list.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/data_file.h"

namespace {

using nlohmann::json;

// A price list is a few kilobytes; a larger file is not one and is never read whole.
constexpr size_t kMaxPriceListBytes = 256 * 1024;

// A whole, non-negative number that fits 32 bits, or -1.
long long countOf(const json& v) {
    // Fractions and quoted numbers are refused, not converted: 1.5 and "5" both give -1, as does
    // 2147483648, one past the int limit. Callers can then narrow the result to int without loss.
    if (!v.is_number_integer() && !v.is_number_unsigned()) return -1;
    long long n = v.get<long long>();
    return n < 0 || n > 2147483647LL ? -1 : n;
}

// The sale class named in the file: "half", "30%", "free" (or the numbers 0, 1, 2).
int saleClass(const json& v) {
    // The results are LevelOffer's saleOffLevel codes, with 3 for the list price and -1 for
    // anything unknown.
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s == "half") return 0;
        if (s == "30%") return 1;
        if (s == "free") return 2;
        if (s == "none") return 3;
        return -1;
    }
    long long n = countOf(v);
    return n >= 0 && n <= 3 ? int(n) : -1;
}

}  // namespace

bool PriceList::load(const std::string& path, sv::Log& log) {
    // Only a regular file of a sane size: a pipe or a device at the path is never waited on.
    std::string text, why;
    switch (sv::readRegularFile(path, kMaxPriceListBytes, text, why)) {
        case sv::FileRead::Missing:
            log.error("Price list not read from " + path + ": missing");
            return false;
        case sv::FileRead::Refused:
            log.error("Price list not read from " + path + ": " + why);
            return false;
        case sv::FileRead::Ok:
            break;
    }
    return parse(text, path, log);
}

bool PriceList::parse(const std::string& text, const std::string& where, sv::Log& log) {
    // Cleared before any check, so a parse that fails leaves both lists empty rather than holding
    // the previous prices.
    fighters.clear();
    coinPacks.clear();
    // With exceptions turned off, malformed text comes back as a discarded value, which the check
    // below catches.
    json j = json::parse(text, nullptr, false);
    // Returns false so a fatal fault can be written as `return bad(...)`; for a single bad entry
    // the result is ignored and parsing continues.
    auto bad = [&](const std::string& why) {
        log.error("Price list " + where + ": " + why);
        return false;
    };
    if (j.is_discarded() || !j.is_object()) return bad("not a JSON object");
    long long first = j.contains("firstLevel") ? countOf(j["firstLevel"]) : 2;
    if (first < 0) return bad("firstLevel is not a whole number");
    const json captions = j.value("captions", json::object());
    const json list = j.value("fighters", json::array());
    if (!list.is_array() || list.empty()) return bad("no fighters");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& f = list[i];
        const std::string at = "fighter " + std::to_string(i);
        FighterOffer offer;
        // A placeholder is kept instead of dropping the entry, so every later fighter stays at its
        // index from the file.
        if (!f.is_object()) {
            bad(at + " is not an object; shown as coming soon");
            offer.comingSoon = true;
            fighters.push_back(offer);
            continue;
        }
        offer.name = f.value("name", std::string("Fighter ") + std::to_string(i + 1));
        offer.comingSoon = f.value("comingSoon", false);
        long long unlock = countOf(f.value("unlockPrice", json(0)));
        if (unlock < 0) {
            bad(at + ": unlockPrice is not a whole number of coins; shown as coming soon");
            offer.comingSoon = true;
        } else {
            offer.unlockPrice = int(unlock);
        }
        const json levels = f.value("levels", json::array());
        const json sales = f.value("sales", json::object());
        if (!levels.is_array()) bad(at + ": levels is not a list");
        // A `levels` that is not a list runs zero rounds, leaving the fighter with nothing to
        // upgrade but still present.
        for (size_t k = 0; levels.is_array() && k < levels.size(); ++k) {
            LevelOffer lv;
            // With firstLevel 2 and levels [500, 900], the 900 is at k = 1 and becomes level 3, so
            // its sale and caption are looked up under "3".
            lv.level = int(first + (long long)k);
            const std::string key = std::to_string(lv.level);
            long long price = countOf(levels[k]);
            if (price < 0) {
                bad(at + " level " + key + ": price is not a whole number of coins; not sold");
                lv.comingSoon = true;
            } else {
                lv.price = int(price);
            }
            // An unknown sale is only reported: saleOffLevel keeps its default 3 and the level
            // sells at list price.
            if (sales.is_object() && sales.contains(key)) {
                int c = saleClass(sales[key]);
                if (c < 0)
                    bad(at + " level " + key + ": unknown sale (use half, 30%, free)");
                else
                    lv.saleOffLevel = c;
            }
            if (captions.is_object() && captions.contains(key) && captions[key].is_string())
                lv.caption = captions[key].get<std::string>();
            offer.levels.push_back(lv);
        }
        fighters.push_back(std::move(offer));
    }
    const json packs = j.value("coinPacks", json::array());
    for (size_t i = 0; packs.is_array() && i < packs.size(); ++i) {
        const json& p = packs[i];
        // The object check comes first because value() throws on anything else. Missing coins
        // become null, which countOf turns into -1.
        long long coins = p.is_object() ? countOf(p.value("coins", json())) : -1;
        // Unlike a bad fighter, a bad pack is dropped, so positions in coinPacks may differ from
        // those in the file.
        if (!p.is_object() || !p.contains("id") || !p["id"].is_string() || coins <= 0) {
            bad("coin pack " + std::to_string(i) + " needs an id and a positive number of coins; left out");
            continue;
        }
        coinPacks.push_back({p["id"].get<std::string>(), int(coins), p.value("price", std::string())});
    }
    return true;
}
