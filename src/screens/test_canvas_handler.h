#pragma once
// The test screen, a diagnostic page reached by name: it shows the stored coin
// total, can add coins to it, and opens the gallery of every fighter look and
// boss. Its coin figure is a working copy that is read from and written back
// to the store.
#include "platform/core/engine.h"

class TestCanvasHandler : public sv::BehaviourOf<TestCanvasHandler> {
public:
    int totalCoin = 0;      // working copy of "total_coin"
    sv::ObjectRef infoTxt;  // the coin line

    // Reads the coins and shows them.
    void start() override;
    void loadScoreFromRef();    // totalCoin from the store
    void saveTotalCoinToRef();  // totalCoin into the store
    void updateUI();            // "Total coins: " and the figure
    void ClickShopNow();        // the gallery, loaded directly
    void ClickAddCoins(int n);  // adds n coins (1000 without a number) and stores them
    void ClickToTitle();        // the title
    static const sv::ClassInfo& describe();
};
