/*
 * Keeps a coin total in memory beside the stored "total_coin" value: start copies the store into
 * the member and shows it, and a tap changes the member first, then writes it back and redraws the
 * line.
 */
#include "screens/test_canvas_handler.h"

#include <string>

#include "core/saturate.h"

const sv::ClassInfo& TestCanvasHandler::describe() {
    using T = TestCanvasHandler;
    static const sv::ClassInfo info = sv::ClassInfo("TestCanvasHandler", &sv::Behaviour::describe())
                                          .field("totalCoin", &T::totalCoin)
                                          .field("infoTxt", &T::infoTxt)
                                          .op("loadScoreFromRef", &T::loadScoreFromRef)
                                          .op("saveTotalCoinToRef", &T::saveTotalCoinToRef)
                                          .op("updateUI", &T::updateUI)
                                          .op("ClickShopNow", &T::ClickShopNow)
                                          .op("ClickAddCoins", &T::ClickAddCoins)
                                          .op("ClickToTitle", &T::ClickToTitle);
    return info;
}
SV_BEHAVIOUR(TestCanvasHandler)

void TestCanvasHandler::start() {
    loadScoreFromRef();
    updateUI();
}

void TestCanvasHandler::loadScoreFromRef() { totalCoin = engine().prefs().getInt("total_coin", 0); }

void TestCanvasHandler::saveTotalCoinToRef() { engine().prefs().setInt("total_coin", totalCoin); }

void TestCanvasHandler::updateUI() {
    if (sv::GameObject* t = infoTxt.get()) t->widget().text = "Total coins: " + std::to_string(totalCoin);
}

void TestCanvasHandler::ClickShopNow() { engine().loadScene("AllSelection"); }

// Zero stands for "no number given": with 250 coins, a call with 0 stores and shows 1250. The sum
// starts from the member, not the store, so a value stored elsewhere since the last
// loadScoreFromRef would be overwritten. sat::add replaces a plain +, whose signed overflow is
// undefined.
void TestCanvasHandler::ClickAddCoins(int n) {
    totalCoin = sat::add(totalCoin, n == 0 ? 1000 : n);
    saveTotalCoinToRef();
    updateUI();
}

void TestCanvasHandler::ClickToTitle() { engine().loadSceneWithScreen("Title"); }
