// The built-in player joins a run when the game plays itself (the attract
// demo, `--autoplay`, the balance tool); otherwise the run has no trace of it.
// In the attract demo a caption says how to play for real, and a watcher
// brings the title back on the player's first touch. While the game plays
// itself, links are held: no page (an advertisement's, a rating) ever opens.
#include "core/config.h"
#include "core/hud_layout.h"
#include "core/scene_kit.h"
#include "core/scenes.h"
#include "match/auto_player.h"
#include "platform/core/engine.h"
#include "screens/attract_demo.h"

namespace {
void buildAutoPlayer(sv::Engine& e) {
    // A game playing itself opens no page, whatever is pressed on its screens.
    e.holdLinks(Config::autoPlay != 0);
    if (!Config::autoPlay) return;
    e.create("AutoPlayer").add<AutoPlayer>()->humanLike = Config::autoPlay == Config::kHuman;
    if (Config::autoPlay != Config::kDemo) return;
    e.create("AttractDemo").add<AttractDemo>()->inRun = true;
    bool touch = e.platform() != sv::Platform::Desktop;
    sv::GameObject& caption =
        scenekit::widget(e, "AttractDemo.caption", sv::WidgetKind::Label, 250, hud::kPadY, 440, 40, sv::HAnchor::Left);
    sv::Widget& w = caption.widget();
    w.text = Config::tr(touch ? "demo.touch" : "demo.mouse");
    w.fontSize = 24;
    w.textColor = {1.0f, 0.82f, 0.25f, 1};
    w.fill = true;
    w.color = {0.06f, 0.04f, 0.14f, 0.72f};
}
}  // namespace

SV_SCENE_PART(Main, 70, buildAutoPlayer)
