// "Stage": the stage row across the top (45 buttons in a scroll view), the
// chosen fighter on the left facing the selected stage's last boss on the
// right, the fighter's avatar and the fighters button in the bottom-left
// corner, play at the bottom centre, home top left and the store with the coin
// total top right; the fighter panel is modal and pages through one box per
// fighter.
#include <algorithm>
#include <string>

#include "audio/gui_sound.h"
#include "core/config.h"
#include "core/number_format.h"
#include "core/scene_kit.h"
#include "core/scenes.h"
#include "enemies/enemy_weapon_manager.h"
#include "platform/ui/ui.h"
#include "screens/loader_screen_helper.h"
#include "screens/menu_flyer.h"
#include "screens/menu_kit.h"
#include "screens/player_selection_box.h"
#include "screens/screen_shape.h"
#include "screens/stage_canvas_handler.h"
#include "screens/stage_select_button.h"

namespace {

using sv::GameObject;
using sv::HAnchor;

// Indices start at 0, so the count is one more than the highest index. The row, the boss templates
// and the captions all loop to this number and so stay the same length.
constexpr int kStages = Config::kMaxStageIndex + 1;  // every stage the store can hold
constexpr int kFighters = 6;
constexpr float kStageStep = 140;  // reference px between stage buttons
const std::string kS = "StageCanvasHandler.";

struct FighterName {
    const char* name;
    const char* role;
};
const FighterName kNames[kFighters] = {{"ZOR.O", "fighter.0.role"},   {"DUZAV.E", "fighter.1.role"},
                                       {"ZORDU.X", "fighter.2.role"}, {"RYVEL.K", "fighter.3.role"},
                                       {"PIKO.M", "fighter.4.role"},  {"GORRUM.B", "fighter.5.role"}};

// Indexed by boss number, not by stage: finalBoss gives the position, so the order must follow the
// numbers used in the boss sprite names.
const char* const kBossNames[15] = {"PUFFGRUB",  "SCRAPJAW",    "ROCKMAW",    "CAPTAIN GALE", "WARDEN-7",
                                    "THUNDROX",  "SANDSCOURGE", "FROSTVEIL",  "MAGMOR",       "KUROGANE",
                                    "MAELSTRIX", "HOLLOWKING",  "NULLWARDEN", "HYDRAX",       "TEMPESTARCH"};

// The coin total as the counters show it, with "0" for none.
std::string coinText(int coins) {
    // Leading spaces left by the number pattern are cut. If the text is nothing but spaces,
    // find_first_not_of gives npos, the erase empties the string and the "0" is used.
    std::string t = formatNumber(coins, "### ### ###");
    t.erase(0, t.find_first_not_of(' '));
    return t.empty() ? std::string("0") : t;
}

// The boss a stage ends on: the last of its roster row.
int finalBoss(int stage) {
    // An empty roster row falls back to boss 0, so the sprite and name lookups that use the result
    // still have a number.
    const auto& row = EnemyWeaponManager::rosterRow(stage);
    return row.empty() ? 0 : row.back();
}

// Lays the buttons out from the centre of the content. With 45 stages the content is 140 * 45 + 40
// = 6340 wide, the first button sits at -3170 + 20 + 70 = -3080 and the last at +3080, so both
// ends keep the same margin.
void buildStageRow(sv::Engine& e, StageCanvasHandler& h) {
    const float contentW = kStageStep * float(kStages) + 40;
    // The row spans the window, however wide, less a margin at each end.
    const float viewW = e.ui().canvasWidth() - 40;
    GameObject& view = scenekit::widget(e, kS + "stageScrollRect", sv::WidgetKind::ScrollView, 0, 548, viewW, 160);
    view.widget().contentWidth = contentW;
    view.widget().fill = true;
    view.widget().color = {0.07f, 0.06f, 0.14f, 0.55f};
    h.stageScrollRect = &view;
    for (int i = 0; i < kStages; ++i) {
        const std::string name = "StageSelectButton" + std::to_string(i);
        const float x = -contentW * 0.5f + 20 + kStageStep * 0.5f + kStageStep * float(i);
        GameObject& b = scenekit::widget(e, name, sv::WidgetKind::Button, x, 0, 120, 140, HAnchor::Center, &view);
        b.widget().sprite = e.assets().spriteId("ui/stage_button");
        b.widget().operation = "StageSelectButton.ClickStage";
        // The operation is the same for every button, so the target names the one object whose
        // StageSelectButton should take the click. The name therefore has to be unique, which the
        // index ensures.
        b.widget().target = name;
        auto* s = b.add<StageSelectButton>();
        s->stageIndex = i;
        s->avatarUI = &menukit::image(e, name + ".avatarUI", &b, 0, 14, 88, 88,
                                      "fightavatars/bossavar" + std::to_string(finalBoss(i)));
        s->lockedUI = &menukit::image(e, name + ".lockedUI", &b, 0, 14, 72, 72, "ui/icon_lock");
        s->numTxt = &menukit::label(e, name + ".numTxt", &b, 0, -46, 100, 26, menukit::kWhite, std::to_string(i + 1));
        // Pushed from left to right, at -30, 0 and 30, so element k is the star in place k.
        for (int k = 0; k < 3; ++k)
            s->starUI.push_back(&menukit::image(e, name + ".starUI[" + std::to_string(k) + "]", &b, -30 + 30 * float(k),
                                                58, 28, 28, "ui/star_slot"));
        s->starSprite = e.assets().spriteId("ui/star");
        s->starSlotSprite = e.assets().spriteId("ui/star_slot");
        GameObject& fx = menukit::image(e, name + ".effectObj", &b, 0, 0, 138, 158, "ui/stage_select");
        // Starts dark; the highlight is moved at run time through setCurrentStageSelectButton,
        // which keeps one button lit.
        fx.setActive(false);
        s->effectObj = &fx;
    }
}

void buildDisplays(sv::Engine& e, StageCanvasHandler& h) {
    GameObject& bossHolder = e.create(kS + "bossHolder");
    bossHolder.transform().localPosition = {4.6f, -1.3f, 0};
    h.bossHolder = &bossHolder;
    // One template per stage, even where stages share a boss, because updateBossUI looks them up
    // by stage index. Skipping repeats would shift every later stage to the wrong boss.
    for (int i = 0; i < kStages; ++i) {
        GameObject& t = e.createTemplate(kS + "bossTemplates[" + std::to_string(i) + "]");
        t.sprite().setSprite("bosses/boss" + std::to_string(finalBoss(i)));
        t.transform().localScale = {0.9f, 0.9f, 1};
        t.add<MenuFlyer>()->phase = 0.5f;
        h.bossTemplates.push_back(&t);
    }
    for (int i = 0; i < kStages; ++i)
        h.stageNames.push_back(
            Config::tr("stage.name", {{"number", std::to_string(i + 1)}, {"boss", kBossNames[finalBoss(i) % 15]}}));
    // Right of the middle, whole on a narrow (4:3) canvas too.
    const float captionX = std::min(330.0f, e.ui().canvasWidth() * 0.5f - 216);
    // On a canvas 960 wide captionX is 480 - 216 = 264, so the box, 200 to each side, ends at 464
    // and stays 16 inside the edge at 480. At 1280 the limit would be 424 and the preferred 330 is
    // used.
    GameObject& caption = menukit::label(e, kS + "stageTxt", nullptr, captionX, 424, 400, 26, menukit::kGold, "");
    caption.widget().fill = true;  // a dark backing: the caption reads over sky and clouds alike
    caption.widget().color = {0.07f, 0.06f, 0.14f, 0.78f};
    caption.widget().h = 50;
    caption.setActive(false);  // shown with the first boss
    h.stageTxt = &caption;
    // Under the stage row, left of the boss caption: how a locked stage opens, when one is touched.
    GameObject& locked = menukit::label(e, kS + "lockedTxt", nullptr, -200, 440, 440, 22, menukit::kWhite, "");
    locked.widget().fill = true;
    locked.widget().color = {0.30f, 0.05f, 0.12f, 0.85f};
    locked.widget().h = 44;
    // Stays hidden until showLockedHint gives it a text, and hideLockedHint hides it again.
    locked.setActive(false);
    h.lockedTxt = &locked;
    // The scene's own display, hidden at start and replaced by a clone.
    GameObject& initial = menukit::sprite(e, kS + "currentBoss", "bosses/boss0", {}, 0.9f, &bossHolder);
    h.currentBoss = &initial;

    GameObject& playerHolder = e.create(kS + "playerHolder");
    // The fighter stands left of the middle and the boss holder right of it. The clones are placed
    // relative to these holders, so moving a holder moves whichever figure is shown.
    playerHolder.transform().localPosition = {-4.4f, -1.2f, 0};
    h.playerHolder = &playerHolder;
    // Pushed in fighter order, since the stored character index picks the template directly.
    for (int i = 0; i < kFighters; ++i) {
        GameObject& t = e.createTemplate(kS + "playerTemplates[" + std::to_string(i) + "]");
        t.sprite().setSprite("heroes/hero" + std::to_string(i) + "/lv1");
        t.transform().localScale = {1.6f, 1.6f, 1};
        t.add<MenuFlyer>();
        h.playerTemplates.push_back(&t);
    }
}

// Builds one fighter's page: portrait, name and role, three value rows, and one spot shared by the
// select button, the unlock button and the selected mark. It is called in fighter order, so the
// page's place in playerBoxs equals its playerIndex, which the page arrows and activatePlayerBox
// rely on.
void buildBox(sv::Engine& e, StageCanvasHandler& h, GameObject& panel, int i) {
    const std::string name = "PlayerSelectionBox" + std::to_string(i);
    GameObject& box = scenekit::widget(e, name, sv::WidgetKind::Panel, 0, -10, 640, 360, HAnchor::Center, &panel);
    // Alpha 0 leaves the box invisible as a surface; it serves to group its children, so hiding it
    // hides the whole page.
    box.widget().color = {1, 1, 1, 0};
    auto* b = box.add<PlayerSelectionBox>();
    b->playerIndex = i;
    b->heroImg =
        &menukit::image(e, name + ".heroImg", &box, -170, 10, 260, 260, "heroes/hero" + std::to_string(i) + "/lv1");
    menukit::label(e, name + ".name", &box, 130, 140, 330, 40, menukit::kGold, kNames[i].name, sv::TextAlign::Left,
                   HAnchor::Center, true);
    menukit::label(e, name + ".role", &box, 130, 102, 330, 22, menukit::kSoft, Config::tr(kNames[i].role),
                   sv::TextAlign::Left);
    // The pointer to member says which reference of the box a row fills, so one loop can build all
    // three rows and connect each to its own field.
    struct Row {
        const char* caption;
        const char* field;
        sv::ObjectRef PlayerSelectionBox::*ref;
        sv::Color color;
    };
    const Row rows[3] = {{"stage.level", "levelTxt", &PlayerSelectionBox::levelTxt, menukit::kGold},
                         {"stage.life", "healtTxt", &PlayerSelectionBox::healtTxt, {1.0f, 0.45f, 0.5f, 1}},
                         {"stage.power", "powerTxt", &PlayerSelectionBox::powerTxt, menukit::kCyan}};
    for (const Row& r : rows) {
        // The row's index comes from its address within the array: rows 0, 1 and 2 land at 50, 6
        // and -38. The loop variable must stay a reference, as a copy would have an unrelated
        // address.
        const float y = 50 - 44.0f * float(&r - rows);
        menukit::label(e, name + "." + r.field + ".caption", &box, 60, y, 180, 26, menukit::kSoft,
                       Config::tr(r.caption), sv::TextAlign::Left);
        // The "?" stands until the box writes its real value.
        b->*r.ref = &menukit::label(e, name + "." + r.field, &box, 200, y, 180, 30, r.color, "?", sv::TextAlign::Left);
    }
    const std::string op = "PlayerSelectionBox.";
    GameObject& select = menukit::button(e, name + ".selectBtn", op + "ClickSelect", Config::tr("stage.select"), 130,
                                         -118, 250, 76, &box);
    select.widget().target = name;
    b->selectBtn = &select;
    // Placed exactly over the select button, so the two must not be active together. The spaces
    // before the caption leave room for the lock icon added below.
    GameObject& unlock = menukit::button(e, name + ".unlockBtn", op + "ClickUnlock",
                                         "    " + Config::tr("stage.unlock"), 130, -118, 250, 76, &box);
    unlock.widget().target = name;
    menukit::image(e, name + ".unlockBtn.icon", &unlock, -86, 4, 44, 44, "ui/icon_lock");
    b->unlockBtn = &unlock;
    b->selectedMark = &menukit::label(e, name + ".selectedMark", &box, 130, -118, 250, 32, menukit::kGold,
                                      Config::tr("stage.selected"), sv::TextAlign::Center, HAnchor::Center, true);
    // The box's start picks the button that shows; until then none does.
    for (GameObject* o : {&select, &unlock, b->selectedMark.get()}) o->setActive(false);
    // All pages start hidden; the handler's start shows the chosen fighter's through
    // activatePlayerBox.
    box.setActive(false);
    h.playerBoxs.push_back(&box);
}

void buildPlayerPanel(sv::Engine& e, StageCanvasHandler& h) {
    GameObject& panel = menukit::modalPanel(e, kS + "playerSelectPanel", 820, 540, 350);
    h.playerSelectPanel = &panel;
    menukit::label(e, kS + "panelTitle", &panel, 0, 228, 500, 38, menukit::kGold, Config::tr("stage.fighters"),
                   sv::TextAlign::Center, HAnchor::Center, true);
    for (int i = 0; i < kFighters; ++i) buildBox(e, h, panel, i);
    // Both arrows call the same operation and get no page here. activatePlayerBox writes each
    // one's destination and hides the one at an end, so they are ready once the handler has
    // started.
    h.prevBoxBtn = &menukit::roundButton(e, kS + "prevBoxBtn", kS + "ClickActivatePlayerBox", "ui/icon_left", -360, -10,
                                         76, &panel);
    h.nextBoxBtn = &menukit::roundButton(e, kS + "nextBoxBtn", kS + "ClickActivatePlayerBox", "ui/icon_right", 360, -10,
                                         76, &panel);
    // Only a first text: activatePlayerBox rewrites it from the real number of pages.
    h.boxPageTxt = &menukit::label(e, kS + "boxPageTxt", &panel, 0, -222, 200, 24, menukit::kSoft, "1 / 6");
    menukit::roundButton(e, kS + "closePanelBtn", kS + "ClickHidePlayerSelect", "ui/icon_close", 370, 230, 70, &panel);
}

// Assembles the scene and hands the handler its references. Config is bound before anything else
// because the backdrop, captions and coin total below are read through it. The references have to
// be filled during the build, since the handler's start already uses the row, the templates and
// the pages.
void buildStage(sv::Engine& e) {
    Config::bind(e);
    GUISound::build(e);
    GameObject& root = e.create("StageCanvasHandler");
    auto* h = root.add<StageCanvasHandler>();
    // Cycles through backdrops 1 to 6: stage index 5 gives 6, and index 6 starts again at 1.
    menukit::backdrop(e, Config::getCurrentStage() % 6 + 1);
    buildDisplays(e, *h);

    menukit::roundButton(e, kS + "homeBtn", kS + "ClickHome", "ui/icon_home", 56, 672, 76, nullptr, HAnchor::Left);
    menukit::roundButton(e, kS + "helpBtn", kS + "ClickHelp", "", 146, 672, 76, nullptr, HAnchor::Left, "?");
    // The heading between the two left buttons and the coins; on a narrow (4:3) canvas it
    // moves into the middle of that gap and may be drawn smaller.
    const float cw = e.ui().canvasWidth(), gapLeft = 196, gapRight = cw - 327;
    // The gap starts 12 past the help button's right edge (146 + 38 = 184) and ends 12 before the
    // coin backing's left edge (315 from the right). A canvas 1280 wide leaves 757 and counts as
    // wide; 960 leaves 437 and is narrow.
    const bool narrow = gapRight - gapLeft < 600;
    // The heading is placed from the canvas centre while the gap is measured from its left edge,
    // so half the width is taken off the gap's middle. At 960 that is (196 + 633 - 960) / 2 =
    // -65.5, slightly left of centre.
    menukit::label(e, kS + "heading", nullptr, narrow ? (gapLeft + gapRight - cw) * 0.5f : 0, 668,
                   narrow ? gapRight - gapLeft : 600, 34, menukit::kWhite, Config::tr("stage.heading"),
                   sv::TextAlign::Center, HAnchor::Center, true);
    GameObject& coins =
        scenekit::widget(e, kS + "coinBacking", sv::WidgetKind::Label, -210, 672, 210, 54, HAnchor::Right);
    coins.widget().fill = true;
    coins.widget().color = {0.07f, 0.06f, 0.14f, 0.75f};
    menukit::image(e, kS + "coinIcon", &coins, -78, 0, 40, 40, "ui/icon_coin");
    // Read once while building, so it shows the total as it was when the scene was loaded.
    menukit::label(e, kS + "coinTxt", &coins, 18, 0, 150, 28, menukit::kGold, coinText(Config::getTotalCoin()),
                   sv::TextAlign::Right);
    menukit::roundButton(e, kS + "storeBtn", kS + "ClickStore", "ui/icon_cart", -56, 672, 76, nullptr, HAnchor::Right);

    buildStageRow(e, *h);

    GameObject& avatarFrame =
        scenekit::widget(e, kS + "avatarFrame", sv::WidgetKind::Label, 92, 168, 132, 132, HAnchor::Left);
    avatarFrame.widget().fill = true;
    avatarFrame.widget().color = {0.07f, 0.06f, 0.14f, 0.8f};
    // The hero0 picture is a first filling; updatePlayerUI puts in the chosen fighter's avatar
    // when the handler starts.
    GameObject& avatar =
        menukit::image(e, kS + "playerAvatar", nullptr, 92, 168, 120, 120, "fightavatars/hero0", HAnchor::Left);
    h->playerAvatar = &avatar;
    menukit::button(e, kS + "fightersBtn", kS + "ClickShowPlayerSelect", Config::tr("stage.fighters"), 150, 62, 250, 76,
                    nullptr, HAnchor::Left);
    GameObject& play = menukit::button(e, kS + "playBtn", kS + "ClickPlay", Config::tr("common.play"), 0, 70, 320, 100);
    play.widget().fontSize = 44;

    buildPlayerPanel(e, *h);
}

}  // namespace

// Widths taken from the canvas above, for the row, the caption and the heading, are fixed once
// built. The ScreenShape part added below is what loads the scene again when the window settles on
// a shape that needs other values.
SV_SCENE_PART(Stage, 10, buildStage)
SV_SCENE_PART(Stage, 98, buildScreenShape)
SV_SCENE_PART(Stage, 99, buildLoaderScreenHelper)
