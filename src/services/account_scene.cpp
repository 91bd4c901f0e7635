// The "Account" scene, in the menu screens' look: the moving sky, the heading
// with the home button in the top-left corner, and the backup panel in the
// middle. The panel shows the progress summary, which server backups go to,
// the access-code field and either the backup and restore buttons or, until a
// code is chosen, a second field to type the new code again with the buttons
// that set it and that make one; without a server address, a field for it
// and its button take their place. A code just made shows large above the
// panel; the status line sits under the panel.
#include <string>

#include "core/config.h"
#include "core/scene_kit.h"
#include "core/scenes.h"
#include "platform/core/engine.h"
#include "screens/menu_kit.h"
#include "screens/screen_shape.h"
#include "services/account_canvas_handler.h"

namespace {

using scenekit::widget;
using sv::HAnchor;
using sv::WidgetKind;

const std::string kA = "AccountCanvasHandler.";

sv::GameObject& codeField(sv::Engine& e, const std::string& name, float y, const std::string& hint,
                          sv::GameObject* parent) {
    sv::GameObject& f = widget(e, name, WidgetKind::InputField, 0, y, 440, 64, HAnchor::Center, parent);
    f.widget().placeholder = hint;
    f.widget().fontSize = 28;
    f.widget().characterLimit = 64;
    return f;
}

// A row of widgets that shows and hides together; a label, so it stops no finger.
sv::GameObject& row(sv::Engine& e, const std::string& name, float y, float h, sv::GameObject* parent) {
    return widget(e, name, WidgetKind::Label, 0, y, 700, h, HAnchor::Center, parent);
}

void buildAccount(sv::Engine& e) {
    sv::GameObject& ctl = e.create("AccountCanvasHandler");
    auto* h = ctl.add<AccountCanvasHandler>();
    h->touchSound = menukit::audioSource(e, ctl, "touchSound", "button_touch", 0.9f);
    menukit::backdrop(e, 4);

    menukit::roundButton(e, kA + "homeBtn", kA + "ClickHome", "ui/icon_home", 56, 672, 76, nullptr, HAnchor::Left);
    menukit::label(e, "Account.heading", nullptr, 0, 668, 600, 34, menukit::kWhite, Config::tr("account.heading"),
                   sv::TextAlign::Center, HAnchor::Center, true);

    // The panel: an opaque body under the translucent panel picture, so the sky does not show through.
    constexpr float kPanelW = 780, kPanelH = 450;
    sv::GameObject& body = widget(e, "Account.panelBody", WidgetKind::Label, 0, 360, kPanelW - 34, kPanelH - 34);
    body.widget().fill = true;
    body.widget().color = {0.07f, 0.06f, 0.14f, 1};
    sv::GameObject& panel = widget(e, "Account.panel", WidgetKind::Panel, 0, 360, kPanelW, kPanelH);
    panel.widget().sprite = e.assets().spriteId("ui/panel");
    panel.widget().fill = panel.widget().sprite < 0;
    panel.widget().color = {0.10f, 0.08f, 0.19f, 1};

    h->infoTxt = &menukit::label(e, kA + "infoTxt", &panel, 0, 160, 720, 30, menukit::kWhite, "");
    h->serverTxt = &menukit::label(e, kA + "serverTxt", &panel, 0, 112, 720, 18, menukit::kSoft, "");
    h->passcodeInput = &codeField(e, kA + "passcodeInput", 40, Config::tr("account.code_field"), &panel);

    sv::GameObject& transfer = row(e, kA + "transferRow", -80, 90, &panel);
    menukit::button(e, kA + "backupBtn", kA + "ClickBackup", Config::tr("account.backup"), -140, 0, 250, 78, &transfer);
    menukit::button(e, kA + "restoreBtn", kA + "ClickRestore", Config::tr("account.restore"), 140, 0, 250, 78,
                    &transfer);
    menukit::label(e, "Account.carries", &transfer, 0, -88, 720, 18, menukit::kSoft, Config::tr("account.carries"));
    h->transferRow = &transfer;

    sv::GameObject& choose = row(e, kA + "chooseRow", -100, 170, &panel);
    h->confirmInput = &codeField(e, kA + "confirmInput", 40, Config::tr("account.confirm_field"), &choose);
    menukit::button(e, kA + "newCodeBtn", kA + "ClickNewCode", Config::tr("account.new_code"), -140, -50, 250, 78,
                    &choose);
    menukit::button(e, kA + "setCodeBtn", kA + "ClickSetCode", Config::tr("account.set_code"), 140, -50, 250, 78,
                    &choose);
    h->chooseRow = &choose;

    // Without a server address: the field to type one and its button, where the code rows would be.
    sv::GameObject& server = row(e, kA + "serverRow", -20, 200, &panel);
    sv::GameObject& address =
        widget(e, kA + "serverInput", WidgetKind::InputField, 0, 60, 640, 64, HAnchor::Center, &server);
    address.widget().placeholder = "https://backup.example.org/";
    address.widget().fontSize = 24;
    address.widget().characterLimit = 512;
    h->serverInput = &address;
    menukit::button(e, kA + "setServerBtn", kA + "ClickSetServer", Config::tr("account.save_server"), 0, -50, 250, 78,
                    &server);
    h->serverRow = &server;
    h->newCodeTxt = &menukit::label(e, kA + "newCodeTxt", nullptr, 0, 618, 900, 46, menukit::kCyan, "");

    // The status line on a dark band of its own, so it reads over any sky.
    sv::GameObject& msg = menukit::label(e, kA + "msgTxt", nullptr, 0, 92, 1000, 26, menukit::kCyan, "");
    msg.widget().fill = true;
    msg.widget().color = {0.07f, 0.05f, 0.15f, 0.92f};
    msg.widget().h = 52;
    h->msgTxt = &msg;
}

}  // namespace

SV_SCENE_PART(Account, 60, buildAccount)
SV_SCENE_PART(Account, 98, buildScreenShape)
