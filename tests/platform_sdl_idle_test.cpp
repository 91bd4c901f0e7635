// A quiet window: the SHOWN, HIDDEN, SHOWN of a window opening does not count
// as the player leaving while a real loss of focus, minimise or later hide
// does; a hidden window is not drawn; and a frame whose picture cannot have
// changed is not drawn or shown again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/engine.h"
#include "platform/sdl/focus_watch.h"
#include "platform/sdl/render_probe.h"
#include "platform/ui/ui.h"

using namespace sv;

TEST(FocusWatch, AnOpeningWindowIsNotAWindowThatWasHidden) {
    using E = FocusWatch::Event;
    struct Case {
        const char* what;
        std::vector<E> events;
        uint64_t laterMs;  // asked again this long after the events
        bool left;         // whether the player counts as gone
        bool visible;
    };
    const Case cases[] = {
        {"opening: shown, hidden, shown", {E::Shown, E::Hidden, E::Shown}, 2000, false, true},
        {"opening, then focused", {E::Shown, E::Hidden, E::Shown, E::FocusGained}, 2000, false, true},
        {"hidden before any focus, and it lasts", {E::Shown, E::Hidden}, FocusWatch::kOpeningMs, true, false},
        {"hidden before any focus, for a moment", {E::Shown, E::Hidden}, FocusWatch::kOpeningMs - 1, false, false},
        {"a real loss of focus", {E::FocusGained, E::FocusLost}, 0, true, true},
        {"a minimise", {E::FocusGained, E::Minimized}, 0, true, false},
        {"a minimise before any focus", {E::Shown, E::Minimized}, 0, true, false},
        {"hidden after the first focus", {E::FocusGained, E::Hidden}, 0, true, false},
        {"minimised, then restored", {E::FocusGained, E::Minimized, E::Restored}, 0, true, true},
    };
    for (const Case& c : cases) {
        FocusWatch w;
        bool left = false;
        for (E e : c.events) left = w.event(e, 1000) || left;
        left = w.lapsed(1000 + c.laterMs) || left;
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(w.visible(), c.visible) << c.what;
    }
}

namespace {

struct IdleFixture : ::testing::Test {
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        EngineOptions o;
        o.quietLog = true;
        engine = std::make_unique<Engine>(o);
        engine->setVideo(makeSdlVideo(true, 640, 360));
        engine->camera().pixelWidth = 640;
        engine->camera().pixelHeight = 360;
        engine->registerScene({"S", -1, [](Engine& e) {
                                   GameObject& o = e.create("label");
                                   Widget& w = o.widget();
                                   w.kind = WidgetKind::Label;
                                   w.text = "Still";
                                   w.w = 400;
                                   w.h = 80;
                                   w.fontSize = 40;
                                   w.fill = true;
                                   w.color = {0.2f, 0.3f, 0.6f, 0.8f};
                               }});
        engine->loadScene("S");
        engine->applyPendingLoad();
    }
    // Pushes window events and polls them; whether the frame's input says the player left.
    bool poll(std::initializer_list<sdlprobe::WindowEvent> windowEvents) {
        for (sdlprobe::WindowEvent e : windowEvents) sdlprobe::pushWindowEvent(e);
        engine->input().beginFrame();
        engine->video().pollEvents(*engine, engine->input());
        return engine->input().focusLost;
    }
};

}  // namespace

TEST_F(IdleFixture, OpeningDoesNotCountAsLeavingButALossOfFocusDoes) {
    using W = sdlprobe::WindowEvent;
    EXPECT_FALSE(poll({W::Shown, W::Hidden, W::Shown}));
    EXPECT_FALSE(poll({W::FocusGained}));
    EXPECT_TRUE(poll({W::FocusLost}));
    EXPECT_FALSE(poll({W::FocusGained}));
    // Hidden once it was in use: the player left, and nothing is drawn until it shows again.
    EXPECT_TRUE(poll({W::Hidden}));
    const long before = sdlprobe::presentedFrames(engine->video());
    engine->input().beginFrame();
    engine->render();
    EXPECT_EQ(sdlprobe::presentedFrames(engine->video()), before) << "a hidden window is not drawn";
    EXPECT_FALSE(poll({W::Shown}));
    engine->render();
    EXPECT_EQ(sdlprobe::presentedFrames(engine->video()), before + 1);
}

TEST_F(IdleFixture, AFrameThatCannotHaveChangedIsNotShownAgain) {
    engine->render();
    std::vector<uint32_t> first;
    int w = 0, h = 0;
    ASSERT_TRUE(engine->video().readPixels(first, w, h));
    const long before = sdlprobe::presentedFrames(engine->video());
    for (int i = 0; i < 60; ++i) engine->runFrame();  // a still second
    EXPECT_EQ(sdlprobe::presentedFrames(engine->video()), before);
    std::vector<uint32_t> still;
    ASSERT_TRUE(engine->video().readPixels(still, w, h));
    EXPECT_EQ(still, first);
    // Anything that changes the picture is drawn and shown.
    engine->findAny("label")->widget().text = "Moved";
    engine->runFrame();
    EXPECT_EQ(sdlprobe::presentedFrames(engine->video()), before + 1);
    std::vector<uint32_t> moved;
    ASSERT_TRUE(engine->video().readPixels(moved, w, h));
    EXPECT_NE(moved, first);
}

// A menu driven by keys: the focus ring pulses for a few beats where the focus lands, then
// holds still, so a menu or pause panel left alone stops being drawn; moving the focus
// wakes it again.
TEST(IdleMenu, TheFocusRingSettlesAndTheMenuStopsBeingDrawn) {
    EngineOptions o;
    o.quietLog = true;
    Engine engine(o);
    engine.setVideo(makeSdlVideo(true, 640, 360));
    engine.camera().pixelWidth = 640;
    engine.camera().pixelHeight = 360;
    engine.registerScene({"Menu", -1, [](Engine& e) {
                              for (float x : {-200.0f, 200.0f}) {
                                  Widget& w = e.create(x < 0 ? "left" : "right").widget();
                                  w.kind = WidgetKind::Button;
                                  w.x = x;
                                  w.w = 240;
                                  w.h = 90;
                                  w.fill = true;
                                  w.color = {0.9f, 0.6f, 0.1f, 1};
                                  w.text = "Go";
                              }
                          }});
    engine.loadScene("Menu");
    engine.applyPendingLoad();
    auto key = [&](Action a) {
        engine.input().setAction(a, true, Device::Keyboard);
        engine.runFrame();
        engine.input().setAction(a, false, Device::Keyboard);
    };
    auto presentsOver = [&](int frames) {
        const long before = sdlprobe::presentedFrames(engine.video());
        for (int i = 0; i < frames; ++i) engine.runFrame();
        return sdlprobe::presentedFrames(engine.video()) - before;
    };
    key(Action::Right);
    const GameObject* first = engine.ui().keyFocus();
    ASSERT_NE(first, nullptr);
    EXPECT_GE(presentsOver(60), 50) << "the ring pulses where the focus lands";
    presentsOver(3 * 60);
    EXPECT_EQ(presentsOver(120), 0) << "then it holds still and nothing is drawn";
    std::vector<uint32_t> settled;
    int w = 0, h = 0;
    ASSERT_TRUE(engine.video().readPixels(settled, w, h));
    key(first->name() == "left" ? Action::Right : Action::Left);
    ASSERT_NE(engine.ui().keyFocus(), first);
    EXPECT_GE(presentsOver(30), 25) << "the moved focus pulses again";
    std::vector<uint32_t> moved;
    ASSERT_TRUE(engine.video().readPixels(moved, w, h));
    EXPECT_NE(moved, settled);
}
