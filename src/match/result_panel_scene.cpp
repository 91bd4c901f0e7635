// The run's coin counter and the end-of-run result panel. The panel lists the
// stage bonus, the run's coins, the boss bonus, the run's reward and the new
// coin total, which ScoreManager fills in one by one; its buttons leave the run
// through the pad's exits (a fresh run, the stage select, the market).
#include <string>

#include "core/scenes.h"
#include "match/score_manager.h"
#include "platform/engine.h"

namespace {

const sv::Color kGold{1.0f, 0.82f, 0.25f, 1};
const sv::Color kWhite{1.0f, 0.97f, 0.94f, 1};
const sv::Color kCyan{0.30f, 0.91f, 1.0f, 1};
const sv::Color kSoftWhite{0.86f, 0.84f, 0.95f, 1};
const sv::Color kInk{0.17f, 0.09f, 0.03f, 1};  // button text on the yellow buttons

sv::GameObject& label(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y,
                      float w, int size, sv::Color color, sv::TextAlign align, const std::string& text = {}) {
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
    wd.w = 172;
    wd.h = 62;
    wd.sprite = e.assets().spriteId("ui/button");
    wd.operation = op;
    image(e, name + ".icon", o, -56, 3, 36, 36, icon);
    label(e, name + ".text", &o, 16, 3, 112, 23, kInk, sv::TextAlign::Center, caption);
    return o;
}

}  // namespace

void buildResultPanel(sv::Engine& e) {
    sv::GameObject& smObj = e.create("ScoreManager");
    auto* sm = smObj.add<ScoreManager>();

    // Coin counter of the run, under the fighter's portrait in the top-left
    // corner, on a dark rounded backing so it reads over clouds and the sun.
    // The backing is a label: it stops no finger.
    sv::GameObject& backing = e.create("ScoreManager.coinBacking");
    auto& bw = backing.widget();
    bw.kind = sv::WidgetKind::Label;
    bw.anchor = sv::HAnchor::Left;
    bw.x = 86;
    bw.y = 582;
    bw.w = 148;
    bw.h = 54;
    bw.fill = true;
    bw.color = {0.07f, 0.05f, 0.15f, 0.62f};
    sv::GameObject& icon = e.create("ScoreManager.coinIcon");
    auto& iw = icon.widget();
    iw.kind = sv::WidgetKind::Image;
    iw.anchor = sv::HAnchor::Left;
    iw.x = 40;
    iw.y = 582;
    iw.w = 44;
    iw.h = 44;
    iw.sprite = e.assets().spriteId("ui/icon_coin");
    sm->txtCoin = &label(e, "ScoreManager.txtCoin", nullptr, 136, 582, 140, 30, kGold, sv::TextAlign::Left, "0");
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

    // The result panel: a dialog in the middle of the screen.
    sv::GameObject& panel = e.create("ScoreManager.gameScorePanel");
    auto& pw = panel.widget();
    pw.kind = sv::WidgetKind::Panel;
    pw.x = 0;
    pw.y = 350;
    pw.w = 560;
    pw.h = 590;
    pw.sprite = e.assets().spriteId("ui/panel");
    pw.fill = pw.sprite < 0;
    pw.color = {0.10f, 0.08f, 0.19f, 0.94f};
    panel.setActive(false);
    sm->gameScorePanel = &panel;

    // Banner across the top edge: victory or defeat, chosen when the panel opens.
    sv::GameObject& banner = image(e, "ScoreManager.banner", panel, 0, 268, 470, 107, "ui/result_win");
    sm->resultBanner = &banner;
    sm->winBannerSprite = e.assets().spriteId("ui/result_win");
    sm->loseBannerSprite = e.assets().spriteId("ui/result_lose");

    // The list: a caption on the left, its figure right-aligned in one column
    // (the grouped pattern's leading space falls to the left, out of sight).
    constexpr float kCaptionX = -100, kCaptionW = 260;  // spans -230 .. 30
    constexpr float kValueX = 140, kValueW = 180;       // spans 50 .. 230
    struct Row {
        const char* caption;
        const char* name;
        sv::ObjectRef ScoreManager::*field;
        float y;
        sv::Color color;
    };
    const Row rows[] = {
        {"Stage bonus", "ScoreManager.txtLevelBonusCoin", &ScoreManager::txtLevelBonusCoin, 178, kGold},
        {"Coins collected", "ScoreManager.txtPanelCoin", &ScoreManager::txtPanelCoin, 136, kGold},
        {"Boss bonus", "ScoreManager.txtBossBonusCoin", &ScoreManager::txtBossBonusCoin, 94, kGold},
        {"Experience", "ScoreManager.expTxt", &ScoreManager::expTxt, -86, kSoftWhite},
        {"Coin total", "ScoreManager.txtTotalCoin", &ScoreManager::txtTotalCoin, -128, kGold},
    };
    for (const Row& r : rows) {
        label(e, std::string(r.name) + ".caption", &panel, kCaptionX, r.y, kCaptionW, 26, kWhite, sv::TextAlign::Left,
              r.caption);
        sm->*r.field = &label(e, r.name, &panel, kValueX, r.y, kValueW, 30, r.color, sv::TextAlign::Right);
    }

    // The run's reward, large, under a rule and its own caption.
    sv::GameObject& rule = e.create("ScoreManager.rule");
    rule.setParent(&panel);
    auto& rw = rule.widget();
    rw.kind = sv::WidgetKind::Label;
    rw.y = 62;
    rw.w = 460;
    rw.h = 3;
    rw.fill = true;
    rw.color = {1, 1, 1, 0.22f};
    label(e, "ScoreManager.txtCurrentCoin1.caption", &panel, 0, 34, 400, 24, kSoftWhite, sv::TextAlign::Center,
          "Reward");
    sm->txtCurrentCoin1 =
        &label(e, "ScoreManager.txtCurrentCoin1", &panel, 0, -18, 400, 60, kCyan, sv::TextAlign::Center);

    // The second stage-bonus label and the second reward label carry the same
    // figures as the ones shown; they stay in the scene, out of sight, so
    // each figure appears once.
    sm->txtLevelBonusCoin1 = &label(e, "ScoreManager.txtLevelBonusCoin1", &panel, kValueX, 178, kValueW, 30, kGold,
                                    sv::TextAlign::Right);
    sm->txtLevelBonusCoin1->setActive(false);
    sm->txtCurrentCoin = &label(e, "ScoreManager.txtCurrentCoin", &panel, 0, -18, 400, 30, kCyan,
                                sv::TextAlign::Center);
    sm->txtCurrentCoin->setActive(false);

    sm->btnPlay = &button(e, "ScoreManager.btnPlay", panel, -184, -224, "Play", "ui/icon_replay",
                          "GamePadEventHandler.ClickRePlay");
    button(e, "ScoreManager.btnStages", panel, 0, -224, "Stages", "ui/icon_home", "GamePadEventHandler.ClickPlayGame");
    sm->btnStore = &button(e, "ScoreManager.btnStore", panel, 184, -224, "Market", "ui/icon_coin",
                           "GamePadEventHandler.ClickToMarket");
}

SV_SCENE_PART(Main, 65, buildResultPanel)
