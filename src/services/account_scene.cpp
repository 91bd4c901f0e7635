// The "Account" scene: a night-blue screen with the backup panel in the middle.
// The panel shows the progress summary, which server backups go to, the
// access-code field and either the backup and restore buttons or, until a code
// is chosen, a second field to type the new code again and its button; the
// status line sits under the panel, the home button in the top-left corner.
#include <string>

#include "core/scene_kit.h"
#include "core/scenes.h"
#include "platform/engine.h"
#include "services/account_canvas_handler.h"

namespace {

using scenekit::widget;
using sv::HAnchor;
using sv::WidgetKind;

const sv::Color kGold{1.0f, 0.82f, 0.25f, 1};
const sv::Color kWhite{1.0f, 0.97f, 0.94f, 1};
const sv::Color kSoft{0.80f, 0.78f, 0.92f, 1};
const sv::Color kCyan{0.30f, 0.91f, 1.0f, 1};
const sv::Color kInk{0.16f, 0.09f, 0.3f, 1};

sv::GameObject& label(sv::Engine& e, const std::string& name, float y, float w, int size, sv::Color color,
                      sv::GameObject* parent, const std::string& text = {}) {
    sv::GameObject& o = widget(e, name, WidgetKind::Label, 0, y, w, float(size) + 14, HAnchor::Center, parent);
    o.widget().fontSize = size;
    o.widget().textColor = color;
    o.widget().text = text;
    return o;
}

sv::GameObject& button(sv::Engine& e, const std::string& name, float x, float y, const std::string& text,
                       const std::string& op, sv::GameObject* parent) {
    sv::GameObject& b = widget(e, name, WidgetKind::Button, x, y, 250, 78, HAnchor::Center, parent);
    b.widget().sprite = e.assets().spriteId("ui/button");
    b.widget().text = text;
    b.widget().fontSize = 28;
    b.widget().textColor = kInk;
    b.widget().operation = "AccountCanvasHandler." + op;
    return b;
}

sv::GameObject& codeField(sv::Engine& e, const std::string& name, float y, const std::string& hint,
                          sv::GameObject* parent) {
    sv::GameObject& f = widget(e, name, WidgetKind::InputField, 0, y, 440, 64, HAnchor::Center, parent);
    f.widget().placeholder = hint;
    f.widget().fontSize = 28;
    f.widget().characterLimit = 64;
    return f;
}

// A row of widgets that shows and hides together; a label, so it stops no finger.
sv::GameObject& row(sv::Engine& e, const std::string& name, float y, sv::GameObject* parent) {
    return widget(e, name, WidgetKind::Label, 0, y, 700, 90, HAnchor::Center, parent);
}

void buildAccount(sv::Engine& e) {
    sv::GameObject& backdrop = widget(e, "Account.backdrop", WidgetKind::Label, 0, 360, 4000, 720);
    backdrop.widget().fill = true;
    backdrop.widget().color = {0.07f, 0.06f, 0.16f, 1};

    sv::GameObject& ctl = e.create("AccountCanvasHandler");
    auto* h = ctl.add<AccountCanvasHandler>();

    label(e, "Account.title", 650, 800, 46, kGold, nullptr, "CLOUD BACKUP");

    constexpr float kPanelW = 780, kPanelH = 450;
    sv::GameObject& panel = widget(e, "Account.panel", WidgetKind::Panel, 0, 360, kPanelW, kPanelH);
    panel.widget().sprite = e.assets().spriteId("ui/panel");
    panel.widget().fill = panel.widget().sprite < 0;
    panel.widget().color = {0.10f, 0.08f, 0.19f, 1};
    sv::GameObject& body = widget(e, "Account.panelBody", WidgetKind::Label, 0, 0, kPanelW - 34, kPanelH - 34,
                                  HAnchor::Center, &panel);
    body.widget().fill = true;
    body.widget().color = {0.10f, 0.08f, 0.20f, 1};

    h->infoTxt = &label(e, "AccountCanvasHandler.infoTxt", 160, 720, 30, kWhite, &panel);
    h->serverTxt = &label(e, "AccountCanvasHandler.serverTxt", 112, 720, 18, kSoft, &panel);
    h->passcodeInput = &codeField(e, "AccountCanvasHandler.passcodeInput", 40, "Access code", &panel);

    sv::GameObject& transfer = row(e, "AccountCanvasHandler.transferRow", -80, &panel);
    button(e, "AccountCanvasHandler.backupBtn", -140, 0, "BACKUP", "ClickBackup", &transfer);
    button(e, "AccountCanvasHandler.restoreBtn", 140, 0, "RESTORE", "ClickRestore", &transfer);
    h->transferRow = &transfer;

    sv::GameObject& choose = row(e, "AccountCanvasHandler.chooseRow", -100, &panel);
    choose.widget().h = 170;
    h->confirmInput = &codeField(e, "AccountCanvasHandler.confirmInput", 40, "The same code again", &choose);
    button(e, "AccountCanvasHandler.setCodeBtn", 0, -50, "SET CODE", "ClickSetCode", &choose);
    h->chooseRow = &choose;
    label(e, "Account.carries", -88, 720, 18, kSoft, &transfer,
          "A backup keeps your coins, the first two fighters' levels and double coins");

    h->msgTxt = &label(e, "AccountCanvasHandler.msgTxt", 100, 1100, 26, kCyan, nullptr);

    sv::GameObject& home = widget(e, "AccountCanvasHandler.homeBtn", WidgetKind::Button, 70, 650, 92, 92, HAnchor::Left);
    home.widget().sprite = e.assets().spriteId("ui/button_small");
    home.widget().operation = "AccountCanvasHandler.ClickHome";
    sv::GameObject& icon = widget(e, "AccountCanvasHandler.homeIcon", WidgetKind::Image, 0, 3, 58, 58, HAnchor::Center, &home);
    icon.widget().sprite = e.assets().spriteId("ui/icon_home");
}

}  // namespace

SV_SCENE_PART(Account, 60, buildAccount)
