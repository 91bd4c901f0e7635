// The screens lay out at every supported screen shape (4:3 and square tablets,
// 16:9, the 19.5:9 to 21:9 phones): every shown button lies inside the canvas
// and no two shown buttons overlap, every shown picture and text box lies inside
// the canvas, and each text fits its box. With SV_SHOTS set to a folder, each
// screen is also saved there as a PNG to look at.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/player_settings.h"
#include "match/score_manager.h"
#include "platform/core/backend.h"
#include "platform/ui/text_fit.h"
#include "screens_fixture.h"
#include "weapons/game_pad_event_handler.h"

namespace {

struct Layout {
    const char* scene;
    const char* shot;
    std::function<void(ScreenScene&)> prepare;  // what to open on the screen first
    std::function<void(ScreenScene&)> before;   // a setting stored before the screen is built
};

struct ScreensLayout : ScreenScene {
    void useWindow(int w, int h) {
        engine->setVideo(sv::makeSdlVideo(true, w, h));
        engine->camera().pixelWidth = engine->video().width();
        engine->camera().pixelHeight = engine->video().height();
    }
    // The shown, top-most-in-their-panel buttons and toggles.
    std::vector<sv::GameObject*> shownButtons() {
        std::vector<sv::GameObject*> out;
        for (const auto& o : engine->objects()) {
            const sv::Widget* w = o->widgetIf();
            if (!w || (w->kind != sv::WidgetKind::Button && w->kind != sv::WidgetKind::Toggle)) continue;
            if (engine->ui().visible(*o) && !insideScroll(*o)) out.push_back(o.get());
        }
        return out;
    }
    static bool insideScroll(const sv::GameObject& o) {
        for (const sv::GameObject* p = o.parent(); p; p = p->parent())
            if (p->widgetIf() && p->widgetIf()->kind == sv::WidgetKind::ScrollView) return true;
        return false;
    }
    // Every shown picture, text box and filled plate lies inside the canvas (a shade or a
    // backdrop wider than the canvas fills it on purpose), and each text fits its box.
    void expectWidgetsInside(sv::TextFitter& fitter) {
        sv::UiSystem& ui = engine->ui();
        const float cw = ui.canvasWidth(), ch = ui.canvasHeight();
        for (const auto& o : engine->objects()) {
            const sv::Widget* w = o->widgetIf();
            if (!w || !ui.visible(*o) || insideScroll(*o)) continue;
            if (w->sprite < 0 && !w->fill && w->text.empty()) continue;  // an invisible hit area
            const sv::Rect r = ui.rectOf(*o);
            if (r.w >= cw || r.h >= ch) continue;  // fills the canvas
            EXPECT_TRUE(r.x >= -0.5f && r.x + r.w <= cw + 0.5f && r.y >= -0.5f && r.y + r.h <= ch + 0.5f)
                << o->name() << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h << " on " << cw << "x" << ch;
            if (w->text.empty() || (w->kind != sv::WidgetKind::Label && w->kind != sv::WidgetKind::Button)) continue;
            const sv::TextFit f = fitter.fit(*w, r.w, r.h);
            EXPECT_TRUE(f.fits) << o->name() << " \"" << w->text << "\" needs " << f.width << " x " << f.height
                                << " in " << r.w << " x " << r.h;
        }
    }
};

TEST_F(ScreensLayout, EveryScreenFitsTheCanvasAtEveryScreenShape) {
    const std::string T = "TitleCanvasEventHandler.", S = "StageCanvasHandler.";
    const Layout layouts[] = {
        {"Title", "title", {}},
        {"Title", "title_settings", [&](ScreenScene& s) { s.obj(T + "settingPanel").setActive(true); }},
        {"Title", "title_quit", [&](ScreenScene& s) { s.obj(T + "quitPanel").setActive(true); }},
        {"Stage", "stage", {}},
        {"Stage", "stage_fighters", [&](ScreenScene& s) { s.obj(S + "playerSelectPanel").setActive(true); }},
        {"Help", "help", {}},
        {"Test", "test", {}},
        {"AllSelection", "allselection", {}},
        {"Account", "account", {}},
        {"Account", "account_choose",
         [&](ScreenScene& s) {
             s.obj("AccountCanvasHandler.serverRow").setActive(false);
             s.obj("AccountCanvasHandler.passcodeInput").setActive(true);
             s.obj("AccountCanvasHandler.chooseRow").setActive(true);
         }},
        {"Account", "account_transfer",
         [&](ScreenScene& s) {
             s.obj("AccountCanvasHandler.serverRow").setActive(false);
             s.obj("AccountCanvasHandler.passcodeInput").setActive(true);
             s.obj("AccountCanvasHandler.transferRow").setActive(true);
         }},
        {"Market", "market", [&](ScreenScene& s) { s.obj("SpecialOfferBox").setActive(false); }},
        {"Market", "market_offer", [&](ScreenScene& s) { s.obj("SpecialOfferBox").setActive(true); }},
        {"FreeCoin", "freecoin", {}},
        {"BuyCoin", "buycoin", {}},
        {"Main", "run", {}},
        {"Main",
         "run_large_text",
         {},
         [&](ScreenScene& s) { PlayerSettings::setOn(*s.engine, PlayerSettings::kLargeHudText, true); }},
        {"Main", "run_paused", [&](ScreenScene&) { GamePadEventHandler::instance.get()->ClickPause(); }},
        {"Main", "run_result", [&](ScreenScene&) { ScoreManager::instance.get()->showPanel(); }},
        {"Tutorial", "tutorial", {}},
    };
    const char* shots = std::getenv("SV_SHOTS");
    sv::TextFitter fitter(engine->assets().fontFile());
    prefs().setInt("played_tutorial", 1);
    const std::pair<int, int> shapes[] = {{1024, 768},  {900, 900},   {1280, 720},
                                          {2340, 1080}, {2400, 1080}, {2520, 1080}};
    for (auto [w, h] : shapes) {
        useWindow(w, h);
        for (const Layout& l : layouts) {
            SCOPED_TRACE(std::string(l.shot) + " at " + std::to_string(w) + "x" + std::to_string(h));
            PlayerSettings::setOn(*engine, PlayerSettings::kLargeHudText, false);
            if (l.before) l.before(*this);
            open(l.scene);
            if (l.prepare) l.prepare(*this);
            seconds(1);
            const float cw = engine->ui().canvasWidth(), ch = engine->ui().canvasHeight();
            std::vector<sv::GameObject*> buttons = shownButtons();
            // A shown modal panel's dimmer or a shade over the whole canvas (a message, the result
            // panel): only the buttons made after it are reachable.
            int modalOrder = -1;
            for (const auto& o : engine->objects()) {
                const std::string& n = o->name();
                const bool shade =
                    n.ends_with(".dimmer") || n.ends_with("Dimmer") || n.ends_with(".shade") || n.ends_with("Shade");
                if (o->widgetIf() && shade && o->activeInHierarchy())
                    modalOrder = std::max(modalOrder, o->sceneOrder());
            }
            std::erase_if(buttons, [&](sv::GameObject* b) { return b->sceneOrder() < modalOrder; });
            ASSERT_FALSE(buttons.empty());
            for (size_t i = 0; i < buttons.size(); ++i) {
                const sv::Rect a = engine->ui().rectOf(*buttons[i]);
                EXPECT_GE(a.x, 0) << buttons[i]->name();
                EXPECT_LE(a.x + a.w, cw) << buttons[i]->name();
                EXPECT_GE(a.y, 0) << buttons[i]->name();
                EXPECT_LE(a.y + a.h, ch) << buttons[i]->name();
                for (size_t j = i + 1; j < buttons.size(); ++j) {
                    const sv::Rect b = engine->ui().rectOf(*buttons[j]);
                    const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
                    EXPECT_FALSE(overlap) << buttons[i]->name() << " and " << buttons[j]->name();
                }
            }
            expectWidgetsInside(fitter);
            if (shots) {
                engine->render();
                engine->video().screenshot(*engine, std::string(shots) + "/" + l.shot + "_" + std::to_string(w) + "x" +
                                                        std::to_string(h) + ".png");
            }
        }
    }
}

// A screen built for one window shape is built again when the window takes a shape that
// lays out differently (narrower than 16:9, or square), and then fits it; between wide
// shapes anchoring alone follows the window and nothing is rebuilt.
TEST_F(ScreensLayout, AScreenIsBuiltAgainForAWindowShapeThatLaysOutDifferently) {
    struct Case {
        const char* scene;
        std::pair<int, int> from, to;
        bool rebuilt;
    };
    const Case cases[] = {
        {"FreeCoin", {1280, 720}, {1024, 768}, true}, {"Help", {1024, 768}, {900, 900}, true},
        {"Market", {900, 900}, {2520, 1080}, true},   {"Stage", {1280, 720}, {2520, 1080}, false},
        {"Title", {2340, 1080}, {1280, 720}, false},
    };
    sv::TextFitter fitter(engine->assets().fontFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " from " + std::to_string(c.from.first) + " to " +
                     std::to_string(c.to.first));
        useWindow(c.from.first, c.from.second);
        open(c.scene);
        frames(2);
        // Dragged there through a few shapes a frame apart, then kept: built again once.
        useWindow((c.from.first + c.to.first) / 2, c.to.second);
        frames(1);
        useWindow(c.to.first, c.to.second);
        frames(3);
        EXPECT_FALSE(loaded(c.scene)) << "not while the window is still changing";
        frames(30);
        EXPECT_EQ(loaded(c.scene), c.rebuilt);
        frames(2);
        EXPECT_FALSE(loaded("Title") && std::string(c.scene) != "Title") << "the same screen, not another";
        expectWidgetsInside(fitter);
        for (sv::GameObject* b : shownButtons()) {
            const sv::Rect r = engine->ui().rectOf(*b);
            EXPECT_TRUE(r.x >= 0 && r.x + r.w <= engine->ui().canvasWidth()) << b->name();
        }
    }
}

// A player typing a server address keeps the field while the window changes shape; the
// screen is built for the new shape once the typing has ended.
TEST_F(ScreensLayout, NoScreenIsBuiltAgainUnderAPlayersTyping) {
    useWindow(1280, 720);
    open("Account");
    frames(2);
    sv::GameObject& field = obj("AccountCanvasHandler.serverInput");
    ASSERT_TRUE(field.activeInHierarchy()) << "no server address yet: the field is shown";
    engine->ui().pointerDown(field);
    engine->ui().pointerUp(field, true);
    ASSERT_TRUE(engine->ui().editing());
    useWindow(1024, 768);
    frames(60);
    EXPECT_FALSE(loaded("Account")) << "built again under the typing";
    engine->ui().type(field, "https://backup.example.org/");
    frames(30);
    EXPECT_TRUE(loaded("Account")) << "built for the new shape once the typing ended";
}

}  // namespace

#include "../bench/alloc_counter.h"

namespace {

// The menus' steady frames (the sky scrolling, the figures bobbing, the
// overlay watching the loader, the help row at rest) make no heap allocation.
TEST_F(ScreenScene, MenuFramesAllocateNothing) {
    for (const char* scene : {"Title", "Stage", "Help", "Test", "AllSelection"}) {
        const long building = heapAllocations.load();
        open(scene);
        ASSERT_GT(heapAllocations.load(), building) << "the counter counts";
        seconds(2);  // the stage select's boss comes after half a second
        const long before = heapAllocations.load();
        seconds(10);
        EXPECT_EQ(heapAllocations.load() - before, 0) << scene;
    }
}

}  // namespace
