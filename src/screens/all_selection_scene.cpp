// "AllSelection": every fighter at every look (level 0 to 22 and the exhausted
// look) in a row each, and every boss in the last row, in a scroll view that
// slides sideways; the captions above give the levels.
#include <string>

#include "core/config.h"
#include "core/scene_kit.h"
#include "core/scenes.h"
#include "platform/ui/ui.h"
#include "screens/all_selection_handler.h"
#include "screens/loader_screen_helper.h"
#include "screens/menu_kit.h"
#include "screens/screen_shape.h"

namespace {

using sv::GameObject;
using sv::HAnchor;

// The 24 looks are the exhausted one plus levels 0 to 22, so column k shows level k - 1.
constexpr int kFighters = 6, kLooks = 24, kBosses = 15;
constexpr float kCell = 92, kRowH = 78;

// The look's picture: "lv<n>" for 0..22, "lvm1" for the exhausted look (shown first).
std::string look(int k) { return k == 0 ? "lvm1" : "lv" + std::to_string(k - 1); }
// Only the caption changes for the last two columns: k = 22 reads "G" over picture "lv21", and k =
// 23 reads "G1" over "lv22".
std::string lookCaption(int k) { return k == 0 ? "-1" : k == 22 ? "G" : k == 23 ? "G1" : std::to_string(k - 1); }

void buildAllSelection(sv::Engine& e) {
    Config::bind(e);
    e.create("AllSelectionHandler").add<AllSelectionHandler>();
    menukit::backdrop(e, 6);
    menukit::roundButton(e, "AllSelectionHandler.backBtn", "AllSelectionHandler.ClickBack", "ui/icon_left", 56, 672, 76,
                         nullptr, HAnchor::Left);
    menukit::label(e, "AllSelection.heading", nullptr, 0, 668, 700, 34, menukit::kWhite, Config::tr("gallery.heading"),
                   sv::TextAlign::Center, HAnchor::Center, true);

    const float viewW = e.ui().canvasWidth() - 40;
    // 92 * 24 + 40 = 2248 units, the 40 being a margin of 20 at each end.
    const float contentW = kCell * float(kLooks) + 40;
    GameObject& view = scenekit::widget(e, "AllSelection.gallery", sv::WidgetKind::ScrollView, 0, 326, viewW, 620);
    view.widget().contentWidth = contentW;
    view.widget().fill = true;
    view.widget().color = {0.07f, 0.06f, 0.14f, 0.8f};
    // Gives a column's centre, measured from the middle of the content: k = 0 gives -1124 + 20 +
    // 46 = -1058 and k = 23 gives 1058. Captions and fighters share it, which keeps each caption
    // over its column.
    auto cellX = [&](int k) { return -contentW * 0.5f + 20 + kCell * (float(k) + 0.5f); };
    const float top = 285;
    for (int k = 0; k < kLooks; ++k)
        menukit::label(e, "AllSelection.level" + std::to_string(k), &view, cellX(k), top, kCell, 18, menukit::kGold,
                       lookCaption(k));
    // Row centres step down by 78 from 245 for fighter 0 to -145 for fighter 5.
    for (int f = 0; f < kFighters; ++f)
        for (int k = 0; k < kLooks; ++k)
            menukit::image(e, "AllSelection.hero" + std::to_string(f) + "." + look(k), &view, cellX(k),
                           top - 40 - kRowH * float(f), kRowH, kRowH,
                           "heroes/hero" + std::to_string(f) + "/" + look(k));
    // Boss pictures are 100 high against the fighters' 78, so the row drops 14 more, to -237. Its
    // top edge is then at -187, just under the last fighter row's bottom edge at -184.
    for (int b = 0; b < kBosses; ++b)
        menukit::image(e, "AllSelection.boss" + std::to_string(b), &view, cellX(b) + kCell * 0.25f,
                       top - 40 - kRowH * float(kFighters) - 14, 100, 100, "bosses/boss" + std::to_string(b));
}

}  // namespace

SV_SCENE_PART(AllSelection, 10, buildAllSelection)
SV_SCENE_PART(AllSelection, 98, buildScreenShape)
SV_SCENE_PART(AllSelection, 99, buildLoaderScreenHelper)
