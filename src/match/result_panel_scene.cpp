// The run's coin counter and the end-of-run result panel. The panel lists the
// stage bonus, the run's coins, the boss bonus, the run's reward and the new
// coin total, which ScoreManager fills in one by one; its buttons leave the run
// through the pad's exits (a fresh run, the stage select, the market).
#include <string>

#include "core/config.h"
#include "core/hud_layout.h"
#include "core/scenes.h"
#include "match/score_manager.h"
#include "platform/core/engine.h"

namespace {

const sv::Color kGold{1.0f, 0.82f, 0.25f, 1};
const sv::Color kWhite{1.0f, 0.97f, 0.94f, 1};
const sv::Color kCyan{0.30f, 0.91f, 1.0f, 1};
const sv::Color kSoftWhite{0.86f, 0.84f, 0.95f, 1};
const sv::Color kInk{0.17f, 0.09f, 0.03f, 1};  // button text on the yellow buttons

sv::GameObject& label(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y, float w,
                      int size, sv::Color color, sv::TextAlign align, const std::string& text = {}) {
    sv::GameObject& o = e.create(name);
    if (parent) o.setParent(parent);
    auto& wd = o.widget();
    wd.kind = sv::WidgetKind::Label;
    wd.x = x;
    wd.y = y;
    wd.w = w;
    wd.h = float(size) + 12;
    wd.fontSize = size;
    wd.textColor = color;
    wd.align = align;
    wd.text = text;
    return o;
}

sv::GameObject& image(sv::Engine& e, const std::string& name, sv::GameObject& parent, float x, float y, float w,
                      float h, const char* sprite) {
    sv::GameObject& o = e.create(name);
    o.setParent(&parent);
    auto& wd = o.widget();
    wd.kind = sv::WidgetKind::Image;
    wd.x = x;
    wd.y = y;
    wd.w = w;
    wd.h = h;
    wd.sprite = e.assets().spriteId(sprite);
    return o;
}

// A yellow button with an icon on its left and dark text beside it.
sv::GameObject& button(sv::Engine& e, const std::string& name, sv::GameObject& parent, float x, float y, float w,
                       float h, const std::string& caption, const char* icon, const std::string& op) {
    sv::GameObject& o = e.create(name);
    o.setParent(&parent);
    auto& wd = o.widget();
    wd.kind = sv::WidgetKind::Button;
    wd.x = x;
    wd.y = y;
    wd.w = w;
    wd.h = h;
    wd.sprite = e.assets().spriteId("ui/button");
    wd.operation = op;
    image(e, name + ".icon", o, -52, 3, 32, 32, icon);
    label(e, name + ".text", &o, 16, 3, 100, 21, kInk, sv::TextAlign::Center, caption);
    return o;
}

// Where a piece of the panel sits.
enum class Place {
    Canvas,       // on the canvas, from its anchor
    Panel,        // a child of the result panel, from its centre
    BeneathPanel  // made just before the panel (so drawn beneath it), then its child
};

// One widget of the coin counter or the result panel, in the order they are made
// (which is the order they are drawn). Labels are as tall as their text (+12).
struct Piece {
    const char* name;  // after "ScoreManager."
    sv::WidgetKind kind;
    Place place;
    float x, y, w, h;  // a label's h is its font size
    sv::HAnchor anchor = sv::HAnchor::Center;
    sv::Color textColor{};  // labels
    sv::TextAlign align = sv::TextAlign::Center;
    const char* caption = nullptr;  // a label's or button's text: its key in the string table
    const char* text = "";          // a label's text as it is (a figure)
    const char* sprite = nullptr;   // an image's or panel's picture, a button's icon
    const char* operation = "";     // buttons
    bool filled = false;            // drawn as a block of `color` (a panel: when its picture is missing)
    sv::Color color{};
    bool active = true;
    sv::ObjectRef ScoreManager::*field = nullptr;  // where ScoreManager keeps it
};

using sv::HAnchor;
using sv::TextAlign;
using sv::WidgetKind;
using K = WidgetKind;

// The coin counter of the run sits in the top band after the gauges, on a dark rounded
// backing (a label: it stops no finger) so it reads over clouds and the sun.
constexpr float kCoinLeft = hud::kCoinIcon.x - hud::kCoinIcon.size / 2;
constexpr float kCoinRight = hud::kCoinTextX + hud::kCoinTextW / 2;
// The result panel: a solid dialog a little below the middle of the screen, so its banner
// clears the boss bar and the boss's portrait at the top, and narrow enough to keep clear
// of the level plate on the right. The panel's picture is translucent; an opaque body made
// before it (so drawn beneath it) and shown with it keeps the fight from showing through.
constexpr float kPanelW = 520, kPanelH = 560;
// The list: a caption on the left, its figure right-aligned in one column (the grouped
// pattern's leading space falls to the left, out of sight).
constexpr float kCaptionX = -90, kCaptionW = 240;  // spans -210 .. 30
constexpr float kValueX = 130, kValueW = 160;      // spans 50 .. 210

// One row a piece reads better than one field a line.
// clang-format off
const Piece kPieces[] = {
    {.name = "coinBacking", .kind = K::Label, .place = Place::Canvas,
     .x = (kCoinLeft + kCoinRight) / 2 - 4, .y = hud::kTopY, .w = kCoinRight - kCoinLeft + 8, .h = 44,
     .anchor = HAnchor::Left, .filled = true, .color = {0.07f, 0.05f, 0.15f, 0.62f}},
    {.name = "coinIcon", .kind = K::Image, .place = Place::Canvas,
     .x = hud::kCoinIcon.x, .y = hud::kCoinIcon.y, .w = hud::kCoinIcon.size, .h = hud::kCoinIcon.size,
     .anchor = HAnchor::Left, .sprite = "ui/icon_coin"},
    {.name = "txtCoin", .kind = K::Label, .place = Place::Canvas,
     .x = hud::kCoinTextX, .y = hud::kTopY, .w = hud::kCoinTextW, .h = 30,
     .anchor = HAnchor::Left, .textColor = kGold, .align = TextAlign::Left, .text = "0",
     .field = &ScoreManager::txtCoin},
    // A dimming layer over the whole canvas (wider than any), under the panel and over the
    // pad, so the finished run's pad and pause button cannot be pressed.
    {.name = "panelShade", .kind = K::Panel, .place = Place::Canvas, .x = 0, .y = 360, .w = 4000, .h = 3000,
     .filled = true, .color = {0.02f, 0.02f, 0.07f, 0.45f}, .active = false, .field = &ScoreManager::panelShade},
    // The body is a label: it stops no finger of its own.
    {.name = "panelBody", .kind = K::Label, .place = Place::BeneathPanel, .x = 0, .y = 0, .w = kPanelW - 34,
     .h = kPanelH - 34, .filled = true, .color = {0.07f, 0.06f, 0.14f, 1}},
    {.name = "gameScorePanel", .kind = K::Panel, .place = Place::Canvas, .x = 0, .y = 318, .w = kPanelW, .h = kPanelH,
     .sprite = "ui/panel", .filled = true, .color = {0.10f, 0.08f, 0.19f, 1}, .active = false,
     .field = &ScoreManager::gameScorePanel},
    // Banner across the top edge: victory or defeat, chosen when the panel opens.
    {.name = "banner", .kind = K::Image, .place = Place::Panel, .x = 0, .y = 262, .w = 380, .h = 87,
     .sprite = "ui/result_win", .field = &ScoreManager::resultBanner},
    // The list of figures, each after its caption.
    {.name = "txtLevelBonusCoin.caption", .kind = K::Label, .place = Place::Panel, .x = kCaptionX, .y = 178,
     .w = kCaptionW, .h = 26, .textColor = kWhite, .align = TextAlign::Left, .caption = "result.stage_bonus"},
    {.name = "txtLevelBonusCoin", .kind = K::Label, .place = Place::Panel, .x = kValueX, .y = 178,
     .w = kValueW, .h = 30, .textColor = kGold, .align = TextAlign::Right, .field = &ScoreManager::txtLevelBonusCoin},
    {.name = "txtPanelCoin.caption", .kind = K::Label, .place = Place::Panel, .x = kCaptionX, .y = 136,
     .w = kCaptionW, .h = 26, .textColor = kWhite, .align = TextAlign::Left, .caption = "result.coins"},
    {.name = "txtPanelCoin", .kind = K::Label, .place = Place::Panel, .x = kValueX, .y = 136,
     .w = kValueW, .h = 30, .textColor = kGold, .align = TextAlign::Right, .field = &ScoreManager::txtPanelCoin},
    {.name = "txtBossBonusCoin.caption", .kind = K::Label, .place = Place::Panel, .x = kCaptionX, .y = 94,
     .w = kCaptionW, .h = 26, .textColor = kWhite, .align = TextAlign::Left, .caption = "result.boss_bonus"},
    {.name = "txtBossBonusCoin", .kind = K::Label, .place = Place::Panel, .x = kValueX, .y = 94,
     .w = kValueW, .h = 30, .textColor = kGold, .align = TextAlign::Right, .field = &ScoreManager::txtBossBonusCoin},
    {.name = "expTxt.caption", .kind = K::Label, .place = Place::Panel, .x = kCaptionX, .y = -86,
     .w = kCaptionW, .h = 26, .textColor = kWhite, .align = TextAlign::Left, .caption = "result.exp"},
    {.name = "expTxt", .kind = K::Label, .place = Place::Panel, .x = kValueX, .y = -86,
     .w = kValueW, .h = 30, .textColor = kSoftWhite, .align = TextAlign::Right, .field = &ScoreManager::expTxt},
    {.name = "txtTotalCoin.caption", .kind = K::Label, .place = Place::Panel, .x = kCaptionX, .y = -128,
     .w = kCaptionW, .h = 26, .textColor = kWhite, .align = TextAlign::Left, .caption = "result.total"},
    {.name = "txtTotalCoin", .kind = K::Label, .place = Place::Panel, .x = kValueX, .y = -128,
     .w = kValueW, .h = 30, .textColor = kGold, .align = TextAlign::Right, .field = &ScoreManager::txtTotalCoin},
    // The run's reward, large, under a rule and its own caption.
    {.name = "rule", .kind = K::Label, .place = Place::Panel, .x = 0, .y = 62, .w = 420, .h = 3,
     .filled = true, .color = {1, 1, 1, 0.22f}},
    {.name = "txtCurrentCoin1.caption", .kind = K::Label, .place = Place::Panel, .x = 0, .y = 34, .w = 400, .h = 24,
     .textColor = kSoftWhite, .caption = "result.reward"},
    {.name = "txtCurrentCoin1", .kind = K::Label, .place = Place::Panel, .x = 0, .y = -18, .w = 400, .h = 60,
     .textColor = kCyan, .field = &ScoreManager::txtCurrentCoin1},
    // The second stage-bonus label and the second reward label carry the same figures as the
    // ones shown; they stay in the scene, out of sight, so each figure appears once.
    {.name = "txtLevelBonusCoin1", .kind = K::Label, .place = Place::Panel, .x = kValueX, .y = 178,
     .w = kValueW, .h = 30, .textColor = kGold, .align = TextAlign::Right, .active = false,
     .field = &ScoreManager::txtLevelBonusCoin1},
    {.name = "txtCurrentCoin", .kind = K::Label, .place = Place::Panel, .x = 0, .y = -18, .w = 400, .h = 30,
     .textColor = kCyan, .active = false, .field = &ScoreManager::txtCurrentCoin},
    // Between the coin total and the buttons: a won run's stars (made below), or a lost run's hint.
    {.name = "hintTxt", .kind = K::Label, .place = Place::Panel, .x = 0, .y = -172, .w = 480, .h = 19,
     .textColor = kSoftWhite, .active = false, .field = &ScoreManager::hintTxt},
    // The panel's ways out, through the pad's exits (a button's icon sits on its left).
    {.name = "btnPlay", .kind = K::Button, .place = Place::Panel, .x = -168, .y = -222, .w = 156, .h = 60,
     .caption = "result.play", .sprite = "ui/icon_replay", .operation = "GamePadEventHandler.ClickRePlay",
     .field = &ScoreManager::btnPlay},
    {.name = "btnStages", .kind = K::Button, .place = Place::Panel, .x = 0, .y = -222, .w = 156, .h = 60,
     .caption = "result.stages", .sprite = "ui/icon_home", .operation = "GamePadEventHandler.ClickPlayGame"},
    {.name = "btnStore", .kind = K::Button, .place = Place::Panel, .x = 168, .y = -222, .w = 156, .h = 60,
     .caption = "result.market", .sprite = "ui/icon_coin", .operation = "GamePadEventHandler.ClickToMarket",
     .field = &ScoreManager::btnStore},
};
// clang-format on

// Makes one piece under `parent` (nullptr: on the canvas).
sv::GameObject& makePiece(sv::Engine& e, const Piece& p, sv::GameObject* parent) {
    const std::string name = std::string("ScoreManager.") + p.name;
    const std::string text = p.caption ? Config::tr(p.caption) : std::string(p.text);
    if (p.kind == K::Button) return button(e, name, *parent, p.x, p.y, p.w, p.h, text, p.sprite, p.operation);
    if (p.kind == K::Label && !p.filled) {
        sv::GameObject& o = label(e, name, parent, p.x, p.y, p.w, int(p.h), p.textColor, p.align, text);
        o.widget().anchor = p.anchor;
        return o;
    }
    sv::GameObject& o = e.create(name);
    if (parent) o.setParent(parent);
    auto& wd = o.widget();
    wd.kind = p.kind;
    wd.anchor = p.anchor;
    wd.x = p.x;
    wd.y = p.y;
    wd.w = p.w;
    wd.h = p.h;
    if (p.sprite) wd.sprite = e.assets().spriteId(p.sprite);
    if (p.filled) {
        wd.fill = !p.sprite || wd.sprite < 0;
        wd.color = p.color;
    }
    return o;
}

}  // namespace

void buildResultPanel(sv::Engine& e) {
    sv::GameObject& smObj = e.create("ScoreManager");
    auto* sm = smObj.add<ScoreManager>();
    sv::GameObject* panel = nullptr;
    sv::GameObject* beneath = nullptr;
    for (const Piece& p : kPieces) {
        sv::GameObject& o = makePiece(e, p, p.place == Place::Panel ? panel : nullptr);
        if (p.place == Place::BeneathPanel) beneath = &o;
        if (p.field == &ScoreManager::gameScorePanel) {
            panel = &o;
            beneath->setParent(panel);
        }
        if (!p.active) o.setActive(false);
        if (p.field) sm->*p.field = &o;
    }
    sm->winBannerSprite = e.assets().spriteId("ui/result_win");
    sm->loseBannerSprite = e.assets().spriteId("ui/result_lose");
    // The run's three stars, in the hint's row, lit one by one as the panel counts up.
    sv::GameObject* hint = sm->hintTxt.get();
    for (int i = 0; i < 3 && hint; ++i)
        sm->starIcons.push_back(&image(e, "ScoreManager.starIcons[" + std::to_string(i) + "]", *hint->parent(),
                                       -60 + 60 * float(i), -172, 42, 42, "ui/star_slot"));
    sm->starSprite = e.assets().spriteId("ui/star");
    sm->starSlotSprite = e.assets().spriteId("ui/star_slot");
}

SV_SCENE_PART(Main, 65, buildResultPanel)
