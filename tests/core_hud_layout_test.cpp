// Nothing a player must see or hit hides under the run's displays: at every
// supported screen shape, also after a run begun on another one, the bosses at both ends of their hover band and on
// every lane, and the enemies, beans, coins and shots anywhere along a lane,
// keep clear of every shown widget (pad, gauges, labels) and of the screen's
// edges. Geometry only: the scene is built and started, nothing is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/scenes.h"
#include "enemies/enemy_boss.h"
#include "enemies/enemy_fire.h"
#include "enemies/enemy_fly.h"
#include "enemies/enemy_weapon_manager.h"
#include "match/hero.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace {

struct Box {
    float x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

struct Shape {
    int w, h;
    int builtW = 0, builtH = 0;  // the window's size when the run began, when it was another
};

// A run of "Main" on a window of this shape (begun on the other size, then resized).
std::unique_ptr<sv::Engine> startRun(Shape shape) {
    sv::EngineOptions opts;
    opts.quietLog = true;
    auto engine = std::make_unique<sv::Engine>(opts);
    sv::Engine& e = *engine;
    e.camera().pixelWidth = shape.builtW ? shape.builtW : shape.w;
    e.camera().pixelHeight = shape.builtH ? shape.builtH : shape.h;
    scenes::registerAll(e);
    e.prefs().setInt("played_tutorial", 1);
    e.loadScene("Main");
    e.applyPendingLoad();
    for (int i = 0; i < 30; ++i) e.runFrame();
    e.camera().pixelWidth = shape.w;
    e.camera().pixelHeight = shape.h;
    for (int i = 0; i < 30; ++i) e.runFrame();
    return engine;
}

std::string named(Shape s) {
    std::string n = std::to_string(s.w) + "x" + std::to_string(s.h);
    return s.builtW ? n + " (begun at " + std::to_string(s.builtW) + "x" + std::to_string(s.builtH) + ")" : n;
}

// The world rectangle a widget covers on screen.
Box widgetBox(sv::Engine& e, const sv::GameObject& o) {
    sv::Rect r = e.ui().rectOf(o);
    sv::Vec2 a = e.ui().canvasToScreen({r.x, r.y}), b = e.ui().canvasToScreen({r.x + r.w, r.y + r.h});
    sv::Vec3 wa = e.camera().screenToWorld({a.x, a.y, 0}), wb = e.camera().screenToWorld({b.x, b.y, 0});
    return {std::min(wa.x, wb.x), std::min(wa.y, wb.y), std::max(wa.x, wb.x), std::max(wa.y, wb.y)};
}

// The picture's half size in world units.
sv::Vec2 halfSize(sv::Engine& e, const sv::GameObject& o) {
    const auto& s = o.spriteIf() ? *o.spriteIf() : sv::SpriteRenderer{};
    sv::Vec2 size = s.size;
    if ((size.x <= 0 || size.y <= 0) && s.sprite >= 0) {
        const sv::SpriteInfo& info = e.assets().info(s.sprite);
        size = {info.width / 100.0f, info.height / 100.0f};
    }
    sv::Vec3 sc = o.transform().localScale;
    return {size.x * sc.x * 0.5f, size.y * sc.y * 0.5f};
}

}  // namespace

TEST(Layout, LanesKeepClearOfTheDisplaysAtEveryScreenShape) {
    const Shape shapes[] = {
        {1280, 720}, {2400, 1080}, {1920, 1080},          {2340, 1080},           {1024, 768},
        {900, 900},  {2520, 1080}, {900, 900, 1280, 720}, {1280, 720, 1024, 768}, {2520, 1080, 900, 900}};
    for (Shape shape : shapes) {
        SCOPED_TRACE(named(shape));
        auto engine = startRun(shape);
        sv::Engine& e = *engine;

        std::vector<Box> displays;
        std::vector<std::string> names;
        for (const auto& up : e.objects()) {
            const sv::GameObject& o = *up;
            const sv::Widget* w = o.widgetIf();
            if (!w || o.isTemplate() || !o.activeInHierarchy() || !e.ui().visible(o)) continue;
            if (w->sprite < 0 && !w->fill && w->text.empty()) continue;  // an invisible hit area
            displays.push_back(widgetBox(e, o));
            names.push_back(o.name());
        }
        ASSERT_GT(displays.size(), 5u);
        const Box view{Config::vBottomLeft.x, Config::vBottomLeft.y, Config::vTopRight.x, Config::vTopRight.y};
        const float w = view.x1 - view.x0;
        EXPECT_NEAR(w, 2 * e.camera().halfWidth(), 1e-3) << "the corners are the view's";
        EXPECT_GE(w, 2 * 5.6f * 16 / 9 - 1e-3) << "the whole field is in sight";

        // The backdrop's tiles cover the view, near and far, wherever the scroll is.
        for (const char* pair : {"BackGround", "BackdropFar"}) {
            const sv::GameObject& root = *e.findAny(pair);
            float x0 = 1e9f, x1 = -1e9f;
            for (const sv::ObjectRef& r : root.children()) {
                const sv::GameObject* t = r.get();
                const sv::Vec2 half = halfSize(e, *t);
                const sv::Vec3 p = t->position();
                EXPECT_LE(p.y - half.y, view.y0) << t->name();
                EXPECT_GE(p.y + half.y, view.y1) << t->name();
                x0 = std::min(x0, p.x - half.x), x1 = std::max(x1, p.x + half.x);
            }
            EXPECT_LE(x0, view.x0) << pair;
            EXPECT_GE(x1, view.x1) << pair;
        }

        // Bosses: the whole picture at both ends of the band on every lane, on screen and uncovered.
        EnemyWeaponManager& m = *EnemyWeaponManager::instance.get();
        for (const auto& ref : m.boss) {
            const sv::GameObject& t = *ref.get();
            const EnemyBoss* b = t.get<EnemyBoss>();
            sv::Vec2 half = halfSize(e, t);
            float right = Config::vBottomRight.x - b->edgeMargin;
            for (float y : Config::heroLinesY)
                for (float x : {right - 3, right}) {
                    Box body{x - half.x, y - half.y, x + half.x, y + half.y};
                    EXPECT_TRUE(body.x0 >= view.x0 && body.x1 <= view.x1 && body.y0 >= view.y0 && body.y1 <= view.y1)
                        << t.name() << " at " << x << "," << y << " leaves the screen";
                    for (size_t i = 0; i < displays.size(); ++i)
                        EXPECT_FALSE(body.overlaps(displays[i]))
                            << t.name() << " at " << x << "," << y << " under " << names[i];
                }
        }
        // Everything else that travels on the lanes: the hit area anywhere along the lane.
        for (std::string kind : {"enemyshot", "coin", "bean", "enemy"}) {
            std::vector<sv::GameObject*> found;
            for (const auto& up : e.objects()) {
                bool enemy = up->get<EnemyFly>() || up->get<EnemyFire>();
                if (kind == "enemy" ? enemy : up->tag() == kind) found.push_back(up.get());
            }
            ASSERT_FALSE(found.empty()) << kind;
            for (const sv::GameObject* o : found) {
                float hh = o->triggerIf() ? o->triggerIf()->size.y * 0.5f : halfSize(e, *o).y;
                for (float y : Config::heroLinesY) {
                    Box strip{view.x0, y - hh, view.x1, y + hh};
                    for (size_t i = 0; i < displays.size(); ++i)
                        EXPECT_FALSE(strip.overlaps(displays[i]))
                            << o->name() << " on lane " << y << " under " << names[i];
                }
            }
        }
        engine.reset();
        Config::gameStatus = Config::kTitle;
    }
}

// Wherever the player steers (keys held for long in each direction, a finger in each corner
// and on the gauges), the fighter's whole body stays on the screen and clear of the top band's
// widgets, the top lane stays in reach, and the whole field is seen: the fighter's glide-in
// point and the bosses' band lie inside the view at every shape.
TEST(Layout, TheFighterStaysWholeOnScreenAndUnderTheGaugesAtEveryShape) {
    const Shape shapes[] = {{1024, 768}, {900, 900}, {1280, 720}, {2340, 1080}, {2520, 1080}, {900, 900, 1280, 720}};
    for (Shape shape : shapes) {
        SCOPED_TRACE(named(shape));
        auto engine = startRun(shape);
        sv::Engine& e = *engine;
        Hero& hero = *Hero::instance.get();
        // The fighter's body: its hit area (the figure's transparent margins are not counted).
        ASSERT_TRUE(hero.gameObject().triggerIf());
        const sv::Vec2 half{hero.gameObject().triggerIf()->size.x * 0.5f, hero.gameObject().triggerIf()->size.y * 0.5f};
        const Box view{Config::vBottomLeft.x, Config::vBottomLeft.y, Config::vTopRight.x, Config::vTopRight.y};
        EXPECT_LE(view.x0, Hero::kGlideX - half.x) << "the glide-in point is in sight";
        std::vector<Box> band;
        std::vector<std::string> names;
        for (const auto& up : e.objects()) {
            const sv::Widget* w = up->widgetIf();
            if (!w || up->isTemplate() || !e.ui().visible(*up) || w->anchor != sv::HAnchor::Left) continue;
            if (e.ui().rectOf(*up).y < e.ui().canvasHeight() / 2) continue;  // the top band only
            band.push_back(widgetBox(e, *up));
            names.push_back(up->name());
        }
        ASSERT_GT(band.size(), 5u);

        struct Steer {
            const char* what;
            sv::Vec2 keys;    // a held direction, or
            sv::Vec2 finger;  // a finger at this share of the screen
        };
        const Steer steers[] = {
            {"keys up", {0, 1}, {}},
            {"keys down", {0, -1}, {}},
            {"keys left", {-1, 0}, {}},
            {"keys up and left", {-0.7071f, 0.7071f}, {}},
            {"finger top left", {}, {0, 1}},
            {"finger on the gauges", {}, {0.2f, 0.97f}},
            {"finger bottom left", {}, {0, 0}},
            {"finger left middle", {}, {0, 0.5f}},
        };
        float highest = -100;
        for (const Steer& s : steers) {
            SCOPED_TRACE(s.what);
            hero.target = {Hero::kGlideX, 0, -1};
            if (s.keys.x != 0 || s.keys.y != 0) {
                for (int i = 0; i < 600; ++i) hero.steer(s.keys, float(sv::Engine::kFrameSeconds));
            } else {
                hero.processMove({s.finger.x * float(shape.w), s.finger.y * float(shape.h)}, "");
            }
            // The fighter comes to rest on its target.
            const sv::Vec3 t = hero.target;
            highest = std::max(highest, t.y);
            const Box body{t.x - half.x, t.y - half.y, t.x + half.x, t.y + half.y};
            EXPECT_TRUE(body.x0 >= view.x0 && body.x1 <= view.x1 && body.y0 >= view.y0 && body.y1 <= view.y1)
                << "at " << t.x << "," << t.y << " leaves the screen";
            for (size_t i = 0; i < band.size(); ++i)
                EXPECT_FALSE(body.overlaps(band[i])) << "at " << t.x << "," << t.y << " under " << names[i];
        }
        EXPECT_GE(highest, Config::heroLinesY.back()) << "the top lane is in reach";
        engine.reset();
        Config::gameStatus = Config::kTitle;
    }
}

// A phone with a notch on both sides (47 CSS px at a pixel ratio of 2) and a home bar: the
// pad, the gauges, the pause button and the labels of a run keep inside the safe area,
// while the camera still shows the whole screen.
TEST(Layout, TheRunsDisplaysKeepInsideTheSafeArea) {
    sv::EngineOptions opts;
    opts.quietLog = true;
    auto engine = std::make_unique<sv::Engine>(opts);
    sv::Engine& e = *engine;
    e.camera().pixelWidth = 1688;
    e.camera().pixelHeight = 780;
    e.ui().setSafeArea({94, 0, 94, 42});
    scenes::registerAll(e);
    e.prefs().setInt("played_tutorial", 1);
    e.loadScene("Main");
    e.applyPendingLoad();
    for (int i = 0; i < 30; ++i) e.runFrame();
    const sv::Insets safe = e.ui().safeArea();
    EXPECT_NEAR(safe.left, 94 * 720.0f / 780, 1e-3);
    int checked = 0;
    for (const auto& up : e.objects()) {
        const sv::GameObject& o = *up;
        const sv::Widget* w = o.widgetIf();
        if (!w || o.isTemplate() || !e.ui().visible(o) || w->anchor == sv::HAnchor::Center) continue;
        if (w->sprite < 0 && !w->fill && w->text.empty()) continue;  // an invisible hit area
        sv::Rect r = e.ui().rectOf(o);
        EXPECT_GE(r.x, safe.left - 0.01f) << o.name();
        EXPECT_LE(r.x + r.w, e.ui().canvasWidth() - safe.right + 0.01f) << o.name();
        EXPECT_GE(r.y, safe.bottom - 0.01f) << o.name();
        ++checked;
    }
    EXPECT_GT(checked, 8);
    EXPECT_NEAR(Config::vTopRight.x - Config::vBottomLeft.x, 2 * 5.6f * 1688 / 780, 1e-2);  // the world fills it
    engine.reset();
    Config::gameStatus = Config::kTitle;
}
