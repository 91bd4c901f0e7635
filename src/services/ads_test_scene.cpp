// "AdsTest": the advertising SDK's test bench, reachable with --scene AdsTest.
// The AdsControl panel on the left (SDK state, first-load time, a request
// period typed in and run), the ShowScene panel on the right (the loaded
// state and a show button), a plain AdsShow button under it, and the buttons
// that open the game service's leaderboard and achievements.
#include <string>

#include "core/scene_kit.h"
#include "core/scenes.h"
#include "services/ads_control.h"
#include "services/ads_show.h"
#include "services/service_panel.h"
#include "services/show_scene.h"

namespace {

const sv::Color kWhite{1, 0.97f, 0.94f, 1};
const sv::Color kGold{1, 0.82f, 0.25f, 1};

// The box height follows the font, so size 30 gives 72. Labels that a behaviour fills at run time
// are created without text.
sv::GameObject& label(sv::Engine& e, const std::string& name, sv::GameObject& parent, float x, float y, int size,
                      const std::string& text = {}) {
    sv::GameObject& o =
        scenekit::widget(e, name, sv::WidgetKind::Label, x, y, 460, float(size) * 2.4f, sv::HAnchor::Center, &parent);
    o.widget().fontSize = size;
    o.widget().textColor = kWhite;
    o.widget().text = text;
    return o;
}

// `op` is the class name and operation name joined by a dot, and must match a name registered in
// that class's describe(); being text, a misspelling isn't caught by the compiler.
sv::GameObject& button(sv::Engine& e, const std::string& name, sv::GameObject& parent, float x, float y,
                       const std::string& text, const std::string& op, float w = 200) {
    sv::GameObject& b = scenekit::widget(e, name, sv::WidgetKind::Button, x, y, w, 60, sv::HAnchor::Center, &parent);
    b.widget().sprite = e.assets().spriteId("ui/button");
    b.widget().operation = op;
    b.widget().text = text;
    b.widget().fontSize = 22;
    b.widget().textColor = {0.17f, 0.09f, 0.03f, 1};
    return b;
}

sv::GameObject& panel(sv::Engine& e, const std::string& name, float x, float w) {
    sv::GameObject& p = scenekit::widget(e, name, sv::WidgetKind::Panel, x, 330, w, 580);
    p.widget().fill = true;
    p.widget().color = {0.10f, 0.08f, 0.19f, 1};
    return p;
}

// The behaviour lives on its own object, while its widgets hang under the panel `p`. Each
// reference the behaviour uses has to be assigned here, since AdsControl skips an empty one
// without a message.
void buildAdsControl(sv::Engine& e, sv::GameObject& p) {
    sv::GameObject& o = e.create("AdsControl");
    auto* c = o.add<AdsControl>();
    label(e, "AdsControl.caption", p, 0, 250, 30, "AdsControl").widget().textColor = kGold;
    c->InitStatus = &label(e, "AdsControl.InitStatus", p, 0, 200, 24);
    c->isLoadedStatus = &label(e, "AdsControl.isLoadedStatus", p, 0, 160, 24);
    c->LoadStatus = &label(e, "AdsControl.LoadStatus", p, 0, 120, 22);
    c->RequestPeriod = &label(e, "AdsControl.RequestPeriod", p, 0, 84, 22);
    c->TimeStatus = &label(e, "AdsControl.TimeStatus", p, 0, 48, 22);
    c->FirstLoadTime = &label(e, "AdsControl.FirstLoadTime", p, 0, 0, 22);
    sv::GameObject& field = scenekit::widget(e, "AdsControl.timeInput", sv::WidgetKind::InputField, -70, -64, 240, 56,
                                             sv::HAnchor::Center, &p);
    field.widget().placeholder = "period (s)";
    // Also bounds the refusal message, because SetTimeOut() repeats the typed text in InputStatus.
    field.widget().characterLimit = 8;
    field.widget().fontSize = 24;
    c->timeInput = &field;
    // Shares a row with the field: the field spans -190 to 50 and this button 70 to 190, leaving a
    // gap of 20.
    c->set = &button(e, "AdsControl.set", p, 130, -64, "Set", "AdsControl.SetTimeOut", 120);
    c->InputStatus = &label(e, "AdsControl.InputStatus", p, 0, -110, 18);
    c->startbtn = &button(e, "AdsControl.startbtn", p, -110, -170, "Start", "AdsControl.StartTimer");
    c->stop = &button(e, "AdsControl.stop", p, 110, -170, "Stop", "AdsControl.StopTimer");
    // The one button of the four that AdsControl::start() leaves enabled, as the others depend on
    // the SDK being ready.
    c->initBtn = &button(e, "AdsControl.initBtn", p, 0, -240, "Init SDK", "AdsControl.InitSdk", 240);
}

// Builds three independent behaviours on one panel. ShowScene and AdsShow ask the same engine
// advertising service, so either button can show an advertisement that the AdsControl panel
// requested.
void buildShowScene(sv::Engine& e, sv::GameObject& p) {
    sv::GameObject& o = e.create("ShowScene");
    auto* s = o.add<ShowScene>();
    label(e, "ShowScene.caption", p, 0, 250, 30, "ShowScene").widget().textColor = kGold;
    // This is the label ShowScene writes its state to, not a flag.
    s->isLoaded = &label(e, "ShowScene.isLoaded", p, 0, 160, 26);
    button(e, "ShowScene.show", p, 0, 60, "Show ad", "ShowScene.ShowAds", 240);
    sv::GameObject& adsShow = e.create("AdsShow");
    // AdsShow has no fields to fill; the object exists so that the button's operation has a
    // behaviour to run on.
    adsShow.add<AdsShow>();
    label(e, "AdsShow.caption", p, 0, -60, 30, "AdsShow").widget().textColor = kGold;
    button(e, "AdsShow.button", p, 0, -110, "ShowAd", "AdsShow.ShowAd", 240);
    // The game service's screens, under the advertising panels.
    sv::GameObject& service = e.create("ServicePanel");
    service.add<ServicePanel>();
    // The pair is 220 wide each, centred at -118 and 118, so their inner edges are at -8 and 8.
    button(e, "ServicePanel.leaderboard", p, -118, -220, "Leaderboard", "ServicePanel.ShowLeaderBoard", 220);
    button(e, "ServicePanel.achievements", p, 118, -220, "Achievements", "ServicePanel.ShowAchievements", 220);
}

void buildAdsTest(sv::Engine& e) {
    sv::GameObject& bg = scenekit::widget(e, "AdsTest.backdrop", sv::WidgetKind::Label, 0, 360, 4000, 3000);
    bg.widget().fill = true;
    bg.widget().color = {0.05f, 0.04f, 0.10f, 1};
    // Panels 500 wide at -265 and 265 span -515 to -15 and 15 to 515, which leaves 30 between
    // them. Widening one means moving both.
    buildAdsControl(e, panel(e, "AdsTest.controlPanel", -265, 500));
    buildShowScene(e, panel(e, "AdsTest.showPanel", 265, 500));
}

}  // namespace

SV_SCENE_PART(AdsTest, 10, buildAdsTest)
