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

sv::GameObject& button(sv::Engine& e, const std::string& name, sv::GameObject& parent, float x, float y,
                       const std::string& caption, const std::string& op) {
    sv::GameObject& o = e.create(name);
    o.setParent(&parent);
    auto& wd = o.widget();
    wd.kind = sv::WidgetKind::Button;
    wd.x = x;
    wd.y = y;
    wd.w = 190;
    wd.h = 64;
    wd.sprite = e.assets().spriteId("ui/button");
    wd.text = caption;
    wd.fontSize = 26;
    wd.textColor = kWhite;
    wd.operation = op;
    return o;
}

}  // namespace

void buildResultPanel(sv::Engine& e) {
    sv::GameObject& smObj = e.create("ScoreManager");
    auto* sm = smObj.add<ScoreManager>();

    // Coin counter of the run, under the fighter's portrait in the top-left corner.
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

    // The result panel.
    sv::GameObject& panel = e.create("ScoreManager.gameScorePanel");
    auto& pw = panel.widget();
    pw.kind = sv::WidgetKind::Panel;
    pw.x = 0;
    pw.y = 360;
    pw.w = 720;
    pw.h = 540;
    pw.sprite = e.assets().spriteId("ui/panel");
    pw.fill = pw.sprite < 0;
    pw.color = {0.10f, 0.08f, 0.19f, 0.88f};
    panel.setActive(false);
    sm->gameScorePanel = &panel;

    // Header: the stage bonus as the headline figure.
    label(e, "ScoreManager.caption", &panel, 0, 220, 600, 40, kWhite, sv::TextAlign::Center, "Run complete");
    label(e, "ScoreManager.captionStageBonus", &panel, -130, 168, 300, 26, kWhite, sv::TextAlign::Right, "Stage bonus");
    sm->txtLevelBonusCoin1 = &label(e, "ScoreManager.txtLevelBonusCoin1", &panel, 120, 168, 160, 34, kGold,
                                    sv::TextAlign::Left);

    // The list.
    struct Row {
        const char* caption;
        const char* name;
        sv::ObjectRef ScoreManager::*field;
        float y;
    };
    const Row rows[] = {
        {"Stage bonus", "ScoreManager.txtLevelBonusCoin", &ScoreManager::txtLevelBonusCoin, 104},
        {"Coins collected", "ScoreManager.txtPanelCoin", &ScoreManager::txtPanelCoin, 60},
        {"Boss bonus", "ScoreManager.txtBossBonusCoin", &ScoreManager::txtBossBonusCoin, 16},
        {"Reward", "ScoreManager.txtCurrentCoin", &ScoreManager::txtCurrentCoin, -28},
        {"Experience", "ScoreManager.expTxt", &ScoreManager::expTxt, -72},
        {"Coin total", "ScoreManager.txtTotalCoin", &ScoreManager::txtTotalCoin, -116},
    };
    for (const Row& r : rows) {
        label(e, std::string(r.name) + ".caption", &panel, -130, r.y, 300, 26, kWhite, sv::TextAlign::Right, r.caption);
        sm->*r.field = &label(e, r.name, &panel, 150, r.y, 220, 28, kGold, sv::TextAlign::Left);
    }
    // The reward once more, large, above the buttons.
    sm->txtCurrentCoin1 =
        &label(e, "ScoreManager.txtCurrentCoin1", &panel, 0, -168, 400, 40, kCyan, sv::TextAlign::Center);

    sm->btnPlay = &button(e, "ScoreManager.btnPlay", panel, -220, -226, "Play", "GamePadEventHandler.ClickRePlay");
    button(e, "ScoreManager.btnStages", panel, 0, -226, "Stages", "GamePadEventHandler.ClickPlayGame");
    sm->btnStore = &button(e, "ScoreManager.btnStore", panel, 220, -226, "Market", "GamePadEventHandler.ClickToMarket");
}

SV_SCENE_PART(Main, 65, buildResultPanel)
