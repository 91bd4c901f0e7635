// "Help": six instruction pages in a row that slides (arrows or a swipe),
// drawn with the game's own pictures: flying, the skill pad and its prices,
// power and life, transforming, the beans and their modes, bosses and stages.
// Back top left (to the stage select), home top right, play bottom right.
#include <algorithm>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/scene_kit.h"
#include "core/scenes.h"
#include "platform/ui/ui.h"
#include "screens/controls_hint.h"
#include "screens/help_event_handler.h"
#include "screens/loader_screen_helper.h"
#include "screens/menu_kit.h"
#include "screens/privacy_open.h"
#include "screens/screen_shape.h"

namespace {

using sv::GameObject;
using sv::HAnchor;

// Page size before scaling. On a canvas 940 wide pageScale gives (940 - 40) / 1100, about 0.82, so
// a page then takes 900 across.
constexpr float kPageW = 1100, kPageH = 470;
// Used for object names and for button actions alike: kH + "ClickBack" makes
// "HelpEventHandler.ClickBack". The part before the dot therefore has to stay equal to the name
// the root object gets in buildHelp.
const std::string kH = "HelpEventHandler.";

// One picture of a page, with an optional caption under it.
struct Pic {
    // The caption is a string table key in the form caption() reads. A picture without one holds
    // "", not a null pointer, because buildPage looks at its first character.
    const char* sprite;
    float x, y, size;
    const char* caption;
    sv::Color tint;
};

// Heading and text are string table keys as well. They are looked up when buildPage draws the
// page, so the table below holds no wording of its own.
struct Page {
    const char* heading;
    const char* text;
    std::vector<Pic> pics;
};

constexpr sv::Color kPlain{1, 1, 1, 1};

// A caption's text: a key of the string table, or "key:n" for a text with a {level} number in it.
std::string caption(const std::string& key) {
    // "help.transform.level:13" is cut at the colon into the key "help.transform.level" and the
    // level "13". A key without a colon is looked up whole, so plain keys must not contain one.
    const size_t colon = key.find(':');
    if (colon == std::string::npos) return Config::tr(key);
    return Config::tr(key.substr(0, colon), {{"level", key.substr(colon + 1)}});
}

// The order here is the order on the row, and buildHelp relies on it: its key hints name pages by
// index. Moving or inserting a page means checking those indices, while the row's width and
// pageCount follow the size of the list by themselves.
std::vector<Page> pages() {
    // Offsets are in unscaled page units from the page's middle. The widest bean row ends at L +
    // 177 + 38 = -85, just left of the text block, which starts at 230 - 300 = -70.
    const float L = -300;  // the pictures' column
    return {
        {"help.flying.heading",
         "help.flying.text",
         {{"heroes/hero0/lv0", L - 40, 10, 230, "", kPlain}, {"ui/icon_touch", L + 120, -70, 110, "", kPlain}}},
        {"help.pad.heading",
         "help.pad.text",
         {{"ui/skills/kiblast", L - 90, 80, 110, "help.pad.kiblast", kPlain},
          {"ui/skills/conkameha", L + 90, 80, 110, "help.pad.burst", kPlain},
          {"ui/skills/kameha", L - 90, -90, 110, "help.pad.beam", kPlain},
          {"ui/skills/summon", L + 90, -90, 110, "help.pad.dragon", kPlain}}},
        {"help.gauges.heading",
         "help.gauges.text",
         {{"ui/bar_life", L, 100, 300, "help.gauges.life", kPlain},
          {"ui/bar_power", L, 0, 300, "help.gauges.power", kPlain},
          {"ui/bar_boss", L, -100, 300, "help.gauges.boss", kPlain}}},
        {"help.transform.heading",
         "help.transform.text",
         {{"heroes/hero0/lv0", L - 140, 40, 150, "help.transform.level:0", kPlain},
          {"heroes/hero0/lv5", L + 10, 40, 150, "help.transform.level:5", kPlain},
          {"heroes/hero0/lv13", L + 160, 40, 150, "help.transform.level:13", kPlain},
          {"ui/skills/transform", L + 10, -130, 90, "", kPlain}}},
        {"help.beans.heading",
         "help.beans.text",
         {{"Sprites/dragonbean/0", L - 177, 90, 76, "help.beans.both", kPlain},
          {"Sprites/dragonbean/1", L - 59, 90, 76, "help.gauges.life", kPlain},
          {"Sprites/dragonbean/2", L + 59, 90, 76, "help.gauges.power", kPlain},
          {"Sprites/dragonbean/3", L + 177, 90, 76, "help.beans.dragons", kPlain},
          {"Sprites/dragonbean/4", L - 177, -60, 76, "help.beans.coins", kPlain},
          {"Sprites/dragonbean/5", L - 59, -60, 76, "help.beans.magnet", kPlain},
          {"Sprites/dragonbean/6", L + 59, -60, 76, "help.beans.life10", kPlain},
          {"Sprites/dragonbean/7", L + 177, -60, 76, "help.beans.power5", kPlain}}},
        {"help.bosses.heading",
         "help.bosses.text",
         {{"fightavatars/bossavar1", L - 120, 70, 120, "", kPlain},
          {"fightavatars/bossavar7", L + 20, 70, 120, "", kPlain},
          {"fightavatars/bossavar14", L + 160, 70, 120, "", kPlain},
          {"ui/icon_coin", L + 20, -100, 90, "", kPlain}}},
    };
}

// A page's share of its full size: a canvas narrower than a page (a 4:3 screen's) draws
// the pages smaller, so the row and its text stay whole.
float pageScale(sv::Engine& e) { return std::min(1.0f, (e.ui().canvasWidth() - 40) / kPageW); }

// Places page k in its slot on the row and fills it with heading, text and pictures. All children
// hang under the page, so scaling the page scales them too.
void buildPage(sv::Engine& e, GameObject& row, int k, const Page& p, float contentW) {
    const std::string name = "Help.page" + std::to_string(k);
    const float pageW = kPageW * pageScale(e);
    // Slots are counted from the middle of the content. At full scale six pages make contentW
    // 6600, so page 0 is centred at -3300 + 550 = -2750 and page 5 at 2750.
    const float x = -contentW * 0.5f + pageW * (float(k) + 0.5f);
    // The widget keeps the full size and is shrunk by its scale on the next line. Passing pageW
    // here as well would shrink the page twice.
    GameObject& page = scenekit::widget(e, name, sv::WidgetKind::Panel, x, 0, kPageW, kPageH, HAnchor::Center, &row);
    page.transform().localScale = {pageScale(e), pageScale(e), 1};
    // Alpha 0 keeps the page panel itself invisible, so the row's dark background shows behind the
    // text.
    page.widget().color = {1, 1, 1, 0};
    menukit::label(e, name + ".heading", &page, 230, 180, 600, 40, menukit::kGold, Config::tr(p.heading),
                   sv::TextAlign::Left, HAnchor::Center, true);
    menukit::paragraph(e, name + ".text", &page, 230, 20, 600, 260, 25, menukit::kWhite, Config::tr(p.text));
    for (size_t i = 0; i < p.pics.size(); ++i) {
        const Pic& pic = p.pics[i];
        // rfind with position 0 can match only at the very start, which makes this a prefix test
        // for the gauge pictures.
        const bool bar = std::string(pic.sprite).rfind("ui/bar_", 0) == 0;
        // Gauges are ten times as wide as they are high: size 300 gives a bar of 300 by 30. Other
        // pictures are square.
        const float h = bar ? pic.size * 0.1f : pic.size;
        const std::string n = name + ".pic" + std::to_string(i);
        // The frame is created before the bar so that the bar is drawn on top of it.
        if (bar) menukit::image(e, n + ".frame", &page, pic.x, pic.y, pic.size, h, "ui/bar_frame");
        menukit::image(e, n, &page, pic.x, pic.y, pic.size, h, pic.sprite).widget().color = pic.tint;
        // The caption sits 18 below the picture's lower edge. A bean of size 76 at y 90 gets it at
        // 90 - 38 - 18 = 34.
        if (*pic.caption)
            menukit::label(e, n + ".caption", &page, pic.x, pic.y - h * 0.5f - 18, 160, 18, menukit::kSoft,
                           caption(pic.caption));
    }
}

// Builds the handler first, because the widgets made afterwards are stored in its fields
// (pageScroll, prevBtn, pageTxt, nextBtn) for it to drive the row.
void buildHelp(sv::Engine& e) {
    Config::bind(e);
    GameObject& root = e.create("HelpEventHandler");
    auto* h = root.add<HelpEventHandler>();
    h->touchSound = menukit::audioSource(e, root, "touchSound", "button_touch", 0.9f);
    menukit::backdrop(e, 3);

    menukit::roundButton(e, kH + "backBtn", kH + "ClickBack", "ui/icon_left", 56, 672, 76, nullptr, HAnchor::Left);
    menukit::label(e, "Help.heading", nullptr, 0, 668, 440, 34, menukit::kWhite, Config::tr("help.heading"),
                   sv::TextAlign::Center, HAnchor::Center, true);
    // Beside the home button: the tutorial, to play it again whenever the player wants.
    GameObject& tutorial = menukit::button(e, kH + "tutorialBtn", kH + "ClickTutorial", Config::tr("help.tutorial"),
                                           -176, 670, 150, 56, nullptr, HAnchor::Right);
    tutorial.widget().fontSize = 22;
    menukit::roundButton(e, kH + "titleBtn", kH + "ClickToTitle", "ui/icon_home", -56, 672, 76, nullptr,
                         HAnchor::Right);

    const std::vector<Page> all = pages();
    // The same scaled width has to be used here and in buildPage, or the pages would drift away
    // from the slots the row scrolls through.
    const float pageW = kPageW * pageScale(e);
    const float contentW = pageW * float(all.size());
    // The window is exactly one page wide while the content is as wide as all pages together, so a
    // row at rest on a page shows that page alone.
    GameObject& row = scenekit::widget(e, kH + "pageScroll", sv::WidgetKind::ScrollView, 0, 370, pageW, kPageH);
    row.widget().contentWidth = contentW;
    row.widget().fill = true;
    row.widget().color = {0.07f, 0.06f, 0.14f, 0.82f};
    h->pageScroll = &row;
    // The handler divides the row by pageCount - 1. With six pages, page 2 rests at 2 / 5 = 0.4 of
    // the scroll range.
    h->pageCount = int(all.size());
    for (size_t k = 0; k < all.size(); ++k) buildPage(e, row, int(k), all[k], contentW);
    // With keys or a gamepad in use, the pages that need them name them.
    const std::pair<int, const char*> keyHints[] = {{0, "flight"}, {1, "skills"}, {3, "transform"}};
    // The numbers are indices into pages(): flying, the skill pad and transforming. A page that is
    // not found is passed over.
    for (const auto& [k, topic] : keyHints)
        if (GameObject* page = e.findAny("Help.page" + std::to_string(k)))
            ControlsHint::add(e, "Help.page" + std::to_string(k) + ".keys", *page, topic, 230, -175, 600);

    h->prevBtn = &menukit::roundButton(e, kH + "prevBtn", kH + "ClickPrevPage", "ui/icon_left", -130, 70, 76);
    // Only the starting text, with the total written out by hand, so it has to be kept in step
    // with the number of pages.
    h->pageTxt = &menukit::label(e, kH + "pageTxt", nullptr, 0, 70, 140, 26, menukit::kWhite, "1 / 6");
    h->nextBtn = &menukit::roundButton(e, kH + "nextBtn", kH + "ClickNextPage", "ui/icon_right", 130, 70, 76);
    GameObject& pp = menukit::button(e, "PrivacyOpen", "PrivacyOpen.OpenPP", Config::tr("common.privacy_policy"), 140,
                                     66, 220, 56, nullptr, HAnchor::Left);
    pp.widget().fontSize = 20;
    // The target is this very button, which also carries the PrivacyOpen component added on the
    // next line.
    pp.widget().target = "PrivacyOpen";
    pp.add<PrivacyOpen>();
    GameObject& play = menukit::button(e, kH + "playBtn", kH + "ClickPlay", Config::tr("common.play"), -160, 68, 260,
                                       84, nullptr, HAnchor::Right);
    play.widget().fontSize = 38;
}

}  // namespace

// The numbers set the building order. The loader overlay has the highest one because it must be
// the last widget, lying over everything else.
SV_SCENE_PART(Help, 10, buildHelp)
SV_SCENE_PART(Help, 98, buildScreenShape)
SV_SCENE_PART(Help, 99, buildLoaderScreenHelper)
