#pragma once
// The "BuyCoin" screen: coin packs for sale through the platform's app store.
// A completed purchase is credited once: the new coin total and the mark of
// the transaction are written together in one store write before the store is
// told (acknowledge), so a game killed at any moment neither loses a purchase
// (the store delivers it again) nor pays it twice (the mark is there). Where
// the store sells nothing (a desktop without one), the price buttons are
// disabled and the status line says why before anything is pressed. Back
// returns to the screen that opened the shop.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "screens/price_list.h"

class BuyCoinEventHandler : public sv::BehaviourOf<BuyCoinEventHandler> {
public:
    static sv::Handle<BuyCoinEventHandler> instance;  // the one live instance (claimed on wake)
    static std::string fromScene;                     // the scene back returns to: "Market" or "FreeCoin"

    sv::ObjectRef txtCoin;                     // coin total, "### ### ###"
    sv::ObjectRef statusTxt;                   // the store's answer to the last purchase
    std::vector<sv::ObjectRef> packPriceTxts;  // each pack's price as the store shows it
    std::vector<sv::ObjectRef> packBuyBtns;    // each pack's price button (disabled where the store sells nothing)
    sv::ObjectRef touchSound, buySound;        // any button; coins credited
    int totalCoin = 0;                         // the stored total, as shown
    bool isSound = true;                       // effects allowed ("sound_on")

    // Claims the instance.
    void awake() override;
    // Reads the packs, shows their prices and credits what the store still holds for us.
    void start() override;
    // The back key runs the back action unless a scene is loading.
    void update() override;

    void ClickBuyPack(int packIndex);  // asks the store for a pack
    void ClickBack();                  // back to the screen that opened the shop
    // Credits a delivered purchase once and then acknowledges it; false for an unknown product.
    bool credit(const sv::StorePurchase& purchase);
    // Credits every purchase the store still holds.
    void creditPending();
    void updateUI();  // the coin label

    // The stored key that marks a transaction as credited.
    static std::string creditedKey(const std::string& transactionId);

    static const sv::ClassInfo& describe();

private:
    PriceList prices_;                        // the packs
    std::vector<sv::StorePurchase> pending_;  // reused for the store's pending purchases
    void playEffect(const sv::ObjectRef& src);
    void setStatus(const std::string& text);
};
