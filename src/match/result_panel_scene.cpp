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
sv::GameObject& button(sv::Engine& e, const std::string& name, sv::GameObject& parent, float x, float y,
                       const std::string& caption, const char* icon, const std::string& op) {
    sv::GameObject& o = e.create(name);
    o.setParent(&parent);
    auto& wd = o.widget();
    wd.kind = sv::WidgetKind::Button;
    wd.x = x;
    wd.y = y;
    wd.w = 156;
    wd.h = 60;
    wd.sprite = e.assets().spriteId("ui/button");
    wd.operation = op;
    image(e, name + ".icon", o, -52, 3, 32, 32, icon);
    label(e, name + ".text", &o, 16, 3, 100, 21, kInk, sv::TextAlign::Center, caption);
    return o;
}

}  // namespace

void buildResultPanel(sv::Engine& e) {
    sv::GameObject& smObj = e.create("ScoreManager");
    auto* sm = smObj.add<ScoreManager>();

    // Coin counter of the run, in the top band after the gauges, on a dark
    // rounded backing so it reads over clouds and the sun.
    // The backing is a label: it stops no finger.
    sv::GameObject& backing = e.create("ScoreManager.coinBacking");
    auto& bw = backing.widget();
    bw.kind = sv::WidgetKind::Label;
    bw.anchor = sv::HAnchor::Left;
    bw.x = (hud::kCoinIcon.x - hud::kCoinIcon.size / 2 + hud::kCoinTextX + hud::kCoinTextW / 2) / 2 - 4;
    bw.y = hud::kTopY;
    bw.w = hud::kCoinTextX + hud::kCoinTextW / 2 - (hud::kCoinIcon.x - hud::kCoinIcon.size / 2) + 8;
    bw.h = 44;
    bw.fill = true;
    bw.color = {0.07f, 0.05f, 0.15f, 0.62f};
    sv::GameObject& icon = e.create("ScoreManager.coinIcon");
    auto& iw = icon.widget();
    iw.kind = sv::WidgetKind::Image;
    iw.anchor = sv::HAnchor::Left;
    iw.x = hud::kCoinIcon.x;
    iw.y = hud::kCoinIcon.y;
    iw.w = hud::kCoinIcon.size;
    iw.h = hud::kCoinIcon.size;
    iw.sprite = e.assets().spriteId("ui/icon_coin");
    sm->txtCoin = &label(e, "ScoreManager.txtCoin", nullptr, hud::kCoinTextX, hud::kTopY, hud::kCoinTextW, 30, kGold,
                         sv::TextAlign::Left, "0");
    sm->txtCoin->widget().anchor = sv::HAnchor::Left;

    // A dimming layer over the whole canvas, under the panel and over the pad,
    // so the finished run's pad and pause button cannot be pressed.
    sv::GameObject& shade = e.create("ScoreManager.panelShade");
    auto& sw = shade.widget();
    sw.kind = sv::WidgetKind::Panel;
    sw.x = 0;
    sw.y = 360;
    sw.w = 4000;  // wider than any canvas
    sw.h = 720;
    sw.fill = true;
    sw.color = {0.02f, 0.02f, 0.07f, 0.45f};
    shade.setActive(false);
    sm->panelShade = &shade;

    // The result panel: a solid dialog a little below the middle of the screen,
    // so its banner clears the boss bar and the boss's portrait at the top, and
    // narrow enough to keep clear of the level plate on the right. The panel's
    // picture is translucent; an opaque body made before it (so drawn beneath
    // it) and shown with it keeps the fight from showing through the figures.
    constexpr float kPanelW = 520, kPanelH = 560;
    sv::GameObject& body = e.create("ScoreManager.panelBody");
    auto& bodyW = body.widget();
    bodyW.kind = sv::WidgetKind::Label;  // a label: it stops no finger of its own
    bodyW.w = kPanelW - 34;
    bodyW.h = kPanelH - 34;
    bodyW.fill = true;
    bodyW.color = {0.07f, 0.06f, 0.14f, 1};
    sv::GameObject& panel = e.create("ScoreManager.gameScorePanel");
    body.setParent(&panel);
    auto& pw = panel.widget();
    pw.kind = sv::WidgetKind::Panel;
    pw.x = 0;
    pw.y = 318;
    pw.w = kPanelW;
    pw.h = kPanelH;
    pw.sprite = e.assets().spriteId("ui/panel");
    pw.fill = pw.sprite < 0;
    pw.color = {0.10f, 0.08f, 0.19f, 1};
    panel.setActive(false);
    sm->gameScorePanel = &panel;

    // Banner across the top edge: victory or defeat, chosen when the panel opens.
    sv::GameObject& banner = image(e, "ScoreManager.banner", panel, 0, 262, 380, 87, "ui/result_win");
    sm->resultBanner = &banner;
    sm->winBannerSprite = e.assets().spriteId("ui/result_win");
    sm->loseBannerSprite = e.assets().spriteId("ui/result_lose");

    // The list: a caption on the left, its figure right-aligned in one column
    // (the grouped pattern's leading space falls to the left, out of sight).
    constexpr float kCaptionX = -90, kCaptionW = 240;  // spans -210 .. 30
    constexpr float kValueX = 130, kValueW = 160;      // spans 50 .. 210
    struct Row {
        const char* caption;
        const char* name;
        sv::ObjectRef ScoreManager::*field;
        float y;
        sv::Color color;
    };
    const Row rows[] = {
        {"result.stage_bonus", "ScoreManager.txtLevelBonusCoin", &ScoreManager::txtLevelBonusCoin, 178, kGold},
        {"result.coins", "ScoreManager.txtPanelCoin", &ScoreManager::txtPanelCoin, 136, kGold},
        {"result.boss_bonus", "ScoreManager.txtBossBonusCoin", &ScoreManager::txtBossBonusCoin, 94, kGold},
        {"result.exp", "ScoreManager.expTxt", &ScoreManager::expTxt, -86, kSoftWhite},
        {"result.total", "ScoreManager.txtTotalCoin", &ScoreManager::txtTotalCoin, -128, kGold},
    };
    for (const Row& r : rows) {
        label(e, std::string(r.name) + ".caption", &panel, kCaptionX, r.y, kCaptionW, 26, kWhite, sv::TextAlign::Left,
              Config::tr(r.caption));
        sm->*r.field = &label(e, r.name, &panel, kValueX, r.y, kValueW, 30, r.color, sv::TextAlign::Right);
    }

    // The run's reward, large, under a rule and its own caption.
    sv::GameObject& rule = e.create("ScoreManager.rule");
    rule.setParent(&panel);
    auto& rw = rule.widget();
    rw.kind = sv::WidgetKind::Label;
    rw.y = 62;
    rw.w = 420;
    rw.h = 3;
    rw.fill = true;
    rw.color = {1, 1, 1, 0.22f};
    label(e, "ScoreManager.txtCurrentCoin1.caption", &panel, 0, 34, 400, 24, kSoftWhite, sv::TextAlign::Center,
          Config::tr("result.reward"));
    sm->txtCurrentCoin1 =
        &label(e, "ScoreManager.txtCurrentCoin1", &panel, 0, -18, 400, 60, kCyan, sv::TextAlign::Center);

    // The second stage-bonus label and the second reward label carry the same
    // figures as the ones shown; they stay in the scene, out of sight, so
    // each figure appears once.
    sm->txtLevelBonusCoin1 =
        &label(e, "ScoreManager.txtLevelBonusCoin1", &panel, kValueX, 178, kValueW, 30, kGold, sv::TextAlign::Right);
    sm->txtLevelBonusCoin1->setActive(false);
    sm->txtCurrentCoin =
        &label(e, "ScoreManager.txtCurrentCoin", &panel, 0, -18, 400, 30, kCyan, sv::TextAlign::Center);
    sm->txtCurrentCoin->setActive(false);

    sm->btnPlay = &button(e, "ScoreManager.btnPlay", panel, -168, -222, Config::tr("result.play"), "ui/icon_replay",
                          "GamePadEventHandler.ClickRePlay");
    button(e, "ScoreManager.btnStages", panel, 0, -222, Config::tr("result.stages"), "ui/icon_home",
           "GamePadEventHandler.ClickPlayGame");
    sm->btnStore = &button(e, "ScoreManager.btnStore", panel, 168, -222, Config::tr("result.market"), "ui/icon_coin",
                           "GamePadEventHandler.ClickToMarket");
}

SV_SCENE_PART(Main, 65, buildResultPanel)
