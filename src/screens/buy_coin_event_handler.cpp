/*
 * Sells coin packs and makes sure each purchase is paid out once, even if the game stops halfway.
 * New purchases and those still pending from earlier both go through credit, which writes the
 * coins with a mark for the transaction, flushes, and only then acknowledges to the store. A
 * purchase that fails before that point stays unacknowledged and can be credited later. The price
 * list must be loaded first, since credit looks up the pack's coins there.
 */
#include "screens/buy_coin_event_handler.h"

#include "core/config.h"
#include "core/number_format.h"
#include "core/saturate.h"

sv::Handle<BuyCoinEventHandler> BuyCoinEventHandler::instance;
std::string BuyCoinEventHandler::fromScene = "Market";

const sv::ClassInfo& BuyCoinEventHandler::describe() {
    using B = BuyCoinEventHandler;
    static const sv::ClassInfo info = sv::ClassInfo("BuyCoinEventHandler", &sv::Behaviour::describe())
                                          .global("fromScene", &B::fromScene)
                                          .field("txtCoin", &B::txtCoin)
                                          .field("statusTxt", &B::statusTxt)
                                          .field("packPriceTxts", &B::packPriceTxts)
                                          .field("touchSound", &B::touchSound)
                                          .field("buySound", &B::buySound)
                                          .field("totalCoin", &B::totalCoin)
                                          .field("isSound", &B::isSound)
                                          .field("packBuyBtns", &B::packBuyBtns)
                                          .op("ClickBuyPack", &B::ClickBuyPack)
                                          .op("ClickBack", &B::ClickBack)
                                          .op("creditPending", &B::creditPending)
                                          .op("updateUI", &B::updateUI)
                                          .instance(&B::instance);
    return info;
}
SV_BEHAVIOUR(BuyCoinEventHandler)

void BuyCoinEventHandler::awake() {
    if (!sv::claimInstance(instance, this)) return;
    Config::bind(engine());
}

void BuyCoinEventHandler::start() {
    // An object that lost the claim in awake must not set the catalogue or credit purchases a
    // second time.
    if (instance.get() != this) return;
    isSound = Config::isSettingOn(engine().prefs().getString("sound_on", "empty"));
    prices_.load(engine().dataFile("economy.json"), engine().log());
    std::vector<sv::StoreProduct> catalogue;
    for (const CoinPack& p : prices_.coinPacks) catalogue.push_back({p.id, p.price});
    engine().store().setCatalogue(std::move(catalogue));
    // Labels pair with packs by position, and the loop stops at the shorter list, so a missing
    // label or pack is skipped.
    for (size_t i = 0; i < packPriceTxts.size() && i < prices_.coinPacks.size(); ++i)
        if (sv::GameObject* t = packPriceTxts[i].get())
            t->widget().text = engine().store().priceOf(prices_.coinPacks[i].id);
    if (!engine().store().available()) {
        for (const sv::ObjectRef& b : packBuyBtns)
            if (sv::GameObject* o = b.get()) o->widget().interactable = false;
        setStatus(Config::tr("shop.unavailable"));
    }
    // Needs prices_ loaded above. The updateUI after it is still required, because credit
    // refreshes the total only when it succeeds.
    creditPending();
    updateUI();
    engine().setTimeScale(1);
}

void BuyCoinEventHandler::update() {
    if (engine().input().backPressed() && !engine().isLoading()) ClickBack();
}

void BuyCoinEventHandler::playEffect(const sv::ObjectRef& src) {
    if (!isSound) return;
    if (sv::GameObject* o = src.get(); o && o->audioIf()) o->audio().play();
}

void BuyCoinEventHandler::setStatus(const std::string& text) {
    if (sv::GameObject* t = statusTxt.get()) t->widget().text = text;
}

void BuyCoinEventHandler::ClickBuyPack(int packIndex) {
    playEffect(touchSound);
    if (packIndex < 0 || size_t(packIndex) >= prices_.coinPacks.size()) return;
    // The answer may come after this screen is destroyed, so the callback holds a handle it can
    // test instead of a bare this.
    sv::Handle<BuyCoinEventHandler> self(this);
    engine().store().purchase(prices_.coinPacks[size_t(packIndex)].id, [self](const sv::StoreResult& r) {
        BuyCoinEventHandler* me = self.get();
        if (!me) return;  // the screen is gone; the store delivers the purchase again next time
        if (!r.ok) {
            me->setStatus(r.error);
            return;
        }
        // On a failed write credit has already put its own message in the status, which the thanks
        // must not replace.
        if (me->credit(r.purchase)) me->setStatus(Config::tr("shop.thanks"));
    });
}

std::string BuyCoinEventHandler::creditedKey(const std::string& transactionId) {
    return "purchase_credited_" + transactionId;
}

// Returns true only once the purchase is on disk and acknowledged. With 500 coins and a pack of
// 100, the first delivery stores 600 and the mark; a repeat finds the mark, adds nothing and just
// acknowledges.
bool BuyCoinEventHandler::credit(const sv::StorePurchase& purchase) {
    const CoinPack* pack = nullptr;
    for (const CoinPack& p : prices_.coinPacks)
        if (p.id == purchase.productId) pack = &p;
    // Returning without an acknowledgement leaves the purchase pending, so a later price list that
    // has the product can still credit it.
    if (!pack) {
        engine().log().error("Purchase " + purchase.transactionId + " of an unknown product " + purchase.productId +
                             " is kept with the store");
        return false;
    }
    sv::PrefsStore& prefs = engine().prefs();
    const std::string key = creditedKey(purchase.transactionId);
    if (prefs.getInt(key, 0) != 1) {
        bool held = false;
        // A total that hits the limit still counts as credited: the mark is written and the
        // purchase acknowledged, with only a log line to show for it.
        int total = sat::addCoins(prefs.getInt("total_coin", 0), pack->coins, &held);
        if (held) engine().log().info("Coin total held at its limit: " + std::to_string(total));
        // One write, made now: the coins and the mark of the transaction reach the disk
        // together or not at all, and before the store is told.
        prefs.setInts({{"total_coin", total}, {key, 1}});
        // After a failed flush the coins and the mark both remain in memory, so a retry takes the
        // branch below and does not add the coins again.
        if (!prefs.flush()) {
            setStatus(Config::tr("shop.not_saved"));
            return false;  // not acknowledged: the store delivers it again
        }
        playEffect(buySound);
    } else if (!prefs.flush()) {
        return false;  // marked in memory only so far: acknowledge once it is on the disk
    }
    // Must stay after the flush: if the store were told first and the game then stopped, the coins
    // would be lost with nothing left to redeliver.
    engine().store().acknowledge(purchase.transactionId);
    updateUI();
    return true;
}

void BuyCoinEventHandler::creditPending() {
    engine().store().pendingPurchases(pending_);
    // One purchase that fails does not stop the rest; its result is ignored here because it simply
    // stays pending.
    for (const sv::StorePurchase& p : pending_) credit(p);
}

void BuyCoinEventHandler::updateUI() {
    // Adding 0 puts the stored total through the same limit as a purchase, for display only;
    // nothing is written back.
    totalCoin = sat::addCoins(engine().prefs().getInt("total_coin", 0), 0);
    if (sv::GameObject* t = txtCoin.get()) formatNumberInto(t->widget().text, totalCoin, "### ### ###");
}

void BuyCoinEventHandler::ClickBack() {
    playEffect(touchSound);
    // Any value other than "FreeCoin" leads to the market, so an unexpected fromScene still has a
    // way out.
    Config::LoadLevel(fromScene == "FreeCoin" ? "FreeCoin" : "Market");
}
