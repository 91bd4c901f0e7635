// "Title": the logo over a moving sky with two fighters facing each other, the
// play button under the logo, the store and free-coin buttons beneath it, the
// settings and the game service's boards in the bottom-left corner and the
// quit button in the top-right one; the settings and quit panels are modal.
#include <string>

#include "core/config.h"
#include "core/scene_kit.h"
#include "core/scenes.h"
#include "match/stage_stars.h"
#include "platform/ui/bindings.h"
#include "screens/controls_panel.h"
#include "screens/loader_screen_helper.h"
#include "screens/menu_flyer.h"
#include "screens/menu_kit.h"
#include "screens/player_settings_panel.h"
#include "screens/screen_shape.h"
#include "screens/title_canvas_event_handler.h"

namespace {

using sv::GameObject;
using sv::HAnchor;
// Must match the sounds named music_title0 to music_title3. The handler takes the stage modulo the
// length of the list it is given, so another track needs only its sound and a higher count here.
constexpr int kTitleTracks = 4;
// Used in two ways: as a prefix for object names and, joined to a method name, as the operation a
// button calls. For the second use it has to equal the class name registered in describe().
const std::string kT = "TitleCanvasEventHandler.";

void buildSky(sv::Engine& e) {
    menukit::backdrop(e, 1);
    // The storm runner and the rival face each other across the logo, with
    // three more fighters further back.
    struct Figure {
        const char* name;
        const char* sprite;
        // The two large figures stand at depth 2 and the smaller ones at 3 and 4, so size and
        // depth together give the distance.
        sv::Vec3 pos;
        float scale;
        // Set for the figures with a positive x, which turns the right-hand side towards the logo.
        bool flip;
        // Differs for all five figures, so that they do not move in step.
        float phase;
    };
    const Figure figures[] = {
        {"Title.fighter2", "heroes/hero2/lv13", {-7.2f, 2.2f, 4}, 0.8f, false, 0.3f},
        {"Title.fighter4", "heroes/hero4/lv1", {7.4f, 2.4f, 4}, 0.75f, true, 0.8f},
        {"Title.fighter3", "heroes/hero3/lv9", {7.9f, -3.2f, 3}, 0.85f, true, 0.55f},
        {"Title.fighter0", "heroes/hero0/lv5", {-4.6f, -1.5f, 2}, 1.55f, false, 0},
        {"Title.fighter1", "heroes/hero1/lv17", {4.6f, -1.4f, 2}, 1.55f, true, 0.5f},
    };
    for (const Figure& f : figures) {
        GameObject& o = menukit::sprite(e, f.name, f.sprite, f.pos, f.scale);
        o.sprite().flipX = f.flip;
        o.add<MenuFlyer>()->phase = f.phase;
    }
}

// The controls: one row per action with its key and its gamepad button, then "reset to defaults" and back.
void buildControlsPanel(sv::Engine& e, GameObject& settings) {
    GameObject& panel = menukit::modalPanel(e, kT + "controlsPanel", 760, 680);
    auto* c = e.create("ControlsPanel").add<ControlsPanel>();  // stays awake while the panel is hidden
    c->panel = &panel;
    // The controls are opened from the settings, so this builder needs the settings panel to exist
    // already.
    c->settingPanel = &settings;
    const std::string kC = "ControlsPanel.";
    menukit::label(e, kT + "controlsTitle", &panel, 0, 290, 480, 36, menukit::kGold, Config::tr("controls.title"),
                   sv::TextAlign::Center, HAnchor::Center, true);
    // The two headings share their x, 20 and 250, with the key and gamepad buttons below; move a
    // column and its heading together.
    menukit::label(e, kT + "controlsKeyHead", &panel, 20, 262, 200, 24, menukit::kSoft, Config::tr("controls.key"));
    menukit::label(e, kT + "controlsPadHead", &panel, 250, 262, 200, 24, menukit::kSoft, Config::tr("controls.pad"));
    const auto& actions = ControlsPanel::actions();
    for (size_t i = 0; i < actions.size(); ++i) {
        // Rows are 38 apart and their buttons 34 high, which leaves a gap of 4. Row 0 is at 224,
        // row 5 at 34, and a twelfth row at -194 would still clear the two buttons at -268.
        const float y = 224 - 38 * float(i);
        const std::string row = std::to_string(i);
        // This name forms both the object's name and the text key "controls." plus the name, so a
        // new action also needs a text under that key.
        const char* action = sv::Bindings::name(actions[i]);
        menukit::label(e, kT + "controls." + action, &panel, -230, y, 240, 24, menukit::kWhite,
                       Config::tr(std::string("controls.") + action), sv::TextAlign::Left);
        GameObject& key =
            menukit::button(e, kT + "controlsKey[" + row + "]", kC + "ClickKey", "", 20, y, 210, 34, &panel);
        // The row number travels as the button's argument, so one ClickKey and one ClickPad serve
        // all rows. It is the index into actions(), and a different order here would rebind the
        // wrong action.
        key.widget().arg = row;
        key.widget().fontSize = 18;
        GameObject& pad =
            menukit::button(e, kT + "controlsPad[" + row + "]", kC + "ClickPad", "", 250, y, 210, 34, &panel);
        pad.widget().arg = row;
        pad.widget().fontSize = 18;
        // Added in the order of actions(), so keyBtns[i] and padBtns[i] belong to the same action
        // as row i.
        c->keyBtns.push_back(sv::ObjectRef(&key));
        c->padBtns.push_back(sv::ObjectRef(&pad));
    }
    menukit::button(e, kT + "controlsResetBtn", kC + "ClickReset", Config::tr("controls.reset"), -150, -268, 300, 64,
                    &panel);
    menukit::button(e, kT + "controlsBackBtn", kC + "ClickHide", Config::tr("common.ok"), 170, -268, 200, 64, &panel);
    panel.setActive(false);
}

// The player's column: both volumes as minus / value / plus rows, then the two switches.
void buildPlayerColumn(sv::Engine& e, GameObject& panel, float x) {
    auto* p = panel.add<PlayerSettingsPanel>();
    const std::string kP = "PlayerSettingsPanel.";
    // The pieces are joined into operation names: "Music" gives PlayerSettingsPanel.ClickMusicDown
    // and ClickMusicUp. The value label in the middle is returned, so that the panel's part can
    // write the current volume into it.
    auto volumeRow = [&](const char* name, const char* op, float y) {
        menukit::button(e, kT + name + "Down", kP + "Click" + op + "Down", "\u2212", x - 170, y, 64, 56, &panel);
        menukit::button(e, kT + name + "Up", kP + "Click" + op + "Up", "+", x + 170, y, 64, 56, &panel);
        return sv::ObjectRef(&menukit::label(e, kT + name + "Txt", &panel, x, y, 260, 30, menukit::kWhite, "",
                                             sv::TextAlign::Center, HAnchor::Center));
    };
    p->musicVolumeTxt = volumeRow("musicVolume", "Music", 120);
    p->effectsVolumeTxt = volumeRow("effectsVolume", "Effects", 44);
    // The objects carry the title's prefix in their names, but the operations go to
    // PlayerSettingsPanel, which sits on the settings panel and keeps the references returned
    // here.
    auto toggle = [&](const std::string& name, const char* op, const std::string& text, float y) {
        GameObject& o = scenekit::widget(e, name, sv::WidgetKind::Toggle, x, y, 400, 56, HAnchor::Center, &panel);
        o.widget().operation = kP + op;
        o.widget().text = text;
        o.widget().fontSize = 26;
        o.widget().textColor = menukit::kWhite;
        return sv::ObjectRef(&o);
    };
    p->reduceMotionOb = toggle(kT + "reduceMotionOb", "ClickReduceMotion", Config::tr("settings.reduce_motion"), -34);
    p->largeHudTextOb = toggle(kT + "largeHudTextOb", "ClickLargeHudText", Config::tr("settings.large_hud_text"), -110);
}

// Two columns: the switches, language and policy on the left, the player's own settings on the right.
void buildSettingPanel(sv::Engine& e, TitleCanvasEventHandler& t) {
    GameObject& panel = menukit::modalPanel(e, kT + "settingPanel", 920, 500);
    t.settingPanel = &panel;
    // Centres of the two columns. The panel is 920 wide, so its edges are at -460 and 460; the
    // right column's outer buttons reach 225 + 170 + 32 = 427 and stay inside.
    constexpr float kLeft = -225, kRight = 225;
    menukit::label(e, kT + "settingTitle", &panel, 0, 190, 480, 40, menukit::kGold, Config::tr("settings.title"),
                   sv::TextAlign::Center, HAnchor::Center, true);
    // The icon is centred at -385 and ends at -357; the switch is 320 wide around -185 and begins
    // at -345, so the two do not touch.
    auto toggle = [&](const std::string& name, const char* op, const char* icon, const std::string& text, float y) {
        menukit::image(e, name + ".icon", &panel, kLeft - 160, y, 56, 56, icon);
        GameObject& o =
            scenekit::widget(e, name, sv::WidgetKind::Toggle, kLeft + 40, y, 320, 56, HAnchor::Center, &panel);
        o.widget().operation = kT + op;
        o.widget().text = text;
        o.widget().fontSize = 28;
        o.widget().textColor = menukit::kWhite;
        return sv::ObjectRef(&o);
    };
    // The handler keeps both switches, because initSound() sets their ticks and the click
    // operations read them back. Their state is not set here.
    t.toggleSoundOb =
        toggle(kT + "toggleSoundOb", "ClickToggleSound", "ui/icon_sound", Config::tr("settings.mute_sound"), 120);
    t.toggleMusicOb =
        toggle(kT + "toggleMusicOb", "ClickToggleMusic", "ui/icon_music", Config::tr("settings.mute_music"), 44);
    GameObject& pp = menukit::button(e, kT + "privacyBtn", kT + "OpenPP", Config::tr("common.privacy_policy"), kLeft,
                                     -110, 300, 64, &panel);
    pp.widget().fontSize = 24;
    menukit::button(e, kT + "closeSettingBtn", kT + "ClickHideSettingPanel", Config::tr("common.ok"), 130, -190, 200,
                    70, &panel);
    // Addressed to ControlsPanel, whose object is separate from its panel and therefore awake to
    // receive the call while the panel is hidden.
    menukit::button(e, kT + "controlsBtn", "ControlsPanel.ClickShow", Config::tr("settings.controls"), -130, -190, 240,
                    70, &panel);
    // The language, named in itself; a press moves on to the next one.
    const auto& langs = Config::texts.languages();
    // Stays as the caption when no listed language has the current code.
    std::string name = "English";
    for (const auto& l : langs)
        if (l.code == Config::texts.current()) name = l.name;
    // The caption is written once: ClickLanguage loads the title again, and this code then runs
    // with the new language.
    GameObject& lang =
        menukit::button(e, kT + "languageBtn", kT + "ClickLanguage",
                        Config::tr("settings.language", {{"language", name}}), kLeft, -34, 380, 64, &panel);
    lang.widget().fontSize = 24;
    buildPlayerColumn(e, panel, kRight);
    buildControlsPanel(e, panel);
}

void buildQuitPanel(sv::Engine& e, TitleCanvasEventHandler& t) {
    GameObject& panel = menukit::modalPanel(e, kT + "quitPanel", 540, 300);
    t.quitPanel = &panel;
    menukit::label(e, kT + "quitTitle", &panel, 0, 80, 460, 38, menukit::kGold, Config::tr("quit.title"),
                   sv::TextAlign::Center, HAnchor::Center, true);
    // Only a first text; showQuitPanel() replaces it before the panel is seen.
    t.quitText = &menukit::label(e, kT + "quitText", &panel, 0, 24, 460, 24, menukit::kSoft, Config::tr("quit.saved"));
    menukit::button(e, kT + "quitYesBtn", kT + "ClickQuitGame", Config::tr("common.yes"), -110, -72, 190, 74, &panel);
    // Kept so that showQuitPanel() can put the key focus on "no".
    t.quitNoBtn = &menukit::button(e, kT + "quitNoBtn", kT + "ClickHideQuitPanel", Config::tr("common.no"), 110, -72,
                                   190, 74, &panel);
}

void buildTitle(sv::Engine& e) {
    // Comes first, because the texts, languages and star counts used throughout this builder are
    // read through Config.
    Config::bind(e);
    GameObject& root = e.create("TitleCanvasEventHandler");
    auto* t = root.add<TitleCanvasEventHandler>();
    t->touchSound = menukit::audioSource(e, root, "touchSound", "button_touch", 0.9f);
    // The position in the list is the track number, so the list has to be filled in rising order
    // for stage 2 to get music_title2.
    for (int i = 0; i < kTitleTracks; ++i)
        t->backgrounds.push_back(menukit::audioSource(e, root, "backgrounds[" + std::to_string(i) + "]",
                                                      "music_title" + std::to_string(i), 1.0f, true));
    buildSky(e);

    menukit::image(e, "Title.logo", nullptr, 0, 560, 780, 260, "ui/logo");
    GameObject& play =
        menukit::button(e, kT + "playBtn", kT + "ClickPlay", Config::tr("common.play"), 0, 330, 340, 104);
    play.widget().fontSize = 46;
    GameObject& store = menukit::button(e, kT + "storeBtn", kT + "ClickStore", "", -135, 200, 240, 76);
    menukit::image(e, kT + "storeBtn.icon", &store, -84, 4, 44, 44, "ui/icon_coin");
    // The leading spaces push the caption to the right, clear of the coin icon laid over the
    // button's left end at -84. The free-coin button does the same with its gift.
    store.widget().text = "    " + Config::tr("title.store");
    GameObject& free =
        menukit::button(e, kT + "freeBtn", kT + "ClickFree", "    " + Config::tr("title.free"), 135, 200, 240, 76);
    menukit::image(e, kT + "freeBtn.icon", &free, -84, 4, 44, 44, "ui/icon_gift");

    // The three corner buttons are 88 wide and 100 apart, at 64, 164 and 264, leaving 12 between
    // them; the star total follows at 410.
    menukit::roundButton(e, kT + "settingBtn", kT + "ClickShowSettingPanel", "ui/icon_gear", 64, 64, 88, nullptr,
                         HAnchor::Left);
    menukit::roundButton(e, kT + "leaderboardBtn", kT + "ClickShowLeaderBoard", "ui/icon_trophy", 164, 64, 88, nullptr,
                         HAnchor::Left);
    menukit::roundButton(e, kT + "achievementBtn", kT + "ClickShowAchievement", "ui/icon_medal", 264, 64, 88, nullptr,
                         HAnchor::Left);
    // The stars earned over the campaign, beside the achievements.
    const int stars = Config::getTotalStars();
    // The highest index counts from 0, hence the plus 1: an index of 9 with 3 stars a stage would
    // give 30. The int called stars does not get in the way of the namespace, since a name before
    // :: is not looked up among variables.
    const int allStars = (Config::kMaxStageIndex + 1) * stars::kPerStage;
    // On a dark backing, so the figure reads over the grass.
    GameObject& total =
        menukit::label(e, "Title.starTotal", nullptr, 410, 64, 170, 30, menukit::kGold,
                       Config::tr("title.stars", {{"stars", std::to_string(stars)}, {"all", std::to_string(allStars)}}),
                       sv::TextAlign::Right, HAnchor::Left, true);
    total.widget().fill = true;
    total.widget().color = {0.07f, 0.06f, 0.14f, 0.62f};
    // Set after label() so that the backing is 50 high and frames the 44 high star with 3 to spare
    // above and below.
    total.widget().h = 50;
    // Placed from the label's centre: the label reaches 85 to the left and the icon 62 + 22 = 84,
    // so the star just fits on the backing. The text is right-aligned to leave that end free.
    menukit::image(e, "Title.starIcon", &total, -62, 2, 44, 44, "ui/star");
    // Anchored to the right edge, so the negative x counts inwards and the button keeps its corner
    // on wider screens.
    menukit::roundButton(e, kT + "quitBtn", kT + "showQuitPanel", "ui/icon_power", -56, 664, 76, nullptr,
                         HAnchor::Right);

    // These two fill in the handler's panel, switch and text references. They belong to the build,
    // because start() already sets the switches and may open the settings.
    buildSettingPanel(e, *t);
    buildQuitPanel(e, *t);
}

}  // namespace

SV_SCENE_PART(Title, 10, buildTitle)
SV_SCENE_PART(Title, 98, buildScreenShape)
SV_SCENE_PART(Title, 99, buildLoaderScreenHelper)
