// The menu screens lay out on a 1280x720 window and on a phone-shaped
// 2400x1080 one: every shown button lies inside the canvas and no two shown
// buttons overlap. With SV_SHOTS set to a folder, each screen is also saved
// there as a PNG to look at.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "screens_fixture.h"

namespace {

struct Layout {
    const char* scene;
    const char* shot;
    std::function<void(ScreenScene&)> prepare;  // what to open on the screen first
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
};

TEST_F(ScreensLayout, ButtonsFitTheCanvasWithoutOverlapOnBothWindows) {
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
    };
    const char* shots = std::getenv("SV_SHOTS");
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        useWindow(w, h);
        for (const Layout& l : layouts) {
            SCOPED_TRACE(std::string(l.shot) + " at " + std::to_string(w));
            open(l.scene);
            if (l.prepare) l.prepare(*this);
            seconds(1);
            const float cw = engine->ui().canvasWidth();
            std::vector<sv::GameObject*> buttons = shownButtons();
            // A shown modal panel: only the buttons made after it are reachable.
            int modalOrder = -1;
            for (const auto& o : engine->objects())
                if (o->widgetIf() && o->name().ends_with(".dimmer") && o->activeInHierarchy())
                    modalOrder = std::max(modalOrder, o->sceneOrder());
            std::erase_if(buttons, [&](sv::GameObject* b) { return b->sceneOrder() < modalOrder; });
            ASSERT_FALSE(buttons.empty());
            for (size_t i = 0; i < buttons.size(); ++i) {
                const sv::Rect a = engine->ui().rectOf(*buttons[i]);
                EXPECT_GE(a.x, 0) << buttons[i]->name();
                EXPECT_LE(a.x + a.w, cw) << buttons[i]->name();
                EXPECT_GE(a.y, 0) << buttons[i]->name();
                EXPECT_LE(a.y + a.h, sv::UiSystem::kRefHeight) << buttons[i]->name();
                for (size_t j = i + 1; j < buttons.size(); ++j) {
                    const sv::Rect b = engine->ui().rectOf(*buttons[j]);
                    const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
                    EXPECT_FALSE(overlap) << buttons[i]->name() << " and " << buttons[j]->name();
                }
            }
            if (shots) {
                engine->render();
                engine->video().screenshot(*engine,
                                           std::string(shots) + "/" + l.shot + "_" + std::to_string(w) + ".png");
            }
        }
    }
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
