// "Market": the fighter list and one upgrade page per fighter, built from the
// price list in the data file "economy.json". The scene opens with the list
// showing and every page hidden; the controller then picks the page to open.
// Each fighter box and each level box is its own object carrying its behaviour,
// and its buttons name that object as their target.
#include <algorithm>
#include <string>

#include "core/config.h"
#include "core/scene_kit.h"
#include "core/scenes.h"
#include "platform/ui/ui.h"
#include "screens/hero_select_box.h"
#include "screens/hero_upgrade_box.h"
#include "screens/market_event_handler.h"
#include "screens/message_box.h"
#include "screens/price_list.h"
#include "screens/screen_kit.h"
#include "screens/screen_shape.h"
#include "screens/special_offer_box.h"

namespace {

using namespace screenkit;
using sv::GameObject;

// Boxes are placed by their centres, so the step is the box width plus the gap: 198 - 186 leaves
// 12 units between neighbours. Widening a box without raising the step makes the boxes overlap.
constexpr float kBoxW = 186, kBoxH = 440, kBoxStep = 198;
constexpr float kLevelW = 160, kLevelH = 330, kLevelStep = 172;
constexpr sv::Color kBoxColor{0.16f, 0.12f, 0.30f, 0.94f};
constexpr sv::Color kSelectedColor{0.52f, 0.36f, 0.06f, 0.96f};

// Builds the object names, for example indexed("HeroSelectBox", 2) gives "HeroSelectBox[2]". The
// fighter boxes use the result as their buttons' target too, so it has to stay different for each
// fighter.
std::string indexed(const char* base, int i) { return std::string(base) + "[" + std::to_string(i) + "]"; }

GameObject& fill(sv::Engine& e, const std::string& name, GameObject* parent, float w, float h, sv::Color c) {
    GameObject& o = group(e, name, parent, 0, 0, w, h);
    o.widget().fill = true;
    o.widget().color = c;
    return o;
}

// One fighter on the list.
void fighterBox(sv::Engine& e, MarketEventHandler& m, GameObject& view, int i, const FighterOffer& f, float x) {
    // This one string names the box object, prefixes its children and is the target of its three
    // buttons; they must all keep using it or a click no longer finds its box.
    const std::string name = indexed("HeroSelectBox", i);
    GameObject& o = group(e, name, &view, x, 0, kBoxW, kBoxH);
    auto* box = o.add<HeroSelectBox>();
    // The index also picks the portrait below, and it has to equal the box's place in m.heroBoxes,
    // which the controller reads by fighter index.
    box->characterIndex = i;
    box->unlockPrice = f.unlockPrice;
    box->isComingSoon = f.comingSoon;
    box->bg = &fill(e, name + ".bg", &o, kBoxW, kBoxH, kBoxColor);
    // Same size as the normal background and made after it, so when shown it covers that one
    // completely; it starts hidden, so a new box looks unselected.
    box->bgSelected = &fill(e, name + ".bgSelected", &o, kBoxW, kBoxH, kSelectedColor);
    box->bgSelected->setActive(false);
    label(e, name + ".name", &o, 0, 190, kBoxW - 10, 26, kWhite, f.name);
    // The fighter in flight: drawn black, it is the silhouette of a locked fighter.
    const std::string look = "heroes/hero" + std::to_string(i) + "/lv0";
    box->heroImg = &image(e, name + ".heroImg", &o, 0, 92, 170, 170, look.c_str());
    box->levelTxt = &label(e, name + ".levelTxt", &o, 0, -4, kBoxW - 10, 24, kGold,
                           Config::tr("market.level_now", {{"level", "1"}}));
    // The button's own caption stays empty because the wording is a separate child label, which
    // the box holds as selectTxt.
    GameObject& select = goldButton(e, name + ".selectButton", &o, 0, -76, 166, 60, "", "HeroSelectBox.ClickSelect");
    // The operation gives only the class and method, and every fighter has such a box; the target
    // says which of them gets the click.
    select.widget().target = name;
    box->selectButton = &select;
    box->selectTxt = &label(e, name + ".selectTxt", &select, 0, 3, 150, 22, kInk, Config::tr("market.select"));
    GameObject& upgrade = goldButton(e, name + ".upgradeButton", &o, 0, -150, 166, 60, Config::tr("market.upgrade"),
                                     "HeroSelectBox.ClickUpgrade");
    upgrade.widget().target = name;
    upgrade.widget().color = {0.55f, 0.95f, 1.0f, 1};
    box->upgradeButton = &upgrade;
    // This button shares its space with the select button: it covers y -121 to -59, select covers
    // -106 to -46. The price below likewise overlaps the upgrade button. The unlock pair and the
    // select pair are therefore meant to be shown one at a time, and the box holds all four so it
    // can switch them.
    GameObject& unlock = goldButton(e, name + ".unlockBtn", &o, 0, -90, 166, 62, Config::tr("market.unlock"),
                                    "HeroSelectBox.ClickUnlock");
    unlock.widget().target = name;
    box->unlockBtn = &unlock;
    // The coin icon and the number hang under one group, so showing or hiding the group handles
    // both.
    GameObject& price = group(e, name + ".unlockPriceTxt", &o, 0, -160, 170, 44);
    image(e, name + ".unlockPriceTxt.icon", &price, -58, 0, 36, 36, "ui/icon_coin");
    box->unlockPriceTxt = &price;
    box->unlockPriceNumber = &label(e, name + ".unlockPriceNumber", &price, 18, 0, 120, 28, kGold, "0");
    // A fighter that is not out yet still gets all its widgets, so the box's references are set,
    // but the four controls are hidden and a caption takes their place.
    if (f.comingSoon) {
        label(e, name + ".comingSoon", &o, 0, -110, kBoxW - 10, 24, kSoftWhite, Config::tr("market.coming_soon"));
        select.setActive(false);
        upgrade.setActive(false);
        unlock.setActive(false);
        price.setActive(false);
    }
    // Appended for every fighter, coming soon or not; skipping one would shift the index of all
    // that follow.
    m.heroBoxes.push_back(&o);
}

// One level for sale on a fighter's page.
void levelBox(sv::Engine& e, GameObject& view, int fighter, const LevelOffer& lv, float x) {
    // Fighter 2's level 3 becomes "HeroUpgradeBox[2][3]". The second number is the level itself,
    // not the position in the row, so a fighter's offers need distinct levels for their buy
    // buttons to have distinct targets.
    const std::string name = "HeroUpgradeBox[" + std::to_string(fighter) + "][" + std::to_string(lv.level) + "]";
    GameObject& o = group(e, name, &view, x, 0, kLevelW, kLevelH);
    auto* box = o.add<HeroUpgradeBox>();
    box->characterIndex = fighter;
    // The offer is handed to the box as plain fields; the level and price labels below are created
    // without text and given to the box along with them.
    box->ssjLevel = lv.level;
    box->ssjPrice = lv.price;
    box->saleOffLevel = lv.saleOffLevel;
    box->customLevelString = lv.caption;
    box->isComingSoon = lv.comingSoon;
    fill(e, name + ".bg", &o, kLevelW, kLevelH, kBoxColor);
    label(e, name + ".caption", &o, 0, 128, kLevelW - 10, 18, kSoftWhite, Config::tr("market.level"));
    box->levelTxt = &label(e, name + ".levelTxt", &o, 0, 98, kLevelW - 10, 32, kGold);
    const std::string look = "heroes/hero" + std::to_string(fighter) + "/lv" + std::to_string(lv.level);
    image(e, name + ".look", &o, 0, 14, 136, 136, look.c_str());
    image(e, name + ".coin", &o, -52, -72, 30, 30, "ui/icon_coin");
    box->priceTxt = &label(e, name + ".priceTxt", &o, 14, -72, 110, 26, kGold);
    GameObject& buy =
        goldButton(e, name + ".buyBtn", &o, 0, -128, 130, 54, Config::tr("market.buy"), "HeroUpgradeBox.ClickBuySSJ");
    buy.widget().target = name;
    box->buyBtn = &buy;
    // Only the caption is added here. Unlike on a fighter box, the buy button is not hidden at
    // this point; the box learns of the state through isComingSoon.
    if (lv.comingSoon)
        label(e, name + ".soon", &o, 0, -100, kLevelW - 10, 18, kSoftWhite, Config::tr("market.coming_soon"));
    // The sale marks: half price, 30 % of the price, free.
    const struct {
        const char* text;
        sv::Color color;
    } marks[3] = {
        {"-50%", {0.9f, 0.25f, 0.32f, 1}}, {"-70%", {0.9f, 0.25f, 0.32f, 1}}, {"market.free", {0.3f, 0.72f, 0.36f, 1}}};
    // The three marks lie on the same spot at the top edge and all start hidden, so only one
    // should be shown at a time. Their order in saleSigns is fixed: 0 is half price, 1 is 30 % of
    // the price, 2 is free.
    for (int k = 0; k < 3; ++k) {
        // Only the third text is a translation key; the two percentages are shown as written.
        GameObject& mark = label(e, name + ".saleSigns[" + std::to_string(k) + "]", &o, 0, 156, kLevelW, 16, kWhite,
                                 k == 2 ? Config::tr(marks[k].text) : std::string(marks[k].text));
        // Replaces the label's own height to make a coloured strip: centred at 156 it runs from
        // 143 to 169, just over the box's top edge at 165.
        mark.widget().h = 26;
        mark.widget().fill = true;
        mark.widget().color = marks[k].color;
        mark.setActive(false);
        box->saleSigns.push_back(&mark);
    }
}

// The width of the fighter list and of the upgrade pages: 1240, less on a narrower canvas.
float listWidth(sv::Engine& e) { return std::min(1240.0f, e.ui().canvasWidth() - 20); }

// A fighter's upgrade page: its portrait and name over a scrolling row of levels.
GameObject& upgradePage(sv::Engine& e, int i, const FighterOffer& f) {
    const std::string name = indexed("MarketEventHandler.characterScrollRects", i);
    // The page's coordinates start at its centre, so left is its left edge: -620 at the full width
    // of 1240. Measuring from it keeps the portrait and texts at the same distance from the edge
    // on a narrower canvas.
    const float w = listWidth(e), left = -w * 0.5f;
    // Same place and size as the fighter list, so the list and the pages take turns: showing one
    // means hiding the others.
    GameObject& page = group(e, name, nullptr, 0, 340, w, 520);
    image(e, name + ".portrait", &page, left + 60, 222, 84, 84, ("fightavatars/hero" + std::to_string(i)).c_str());
    // A widget is placed by its centre, so a 700 wide label at left + 460 begins at left + 110,
    // just right of the portrait, which ends at left + 102.
    label(e, name + ".name", &page, left + 460, 238, 700, 34, kWhite, f.name, sv::TextAlign::Left);
    label(e, name + ".hint", &page, left + 460, 204, 700, 20, kSoftWhite, Config::tr("market.levels_hint"),
          sv::TextAlign::Left);
    GameObject& view = scenekit::widget(e, name + ".view", sv::WidgetKind::ScrollView, 0, -20, w - 20, 360,
                                        sv::HAnchor::Center, &page);
    view.widget().fill = true;
    view.widget().color = {0.05f, 0.04f, 0.12f, 0.55f};
    // One step per level plus 16 for the ends. Five levels give 5 * 172 + 16 = 876; the first box
    // is then centred at -438 + 8 + 86 = -344 and the last at 344, so the row is symmetric about
    // the view's centre.
    const float content = float(f.levels.size()) * kLevelStep + 16;
    view.widget().contentWidth = content;
    for (size_t k = 0; k < f.levels.size(); ++k)
        levelBox(e, view, i, f.levels[k], -content * 0.5f + 8 + kLevelStep * (float(k) + 0.5f));
    // Every page starts hidden, since the scene opens with the list.
    page.setActive(false);
    return page;
}

// The sister-game offer: hidden until the market shows it.
GameObject& offerBox(sv::Engine& e) {
    // Far larger than the canvas, so the shade reaches past the edges on any window shape.
    GameObject& root = group(e, "SpecialOfferBox", nullptr, 0, 360, 4000, 3000);
    auto* offer = root.add<SpecialOfferBox>();
    // Made before the panel so that it lies beneath it; at 55 % opacity the market stays visible
    // but dimmed.
    GameObject& shade = group(e, "SpecialOfferBox.shade", &root, 0, 0, 4000, 3000);
    shade.widget().kind = sv::WidgetKind::Panel;
    shade.widget().fill = true;
    shade.widget().color = {0.02f, 0.01f, 0.06f, 0.55f};
    GameObject& p = panel(e, "SpecialOfferBox.panel", &root, 0, 10, 680, 420);
    label(e, "SpecialOfferBox.title", &p, 0, 150, 600, 36, kGold, Config::tr("offer.title"));
    offer->infoTxt = &label(e, "SpecialOfferBox.infoTxt", &p, 0, 60, 600, 28, kWhite, Config::tr("offer.text"));
    // A single line's height would be too small for the offer text, so the label gets room for
    // several lines.
    offer->infoTxt->widget().h = 110;
    image(e, "SpecialOfferBox.coinIcon", &p, -66, -30, 44, 44, "ui/icon_coin");
    offer->coinTxt = &label(e, "SpecialOfferBox.coinTxt", &p, 62, -30, 200, 30, kGold, "+1 000", sv::TextAlign::Left);
    offer->installBtn = &goldButton(e, "SpecialOfferBox.installBtn", &p, -120, -130, 250, 72, Config::tr("offer.get"),
                                    "SpecialOfferBox.ClickInstall");
    // Must match the name the root object was created with above; renaming one means renaming both
    // button targets.
    offer->installBtn->widget().target = "SpecialOfferBox";
    offer->closeBtn = &goldButton(e, "SpecialOfferBox.closeBtn", &p, 150, -130, 200, 72, Config::tr("offer.close"),
                                  "SpecialOfferBox.ClickClose");
    offer->closeBtn->widget().target = "SpecialOfferBox";
    offer->touchSound = sound(e, root, "touchSound", "button_touch");
    offer->refillSound = sound(e, root, "refillSound", "power_refill", 1.0f);
    root.setActive(false);
    return root;
}

// Builds the scene top to bottom: controller, top bar, list, pages, bottom bar, then the overlays.
// The price list is a local of this function, so no widget or behaviour may keep a reference into
// it.
void buildMarket(sv::Engine& e) {
    PriceList prices;
    prices.load(e.dataFile("economy.json"), e.log());

    backdrop(e, "Market.backdrop", "bg3");
    // There is a single controller, so the buttons that call it set no target, unlike those on the
    // fighter and level boxes.
    GameObject& root = e.create("MarketEventHandler");
    auto* m = root.add<MarketEventHandler>();
    m->touchSound = sound(e, root, "touchSound", "button_touch");
    m->shiftSound = sound(e, root, "shiftSound", "hero_shift", 1.0f);
    m->newLevelSound = sound(e, root, "newLevelSound", "transform_start", 1.0f);

    // Top bar: back, title, coins (with the shop's "+"), experience.
    GameObject& back = roundButton(e, "MarketEventHandler.backBtn", nullptr, 60, 664, 76, "ui/icon_home", "",
                                   "MarketEventHandler.ClickBack");
    // With a left anchor the x of 60 counts from the canvas's left edge, so the button stays in
    // the corner at any width; the right-anchored widgets use negative x for the same reason.
    back.widget().anchor = sv::HAnchor::Left;
    label(e, "Market.title", nullptr, 0, 668, 500, 46, kGold, Config::tr("market.title"));
    m->txtCoin = &coinCounter(e, "MarketEventHandler.txtCoin", -60, 672);
    GameObject& plus = roundButton(e, "MarketEventHandler.buyCoinBtn", nullptr, -36, 672, 56, nullptr, "+",
                                   "MarketEventHandler.ClickBuyCoin");
    plus.widget().anchor = sv::HAnchor::Right;
    GameObject& expCap =
        label(e, "Market.expCaption", nullptr, -250, 626, 80, 22, kSoftWhite, Config::tr("market.exp"));
    expCap.widget().anchor = sv::HAnchor::Right;
    m->expTxt = &label(e, "MarketEventHandler.expTxt", nullptr, -110, 626, 200, 24, kCyan, "0", sv::TextAlign::Right);
    m->expTxt->widget().anchor = sv::HAnchor::Right;

    // The fighter list.
    GameObject& list = group(e, "MarketEventHandler.heroRect", nullptr, 0, 340, listWidth(e), 520);
    m->heroRect = &list;
    label(e, "Market.listTitle", &list, 0, 240, 700, 26, kSoftWhite, Config::tr("market.choose"));
    const int n = int(prices.fighters.size());
    // Five fighters give 5 * 198 + 12 = 1002, with the first box centred at -501 + 6 + 99 = -396
    // and the last at 396. With no fighters the content is 12 wide and neither loop below makes
    // anything.
    const float content = float(n) * kBoxStep + 12;
    GameObject& view = scenekit::widget(e, "MarketEventHandler.heroRect.view", sv::WidgetKind::ScrollView, 0, -16,
                                        listWidth(e) - 10, 460, sv::HAnchor::Center, &list);
    view.widget().contentWidth = content;
    for (int i = 0; i < n; ++i)
        fighterBox(e, *m, view, i, prices.fighters[size_t(i)], -content * 0.5f + 6 + kBoxStep * (float(i) + 0.5f));
    // Pages are added in the same fighter order as the boxes, so one index finds both a fighter's
    // box and its page.
    for (int i = 0; i < n; ++i) m->characterScrollRects.push_back(&upgradePage(e, i, prices.fighters[size_t(i)]));

    // Bottom bar: the ways to more coins, then rating, sharing and the leaderboard.
    goldButton(e, "MarketEventHandler.freeCoinBtn", nullptr, -330, 52, 250, 70, Config::tr("market.free_coins"),
               "MarketEventHandler.ClickFreeCoin");
    goldButton(e, "MarketEventHandler.shopBtn", nullptr, -60, 52, 250, 70, Config::tr("market.buy_coins"),
               "MarketEventHandler.ClickBuyCoin");
    roundButton(e, "MarketEventHandler.rateBtn", nullptr, 200, 52, 76, "ui/star", "", "MarketEventHandler.ClickToRate");
    roundButton(e, "MarketEventHandler.shareBtn", nullptr, 300, 52, 76, nullptr, "f",
                "MarketEventHandler.ClickShareFacebook");
    roundButton(e, "MarketEventHandler.leaderboardBtn", nullptr, 400, 52, 76, nullptr, "#1",
                "MarketEventHandler.ClickShowLeaderBoard");

    // The overlays come last so that they draw over the rest of the market, and the message box
    // after the offer so that it is the topmost of the two.
    m->specialOfferBox = &offerBox(e);
    m->messageBoxOb = &buildMessageBox(e, "");
}

}  // namespace

SV_SCENE_PART(Market, 10, buildMarket)
SV_SCENE_PART(Market, 98, buildScreenShape)
