// "BuyCoin": the coin packs of the price list, each with the price the store
// shows, a status line for the store's answer, and back.
#include <string>

#include "core/config.h"
#include "core/scenes.h"
#include "screens/buy_coin_event_handler.h"
#include "screens/price_list.h"
#include "screens/screen_kit.h"
#include "screens/screen_shape.h"

namespace {

using namespace screenkit;
using sv::GameObject;

// Looks at how many digits are still to come and puts a space in front when that is a multiple of
// three: 12500 has five digits, so the space goes in at i = 2 and gives "12 500". The i > 0 test
// keeps 100 from starting with a space.
std::string grouped(int coins) {
    std::string digits = std::to_string(coins), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

void buildBuyCoin(sv::Engine& e) {
    // Needed only while the scene is built: what stays on the screen is label text and each
    // button's pack index.
    PriceList prices;
    prices.load(e.dataFile("economy.json"), e.log());

    backdrop(e, "BuyCoin.backdrop", "bg5");
    GameObject& root = e.create("BuyCoinEventHandler");
    auto* b = root.add<BuyCoinEventHandler>();
    b->touchSound = sound(e, root, "touchSound", "button_touch");
    b->buySound = sound(e, root, "buySound", "score_best", 1.0f);

    GameObject& back = roundButton(e, "BuyCoinEventHandler.backBtn", nullptr, 60, 664, 76, "ui/icon_home", "",
                                   "BuyCoinEventHandler.ClickBack");
    back.widget().anchor = sv::HAnchor::Left;
    label(e, "BuyCoin.title", nullptr, 0, 668, 500, 46, kGold, Config::tr("shop.title"));
    b->txtCoin = &coinCounter(e, "BuyCoinEventHandler.txtCoin", -60, 672);

    // With an empty price list the loop adds no panels, and the title, coin counter, back button
    // and status line still appear.
    const int n = int(prices.coinPacks.size());
    for (int i = 0; i < n; ++i) {
        const CoinPack& pack = prices.coinPacks[size_t(i)];
        const std::string name = "BuyCoinEventHandler.pack[" + std::to_string(i) + "]";
        // Centres the row on x = 0 with a gap of 30 between the 300-wide panels: three packs stand
        // at -330, 0 and 330, four at -495, -165, 165 and 495.
        const float x = (float(i) - float(n - 1) * 0.5f) * 330;
        GameObject& p = panel(e, name, nullptr, x, 360, 300, 400);
        // A heap of coins that grows with the pack.
        for (int k = 0; k <= i + 1 && k < 5; ++k)
            image(e, name + ".coin" + std::to_string(k), &p, float(k - (i + 1) * 0.5f) * 34, 90 + float(k % 2) * 14, 70,
                  70, "ui/icon_coin");
        label(e, name + ".coins", &p, 0, 6, 260, 40, kGold, grouped(pack.coins));
        label(e, name + ".caption", &p, 0, -36, 260, 22, kSoftWhite, Config::tr("shop.coins"));
        GameObject& buy = goldButton(e, name + ".buyBtn", &p, 0, -120, 220, 72, "", "BuyCoinEventHandler.ClickBuyPack");
        // Reaches ClickBuyPack as packIndex, so it must be the pack's place in the price list.
        buy.widget().arg = std::to_string(i);
        // Both lists grow once per pack in the same pass, so entry i of each belongs to pack i.
        b->packBuyBtns.push_back(&buy);
        b->packPriceTxts.push_back(&label(e, name + ".price", &buy, 0, 3, 200, 28, kInk));
    }
    b->statusTxt = &label(e, "BuyCoinEventHandler.statusTxt", nullptr, 0, 100, 1000, 26, kWhite);
}

}  // namespace

SV_SCENE_PART(BuyCoin, 10, buildBuyCoin)
SV_SCENE_PART(BuyCoin, 98, buildScreenShape)
