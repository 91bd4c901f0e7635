// "FreeCoin": a board of one-tap rewards (rate, share, like, follow, post, join,
// the two sister games), the watch button, and the ways on to the coin shop and
// the account screen. Each card is a button; its caption and reward sit on it.
#include <string>

#include "core/config.h"
#include "core/scenes.h"
#include "platform/ui/ui.h"
#include "screens/free_coin_event_handler.h"
#include "screens/message_box.h"
#include "screens/screen_kit.h"
#include "screens/screen_shape.h"

namespace {

using namespace screenkit;
using sv::GameObject;

// The cards' width and the distance between columns: three 330-wide cards, narrower on a
// canvas too narrow for them (a 4:3 screen's), so the outer columns stay whole.
struct Grid {
    float cardW, step;
};
Grid grid(sv::Engine& e) {
    constexpr float kCardW = 330, kStep = 350, kGap = 14, kMargin = 16;
    const float room = e.ui().canvasWidth() - 2 * kMargin;
    if (room >= 2 * kStep + kCardW) return {kCardW, kStep};
    const float w = (room - 2 * kGap) / 3;
    return {w, w + kGap};
}

// One reward card: a golden button with its caption and the coins it pays.
GameObject& card(sv::Engine& e, const std::string& name, float x, float y, const std::string& caption,
                 const std::string& reward, const std::string& op) {
    const float w = grid(e).cardW;
    GameObject& b = goldButton(e, name, nullptr, x, y, w, 112, "", op);
    label(e, name + ".caption", &b, 0, 18, w - 30, 28, kInk, caption);
    // The coin beside the figure, never over its sign: the figure starts where the coin ends.
    image(e, name + ".coin", &b, -52, -24, 30, 30, "ui/icon_coin");
    label(e, name + ".reward", &b, 38, -24, 140, 24, {0.45f, 0.18f, 0.05f, 1}, reward, sv::TextAlign::Left);
    return b;
}

void buildFreeCoin(sv::Engine& e) {
    backdrop(e, "FreeCoin.backdrop", "bg1");
    GameObject& root = e.create("FreeCoinEventHandler");
    auto* f = root.add<FreeCoinEventHandler>();
    f->touchSound = sound(e, root, "touchSound", "button_touch");

    GameObject& back = roundButton(e, "FreeCoinEventHandler.backBtn", nullptr, 60, 664, 76, "ui/icon_home", "",
                                   "FreeCoinEventHandler.ClickBack");
    back.widget().anchor = sv::HAnchor::Left;
    label(e, "FreeCoin.title", nullptr, 0, 668, 500, 46, kGold, Config::tr("free.title"));
    f->txtCoin = &coinCounter(e, "FreeCoinEventHandler.txtCoin", -60, 672);

    const float step = grid(e).step;
    const float cols[3] = {-step, 0, step};
    const float rows[3] = {520, 385, 250};
    f->rateBtn = &card(e, "FreeCoinEventHandler.rateBtn", cols[0], rows[0], Config::tr("free.rate"), "+500",
                       "FreeCoinEventHandler.ClickFreeRate");
    f->shareBtn = &card(e, "FreeCoinEventHandler.shareBtn", cols[1], rows[0], Config::tr("free.share"), "+500",
                        "FreeCoinEventHandler.ClickFreeShare");
    f->likeBtn = &card(e, "FreeCoinEventHandler.likeBtn", cols[2], rows[0], Config::tr("free.like"), "+500",
                       "FreeCoinEventHandler.ClickFreeLike");
    f->gplusBtn = &card(e, "FreeCoinEventHandler.gplusBtn", cols[0], rows[1], Config::tr("free.follow"), "+500",
                        "FreeCoinEventHandler.ClickFreeGplus");
    f->gplusShareBtn = &card(e, "FreeCoinEventHandler.gplusShareBtn", cols[1], rows[1], Config::tr("free.post"), "+500",
                             "FreeCoinEventHandler.ClickFreeGplusShare");
    f->tweetBtn = &card(e, "FreeCoinEventHandler.tweetBtn", cols[2], rows[1], Config::tr("free.join"), "+500",
                        "FreeCoinEventHandler.ClickFreeTweet");
    f->pebblewingBtn = &card(e, "FreeCoinEventHandler.pebblewingBtn", cols[0], rows[2], Config::tr("free.pebblewing"),
                             "+700", "FreeCoinEventHandler.ClickFreePebblewing");
    f->gridmothBtn = &card(e, "FreeCoinEventHandler.gridmothBtn", cols[1], rows[2], Config::tr("free.gridmoth"), "+700",
                           "FreeCoinEventHandler.ClickFreeGridmoth");
    GameObject& watch =
        card(e, "FreeCoinEventHandler.watchBtn", cols[2], rows[2], "", "+30", "FreeCoinEventHandler.ClickFreeWatch");
    watch.widget().color = {0.6f, 0.95f, 1.0f, 1};
    f->watchBtn = &watch;
    f->watchTxt = watch.findChild("FreeCoinEventHandler.watchBtn.caption");
    f->watchTxt->widget().text = Config::tr("free.view_ads");

    goldButton(e, "FreeCoinEventHandler.buyCoinBtn", nullptr, -150, 100, 260, 72, Config::tr("free.buy_coins"),
               "FreeCoinEventHandler.ClickBuyCoin");
    goldButton(e, "FreeCoinEventHandler.accountBtn", nullptr, 150, 100, 260, 72, Config::tr("free.backup"),
               "FreeCoinEventHandler.ClickAccount");

    // Rating from the box is the rating card's action: it pays the same once.
    f->messageBoxOb = &buildMessageBox(e, "FreeCoinEventHandler.ClickFreeRate");
}

}  // namespace

SV_SCENE_PART(FreeCoin, 10, buildFreeCoin)
SV_SCENE_PART(FreeCoin, 98, buildScreenShape)
