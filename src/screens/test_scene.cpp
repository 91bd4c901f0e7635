// "Test": a diagnostic page reached by name. The stored coins, a button that
// adds a thousand, the gallery ("Shop now"), the privacy policy and home.
#include "core/config.h"
#include "core/scenes.h"
#include "screens/loader_screen_helper.h"
#include "screens/menu_kit.h"
#include "screens/privacy_open.h"
#include "screens/screen_shape.h"
#include "screens/test_canvas_handler.h"

namespace {

using sv::GameObject;

void buildTest(sv::Engine& e) {
    Config::bind(e);
    GameObject& root = e.create("TestCanvasHandler");
    auto* t = root.add<TestCanvasHandler>();
    menukit::backdrop(e, 4);
    GameObject& panel = menukit::modalPanel(e, "Test.panel", 640, 460);
    // Shown from the start, because here the panel is the page itself and not something opened
    // over it.
    panel.setActive(true);
    menukit::label(e, "Test.heading", &panel, 0, 168, 500, 38, menukit::kGold, "TEST SCREEN", sv::TextAlign::Center,
                   sv::HAnchor::Center, true);
    // Built empty: the handler writes the coin line through this reference once it has read the
    // store.
    t->infoTxt = &menukit::label(e, "TestCanvasHandler.infoTxt", &panel, 0, 110, 560, 32, menukit::kWhite, "");
    const std::string T = "TestCanvasHandler.";
    // No argument is set on this button, and ClickAddCoins then falls back to 1000, the figure the
    // caption gives. A change to one needs the other.
    menukit::button(e, T + "addCoinsBtn", T + "ClickAddCoins", "+1000 coins", 0, 30, 300, 70, &panel);
    menukit::button(e, T + "shopNowBtn", T + "ClickShopNow", "Shop now", 0, -56, 300, 70, &panel);
    GameObject& pp =
        menukit::button(e, "PrivacyOpen", "PrivacyOpen.OpenPP", "Privacy policy", -120, -150, 220, 56, &panel);
    pp.widget().fontSize = 20;
    // The operation belongs to PrivacyOpen, not to the screen's handler, so the target names the
    // button's own object, which carries that part.
    pp.widget().target = "PrivacyOpen";
    pp.add<PrivacyOpen>();
    menukit::button(e, T + "titleBtn", T + "ClickToTitle", "Title", 120, -150, 220, 56, &panel);
}

}  // namespace

SV_SCENE_PART(Test, 10, buildTest)
SV_SCENE_PART(Test, 98, buildScreenShape)
SV_SCENE_PART(Test, 99, buildLoaderScreenHelper)
