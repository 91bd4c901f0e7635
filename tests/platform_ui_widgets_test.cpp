// Widgets on the canvas: layout, what a press reaches, the operations buttons
// run, toggles, input fields and scroll views, all on real time.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "widget_maker.h"

using namespace sv;

namespace {

// Records the operations the widgets run on it.
class UiProbe : public BehaviourOf<UiProbe> {
public:
    static Handle<UiProbe> instance;
    std::string label;
    std::vector<std::string> calls;
    void awake() override {
        if (!instance) instance = this;
    }
    void onDestroy() override {
        if (instance.get() == this) instance.reset();
    }
    void Press(int n) { calls.push_back(label + ":Press " + std::to_string(n)); }
    void Named(const std::string& s) { calls.push_back(label + ":Named " + s); }
    void Plain() { calls.push_back(label + ":Plain"); }
    void Down() { calls.push_back(label + ":Down"); }
    void Up() { calls.push_back(label + ":Up"); }
    static const ClassInfo& describe() {
        static const ClassInfo info = ClassInfo("UiProbe", &Behaviour::describe())
                                          .op("Press", &UiProbe::Press)
                                          .op("Named", &UiProbe::Named)
                                          .op("Plain", &UiProbe::Plain)
                                          .op("Down", &UiProbe::Down)
                                          .op("Up", &UiProbe::Up)
                                          .instance(&UiProbe::instance);
        return info;
    }
};
Handle<UiProbe> UiProbe::instance;
SV_BEHAVIOUR(UiProbe)

struct UiFixture : ::testing::Test {
    Engine engine{widgets::recordingOptions()};
    UiProbe* main = nullptr;   // the class's instance
    UiProbe* other = nullptr;  // a second one, reached only by target name
    std::function<void(Engine&)> build;

    void load() {
        engine.registerScene({"UiTest", -1, [this](Engine& e) {
                                  GameObject& a = e.create("ProbeMain");
                                  main = a.add<UiProbe>();
                                  main->label = "main";
                                  GameObject& b = e.create("ProbeOther");
                                  other = b.add<UiProbe>();
                                  other->label = "other";
                                  if (build) build(e);
                              }});
        engine.loadScene("UiTest");
        engine.applyPendingLoad();
        engine.log().recorded().clear();
    }
    GameObject& widget(const std::string& name, WidgetKind kind, float x, float y, float w, float h,
                       GameObject* parent = nullptr) {
        return widgets::make(engine, name, kind, x, y, w, h, parent);
    }
    bool logged(const std::string& line) {
        auto& rec = engine.log().recorded();
        return std::any_of(rec.begin(), rec.end(),
                           [&](const std::string& l) { return l.find(line) != std::string::npos; });
    }
    // One frame of mouse input at a canvas point (the window is 1280x720, so canvas = screen).
    void mouse(float x, float y, bool down, bool up) {
        Input& in = engine.input();
        in.mousePosition = {x, y};
        in.mouseDown[0] = down;
        in.mouseUp[0] = up;
        if (down) in.mouseHeld[0] = true;
        if (up) in.mouseHeld[0] = false;
        engine.runFrame();
    }
    void TearDown() override { UiProbe::instance.reset(); }
};

TEST_F(UiFixture, LayoutFollowsAnchorsParentsPivotAndTheWindowWidth) {
    load();
    GameObject& left = widget("left", WidgetKind::Panel, 100, 200, 80, 40);
    left.widget().anchor = HAnchor::Left;
    GameObject& right = widget("right", WidgetKind::Panel, -100, 200, 80, 40);
    right.widget().anchor = HAnchor::Right;
    GameObject& centre = widget("centre", WidgetKind::Panel, 0, 360, 200, 100);
    GameObject& child = widget("child", WidgetKind::Button, 50, -20, 40, 20, &centre);
    GameObject& gauge = widget("gauge", WidgetKind::Image, -100, 0, 200, 20, &centre);
    gauge.widget().pivot = {0, 0.5f};
    gauge.transform().localScale.x = 0.25f;

    struct Case {
        int pixelW;
        const GameObject* obj;
        Rect want;
    };
    const Case cases[] =
        {
            {1280, &left, {60, 180, 80, 40}},      {1280, &right, {1140, 180, 80, 40}},
            {1280, &centre, {540, 310, 200, 100}}, {1280, &child, {670, 330, 40, 20}},
            {1280, &gauge, {540, 350, 50, 20}},   // the left end stays put while the gauge shrinks
            {1440, &right, {1300, 180, 80, 40}},  // a 2:1 window gives a 1440 wide canvas
            {1440, &child, {750, 330, 40, 20}},
        };
    for (const Case& c : cases) {
        engine.camera().pixelWidth = c.pixelW;
        engine.camera().pixelHeight = 720;
        Rect r = engine.ui().rectOf(*c.obj);
        SCOPED_TRACE(c.obj->name() + " at width " + std::to_string(c.pixelW));
        EXPECT_NEAR(r.x, c.want.x, 1e-3);
        EXPECT_NEAR(r.y, c.want.y, 1e-3);
        EXPECT_NEAR(r.w, c.want.w, 1e-3);
        EXPECT_NEAR(r.h, c.want.h, 1e-3);
    }
    // A window twice the reference height doubles the scale, not the canvas.
    engine.camera().pixelWidth = 2560;
    engine.camera().pixelHeight = 1440;
    EXPECT_FLOAT_EQ(engine.ui().scale(), 2.0f);
    EXPECT_FLOAT_EQ(engine.ui().canvasWidth(), 1280.0f);
    Vec2 c = engine.ui().screenToCanvas({1280, 720});
    EXPECT_FLOAT_EQ(c.x, 640);
    EXPECT_FLOAT_EQ(c.y, 360);
}

// A window squarer than 4:3 keeps the 4:3 canvas's width and gains height: the top
// bar (edge-anchored widgets in the upper half, centred ones near the top) stays at the
// top, the bottom bar at the bottom, and the rest (panels, menus) in the middle; a
// pointer still lands on what is drawn under it.
TEST_F(UiFixture, ASquarerWindowGivesATallerCanvasAndKeepsTheBarsAtItsEdges) {
    load();
    GameObject& topLeft = widget("topLeft", WidgetKind::Button, 60, 672, 76, 76);
    topLeft.widget().anchor = HAnchor::Left;
    topLeft.widget().operation = "UiProbe.Plain";
    GameObject& bottomRight = widget("bottomRight", WidgetKind::Panel, -60, 58, 100, 100);
    bottomRight.widget().anchor = HAnchor::Right;
    GameObject& heading = widget("heading", WidgetKind::Panel, 0, 668, 400, 40);
    GameObject& panel = widget("panel", WidgetKind::Panel, 0, 360, 600, 400);
    GameObject& bottomBar = widget("bottomBar", WidgetKind::Panel, 0, 70, 200, 80);
    struct Case {
        int w, h;
        float scale, canvasW, canvasH;
        float topLeftY, bottomRightX, headingY, panelY, bottomBarY;  // the rectangles' lower edges and right one
    };
    const Case cases[] = {
        {1280, 720, 1, 1280, 720, 634, 1270, 648, 160, 30},
        {2520, 1080, 1.5f, 1680, 720, 634, 1670, 648, 160, 30},
        {1024, 768, 1024.0f / 960, 960, 720, 634, 950, 648, 160, 30},
        {900, 900, 900.0f / 960, 960, 960, 874, 950, 888, 280, 30},
        {768, 1024, 768.0f / 960, 960, 1280, 1194, 950, 1208, 440, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine.camera().pixelWidth = c.w;
        engine.camera().pixelHeight = c.h;
        UiSystem& ui = engine.ui();
        EXPECT_NEAR(ui.scale(), c.scale, 1e-4);
        EXPECT_NEAR(ui.canvasWidth(), c.canvasW, 1e-2);
        EXPECT_NEAR(ui.canvasHeight(), c.canvasH, 1e-2);
        EXPECT_NEAR(UiSystem::scaleFor(c.w, c.h), c.scale, 1e-4);
        EXPECT_NEAR(ui.rectOf(topLeft).y, c.topLeftY, 1e-2);
        EXPECT_NEAR(ui.rectOf(bottomRight).x + ui.rectOf(bottomRight).w, c.bottomRightX, 1e-2);
        EXPECT_NEAR(ui.rectOf(heading).y, c.headingY, 1e-2);
        EXPECT_NEAR(ui.rectOf(panel).y, c.panelY, 1e-2);
        EXPECT_NEAR(ui.rectOf(bottomBar).y, c.bottomBarY, 1e-2);
        // The top-left button's centre on the screen is where a pointer finds it.
        const Rect r = ui.rectOf(topLeft);
        const Vec2 screen = ui.canvasToScreen({r.x + r.w / 2, r.y + r.h / 2});
        EXPECT_LE(screen.y, float(c.h));
        EXPECT_EQ(ui.hit(ui.screenToCanvas(screen)), &topLeft);
    }
}

TEST_F(UiFixture, ClicksReachOnlyShownInteractableButtonsAndRunTheirBinding) {
    GameObject* hidden = nullptr;
    GameObject* disabled = nullptr;
    GameObject* bound = nullptr;
    GameObject* targeted = nullptr;
    GameObject* unknown = nullptr;
    build = [&](Engine&) {
        GameObject& box = widget("box", WidgetKind::Panel, 0, 360, 400, 400);
        hidden = &widget("hidden", WidgetKind::Button, 0, 0, 50, 50, &box);
        hidden->widget().operation = "UiProbe.Plain";
        box.setActive(false);
        disabled = &widget("disabled", WidgetKind::Button, 0, 100, 50, 50);
        disabled->widget().operation = "UiProbe.Plain";
        disabled->widget().interactable = false;
        bound = &widget("bound", WidgetKind::Button, 0, 200, 50, 50);
        bound->widget().operation = "UiProbe.Press";
        bound->widget().arg = "42";
        targeted = &widget("targeted", WidgetKind::Button, 0, 300, 50, 50);
        targeted->widget().operation = "UiProbe.Named";
        targeted->widget().arg = "hello";
        targeted->widget().target = "ProbeOther";
        unknown = &widget("unknown", WidgetKind::Button, 0, 400, 50, 50);
        unknown->widget().operation = "UiProbe.Missing";
    };
    load();
    UiSystem& ui = engine.ui();
    EXPECT_FALSE(ui.click(*hidden));
    EXPECT_TRUE(logged("click ignored: hidden (inactive)"));
    EXPECT_FALSE(ui.click(*disabled));
    EXPECT_TRUE(logged("click ignored: disabled (not interactable)"));
    EXPECT_TRUE(main->calls.empty());

    EXPECT_TRUE(ui.click(*bound));
    EXPECT_TRUE(ui.click(*targeted));
    EXPECT_EQ(main->calls, std::vector<std::string>{"main:Press 42"});
    EXPECT_EQ(other->calls, std::vector<std::string>{"other:Named hello"});

    ui.click(*unknown);
    EXPECT_TRUE(logged("ERROR: widget unknown"));

    // The instance gone: the first live behaviour of the class answers.
    engine.destroy(main->gameObject());
    engine.runFrame();
    EXPECT_TRUE(ui.click(*bound));
    EXPECT_EQ(other->calls.back(), "other:Press 42");

    EXPECT_EQ(ui.findBound("Press"), bound);
    EXPECT_EQ(ui.findBound("UiProbe.Named"), targeted);
    EXPECT_EQ(ui.findBound("ress"), nullptr);  // a name, not any suffix
}

TEST_F(UiFixture, PointerPressesTheTopMostWidgetAndOnlyClicksWhenReleasedOnIt) {
    GameObject *under = nullptr, *over = nullptr, *iconButton = nullptr, *blocked = nullptr, *trigger = nullptr;
    build = [&](Engine&) {
        under = &widget("under", WidgetKind::Button, 0, 100, 200, 100);
        under->widget().operation = "UiProbe.Press";
        under->widget().arg = "1";
        over = &widget("over", WidgetKind::Button, 50, 100, 200, 100);
        over->widget().operation = "UiProbe.Press";
        over->widget().arg = "2";
        iconButton = &widget("iconButton", WidgetKind::Button, -400, 300, 120, 120);
        iconButton->widget().operation = "UiProbe.Press";
        iconButton->widget().arg = "3";
        GameObject& icon = widget("icon", WidgetKind::Image, 0, 0, 80, 80, iconButton);
        icon.widget().sprite = 0;
        blocked = &widget("blocked", WidgetKind::Button, 400, 300, 120, 120);
        blocked->widget().operation = "UiProbe.Press";
        blocked->widget().arg = "4";
        GameObject& modal = widget("modal", WidgetKind::Panel, 400, 300, 300, 300);
        modal.widget().fill = true;
        trigger = &widget("trigger", WidgetKind::EventTrigger, 0, 550, 100, 100);
        trigger->widget().downOperation = "UiProbe.Down";
        trigger->widget().upOperation = "UiProbe.Up";
    };
    load();
    engine.setTimeScale(0);  // the pause: widgets keep working
    auto& calls = main->calls;

    mouse(680, 100, true, false);  // where both buttons overlap: the later one is on top
    mouse(680, 100, false, true);
    mouse(640 - 400, 300, true, true);  // on the icon: the button it sits on
    mouse(640 + 400, 300, true, true);  // a drawn panel over a button stops the press
    EXPECT_EQ(calls, (std::vector<std::string>{"main:Press 2", "main:Press 3"}));

    mouse(560, 100, true, false);  // pressed on "under", released away from it
    EXPECT_TRUE(under->widget().pressed);
    mouse(560, 600, false, true);
    EXPECT_FALSE(under->widget().pressed);
    EXPECT_EQ(calls.size(), 2u);

    mouse(640, 550, true, false);
    EXPECT_EQ(calls.back(), "main:Down");
    mouse(900, 550, false, true);  // pointer up reaches the trigger wherever it is released
    EXPECT_EQ(calls.back(), "main:Up");

    // Touches work like the mouse.
    engine.input().touches.push_back({5, {690, 100}, Touch::Phase::Began});
    engine.runFrame();
    engine.input().touches[0].phase = Touch::Phase::Ended;
    engine.runFrame();
    EXPECT_EQ(calls.back(), "main:Press 2");
    // A tap quicker than a frame: down and up arrive together.
    calls.clear();
    engine.input().touches.push_back({6, {240, 300}, Touch::Phase::Ended});
    engine.runFrame();
    EXPECT_EQ(calls, std::vector<std::string>{"main:Press 3"});

    EXPECT_TRUE(engine.ui().overWidget({690, 100}));
    EXPECT_FALSE(engine.ui().overWidget({1200, 700}));
}

TEST_F(UiFixture, TogglesAndInputFields) {
    GameObject *toggle = nullptr, *field = nullptr, *elsewhere = nullptr;
    build = [&](Engine&) {
        toggle = &widget("toggle", WidgetKind::Toggle, 0, 100, 200, 50);
        toggle->widget().operation = "UiProbe.Press";
        field = &widget("field", WidgetKind::InputField, 0, 300, 300, 50);
        field->widget().operation = "UiProbe.Named";
        field->widget().characterLimit = 5;
        elsewhere = &widget("elsewhere", WidgetKind::Panel, 0, 600, 300, 50);
        elsewhere->widget().fill = true;
    };
    load();
    auto& calls = main->calls;
    UiSystem& ui = engine.ui();
    ui.click(*toggle);
    EXPECT_TRUE(toggle->widget().ticked);
    ui.click(*toggle);
    EXPECT_FALSE(toggle->widget().ticked);
    EXPECT_EQ(calls, (std::vector<std::string>{"main:Press 1", "main:Press 0"}));
    calls.clear();

    // Typing as a script does: the limit counts characters, not bytes.
    EXPECT_TRUE(ui.type(*field, "h\xC3\xA9llo w\xC3\xB6rld"));
    EXPECT_EQ(field->widget().text, "h\xC3\xA9llo");
    EXPECT_EQ(calls.back(), "main:Named h\xC3\xA9llo");

    // Typing as a player does: focus by a press, keys, Enter ends the edit.
    field->widget().text.clear();
    mouse(640, 300, true, true);
    EXPECT_TRUE(field->widget().focused);
    engine.input().textTyped = "abc";
    engine.runFrame();
    engine.input().keyDown[int(Key::Backspace)] = true;
    engine.runFrame();
    engine.input().textTyped = "defgh";
    engine.runFrame();
    EXPECT_EQ(field->widget().text, "abdef");
    size_t before = calls.size();
    engine.input().keyDown[int(Key::Enter)] = true;
    engine.runFrame();
    EXPECT_FALSE(field->widget().focused);
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back(), "main:Named abdef");

    // A press elsewhere ends the edit too.
    mouse(640, 300, true, true);
    engine.input().textTyped = "X";
    engine.runFrame();
    mouse(640, 600, true, true);
    EXPECT_FALSE(field->widget().focused);
    EXPECT_EQ(calls.back(), "main:Named abdef");  // already at the limit: the X did not fit
}

TEST_F(UiFixture, ScrollViewsClampAndFlingOnRealTimeWhileTheGameIsPaused) {
    GameObject *view = nullptr, *item = nullptr;
    build = [&](Engine&) {
        view = &widget("view", WidgetKind::ScrollView, 0, 100, 400, 100);
        view->widget().contentWidth = 1200;  // 800 px of travel
        item = &widget("item", WidgetKind::Button, -540, 0, 80, 80, view);
        item->widget().operation = "UiProbe.Plain";
    };
    load();
    UiSystem& ui = engine.ui();
    for (float want : {-1.0f, 0.25f, 7.0f}) {
        ui.scrollTo(*view, want);
        EXPECT_FLOAT_EQ(view->widget().value, std::clamp(want, 0.0f, 1.0f));
    }
    ui.scrollTo(*view, 0);
    // The item sits on the content: it slides left as the view moves right.
    float x0 = ui.rectOf(*item).x;
    ui.scrollTo(*view, 0.5f);
    EXPECT_NEAR(ui.rectOf(*item).x, x0 - 400, 1e-3);
    ui.scrollTo(*view, 0);

    engine.setTimeScale(0);
    // A quick drag to the left that starts on the item: a scroll, not a click.
    mouse(500, 100, true, false);
    for (float x : {470.f, 440.f, 410.f, 380.f}) mouse(x, 100, false, false);
    float dragged = view->widget().value;
    EXPECT_NEAR(dragged, 120.0f / 800.0f, 1e-3);
    mouse(380, 100, false, true);
    EXPECT_TRUE(main->calls.empty());
    for (int i = 0; i < 20; ++i) engine.runFrame();
    float flung = view->widget().value;
    EXPECT_GT(flung, dragged + 0.05f);  // the fling carried on with the game at speed 0
    for (int i = 0; i < 600; ++i) engine.runFrame();
    EXPECT_EQ(view->widget().velocity, 0.0f);
    EXPECT_LE(view->widget().value, 1.0f);
    float rest = view->widget().value;
    engine.runFrame();
    EXPECT_EQ(view->widget().value, rest);

    // A hard fling to the right end stops there.
    ui.scrollTo(*view, 0.9f);
    mouse(600, 100, true, false);
    for (float x : {500.f, 400.f, 300.f}) mouse(x, 100, false, false);
    mouse(300, 100, false, true);
    for (int i = 0; i < 120; ++i) engine.runFrame();
    EXPECT_FLOAT_EQ(view->widget().value, 1.0f);
    EXPECT_EQ(view->widget().velocity, 0.0f);
}

}  // namespace
