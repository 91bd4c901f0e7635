// What the SDL video back end draws, read back from headless screenshots:
// sprites where the camera puts them, in layer, z and order, flipped, rotated
// and tinted; widgets (text drawn, a disabled button looking different); the
// loading screen; and the demo screen as a player would see it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../bench/alloc_counter.h"
#include "core/scenes.h"
#include "platform/core/engine.h"
#include "platform/sdl/render_probe.h"
#include "platform/ui/ui.h"
#include "test_pictures.h"
#include "widget_maker.h"

using namespace sv;
namespace fs = std::filesystem;

namespace {

// Draws small scenes through the headless SDL video back end, saves each picture as a PNG, reads
// it back and checks colours at chosen places. The fixture owns the engine and a temporary folder;
// a test gives the engine its video, loads a scene, takes a shot and probes the returned pixels.
// The video has to be set before the shot, and the camera has to share its size, because world
// positions become pixels through the camera. Camera and widget positions count from the bottom of
// the screen while pictures count rows from the top, so the checks flip y.
struct Rgb {
    int r, g, b;
};

// Rows are stored one after another from the top, w pixels each. The picture must hold at least
// one pixel before a colour is asked for.
struct Shot {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    Rgb at(int x, int y) const {
        // A point outside the picture is pulled to the nearest edge pixel, so it never reads past
        // the vector. In a picture 640 wide, (10, 2) is element 2 * 640 + 10 = 1290.
        uint32_t p = px[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))];
        // The top byte is ignored; 0x7ec8f0 in the lower three gives 126,200,240.
        return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
    }
    // Mean brightness and the share of pixels unlike `bg` in a box (top-left origin).
    void stats(int x0, int y0, int x1, int y1, Rgb bg, double& mean, double& differing) const {
        double sum = 0, diff = 0, n = 0;
        // x1 and y1 are left out, so a box of 90..390 by 80..160 counts 300 * 80 = 24000 pixels.
        // It must not be empty, as both results are divided by that count.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = at(x, y);
                sum += (c.r + c.g + c.b) / 3.0;
                // The channel differences are added before comparing: white against the sky gives
                // 129 + 55 + 15 = 199 and counts, while 20 in each channel gives exactly 60 and
                // does not.
                if (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 60) ++diff;
                ++n;
            }
        mean = sum / n;
        differing = diff / n;
    }
};

// Each channel has to fit by itself, limit included: 215,40,40 still passes as kRed, 214,0,0 does
// not.
bool near(Rgb c, Rgb want, int tol = 40) {
    return std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol && std::abs(c.b - want.b) <= tol;
}

std::string show(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

constexpr Rgb kSky{0x7e, 0xc8, 0xf0};
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kWhite{255, 255, 255};

struct RenderFixture : ::testing::Test {
    fs::path dir;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        // The pictures are on the disk before the engine is built on their folder.
        dir = pictures::testFolder("sv-render-");
        fs::create_directories(dir / "assets");
        auto svg = [&](const std::string& name, int w, int h, const std::string& body) {
            pictures::writeSvg(dir / "assets", name, w, h, body);
        };
        svg("red", 100, 100, "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"#ff0000\"/>");
        svg("blue", 100, 100, "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"#0000ff\"/>");
        svg("white", 200, 100, "<rect x=\"0\" y=\"0\" width=\"200\" height=\"100\" fill=\"#ffffff\"/>");
        // Two unlike halves make a flip visible; a single colour would look the same either way.
        svg("halves", 100, 100,
            "<rect x=\"0\" y=\"0\" width=\"50\" height=\"100\" fill=\"#ff0000\"/>"
            "<rect x=\"50\" y=\"0\" width=\"50\" height=\"100\" fill=\"#0000ff\"/>");
        EngineOptions o;
        o.quietLog = true;
        o.recordEvents = true;
        o.assetDir = (dir / "assets").string();
        engine = std::make_unique<Engine>(o);
    }
    void TearDown() override {
        // The engine goes before the folder it was given. The error code keeps a failed removal
        // from throwing out of TearDown.
        engine.reset();
        std::error_code ec;
        if (!std::getenv("SV_KEEP_SHOTS")) fs::remove_all(dir, ec);  // set it to look at the pictures
    }
    void useVideo(int w, int h) {
        engine->setVideo(makeSdlVideo(true, w, h));
        // Taken from the video, not from w and h, so that worldToScreen counts in the pixels
        // really drawn.
        engine->camera().pixelWidth = engine->video().width();
        engine->camera().pixelHeight = engine->video().height();
    }
    // The order matters: the scene is registered under its name before it is asked for, and the
    // waiting load is applied before the frame runs.
    void scene(std::function<void(Engine&)> build) {
        engine->registerScene({"R", -1, std::move(build)});
        engine->loadScene("R");
        engine->applyPendingLoad();
        engine->runFrame();
    }
    // Renders, writes the PNG and reads the file back.
    Shot shoot(const std::string& name) {
        engine->render();
        std::string file = (dir / (name + ".png")).string();
        // The function returns a value, so the ASSERT macros cannot be used here; a failure is
        // recorded and the caller goes on with whatever was read.
        EXPECT_TRUE(engine->video().screenshot(*engine, file));
        Shot s;
        EXPECT_TRUE(readPng(file, s.px, s.w, s.h));
        return s;
    }
    // The pixel where the camera puts a world point (rows counted from the top).
    Rgb world(const Shot& s, float x, float y) {
        Vec3 p = engine->camera().worldToScreen({x, y, 0});
        // Flips the row: in a picture 360 high, a screen y of 0.5 is the bottom row, 359.
        return s.at(int(std::floor(p.x)), s.h - 1 - int(std::floor(p.y)));
    }
    GameObject& sprite(Engine& e, const std::string& path, Vec3 pos, SortingLayer layer = SortingLayer::Default,
                       int order = 0) {
        // The picture's name is also the object's name, so several objects can be called "red";
        // callers keep the returned reference instead of looking the object up.
        GameObject& o = e.create(path);
        o.transform().localPosition = pos;
        EXPECT_TRUE(o.sprite().setSprite(path));
        o.sprite().layer = layer;
        o.sprite().order = order;
        return o;
    }
};

TEST_F(RenderFixture, SpritesLandWhereTheCameraSaysInLayerZAndOrder) {
    useVideo(640, 360);
    scene([&](Engine& e) {
        sprite(e, "red", {0, 0, 0});
        sprite(e, "blue", {0.5f, 0, -1});  // nearer: drawn over the red where they overlap
        sprite(e, "white", {-3, 0, 5}, SortingLayer::Foreground).sprite().color = {0, 1, 0, 1};  // tinted green
        sprite(e, "red", {-3, 0, -5});  // nearer but on a lower layer
        // The blue one is created first but has the higher order, so drawing in order of creation
        // would leave red on top and fail the probe.
        sprite(e, "blue", {3, 2, 0}, SortingLayer::Default, 2);
        sprite(e, "red", {3, 2, 0}, SortingLayer::Default, 1);
        sprite(e, "halves", {-3, -3, 0}).sprite().flipX = true;
        GameObject& turned = sprite(e, "white", {3, -2.5f, 0});
        turned.transform().rotation = 90;
        GameObject& sized = sprite(e, "red", {6, 3, 0});
        sized.sprite().size = {2, 1};
        GameObject& hidden = sprite(e, "blue", {6, -3, 0});
        hidden.sprite().enabled = false;
        // Stands where the disabled sprite does, so the single sky probe at (6, -3) covers both:
        // if either were drawn, red or blue would show.
        GameObject& tmpl = e.createTemplate("tmpl");
        tmpl.sprite().setSprite("red");
        tmpl.transform().localPosition = {6, -3, 0};
    });
    Shot s = shoot("sprites");
    // Stops here on a wrong size, before the probes look up pixels in the picture.
    ASSERT_EQ(s.w, 640);
    ASSERT_EQ(s.h, 360);
    struct Probe {
        float x, y;
        Rgb want;
        const char* what;
    };
    // Points lie well inside the area they test. The blue square starts half a unit right of the
    // red, so 0.25 is in the overlap and 0.8 is past the red; the sized sprite reaches 1 unit from
    // x = 6, so 6.9 is red only if its size is used.
    const Probe probes[] = {
        {-0.3f, 0, kRed, "the red square"},
        {0.25f, 0, kBlue, "overlap: lower z is nearer"},
        {0.8f, 0, kBlue, "the blue square beyond the red"},
        {-3, 0, kGreen, "a higher layer beats z; tint"},
        {3, 2, kBlue, "higher order on top"},
        {-3.3f, -3, kBlue, "flipped: blue half on the left"},
        {-2.7f, -3, kRed, "flipped: red half on the right"},
        {3, -1.7f, kWhite, "turned a quarter: tall"},
        {4, -2.5f, kSky, "turned a quarter: not wide"},
        {6.9f, 3, kRed, "size in world units"},
        {6, -3, kSky, "disabled sprite and template not drawn"},
        {-6, 3, kSky, "sky elsewhere"},
    };
    for (const Probe& p : probes) {
        Rgb c = world(s, p.x, p.y);
        EXPECT_TRUE(near(c, p.want)) << p.what << ": " << show(c);
    }
}

TEST_F(RenderFixture, WidgetsTextDisabledLookAndTheLoadingScreen) {
    useVideo(1280, 720);
    scene([&](Engine& e) {
        // x counts from the middle of the screen and y from the bottom, both to the widget's
        // pivot.
        auto w = [&](const std::string& name, WidgetKind kind, float x, float y, float ww, float hh) -> Widget& {
            return widgets::make(e, name, kind, x, y, ww, hh).widget();
        };
        Widget& label = w("label", WidgetKind::Label, -400, 600, 300, 80);
        label.text = "Hello";
        label.fontSize = 48;
        label.textColor = {0, 0, 0, 1};
        Widget& on = w("on", WidgetKind::Button, -200, 300, 200, 100);
        on.sprite = e.assets().spriteId("white");
        Widget& off = w("off", WidgetKind::Button, 200, 300, 200, 100);
        off.sprite = e.assets().spriteId("white");
        off.interactable = false;
        Widget& gauge = w("gauge", WidgetKind::Image, 0, 100, 400, 40);
        gauge.sprite = e.assets().spriteId("red");
        // With the pivot on the left end, scaling leaves that end at x = 640 and moves only the
        // right one, from 1040 to 840.
        gauge.pivot = {0, 0.5f};
        e.find("gauge")->transform().localScale.x = 0.5f;
    });
    Shot s = shoot("widgets");
    double mean, diff;
    // The label's middle is at 640 - 400 = 240 across and row 720 - 600 = 120, which gives 240 ±
    // 150 by 120 ± 40.
    s.stats(90, 80, 390, 160, kSky, mean, diff);  // the label's box
    EXPECT_GT(diff, 0.05) << "text drawn";
    EXPECT_LT(diff, 0.6);
    double onMean, offMean;
    // The button covers 340..540 by 370..470; the box stays 10 pixels inside so that its edges do
    // not count.
    s.stats(350, 380, 530, 460, kSky, onMean, diff);
    EXPECT_GT(diff, 0.95);
    s.stats(750, 380, 930, 460, kSky, offMean, diff);
    EXPECT_LT(offMean, onMean * 0.75) << "a disabled button looks different";
    // The gauge at half: red from its left end over 200 px, sky after.
    EXPECT_TRUE(near(s.at(660, 720 - 100), kRed)) << show(s.at(660, 620));
    // 900 lies beyond the scaled end at 840 but inside the unscaled 1040, so it would be red if
    // the scale were ignored.
    EXPECT_TRUE(near(s.at(900, 720 - 100), kSky)) << show(s.at(900, 620));

    engine->registerScene({"Next", -1, [](Engine&) {}});
    engine->loadSceneWithScreen("Next");
    ASSERT_TRUE(engine->isLoading());
    // Shot without running a frame or applying the load, so the loading screen is still up.
    Shot l = shoot("loading");
    Rgb sky = l.at(1200, 700);
    EXPECT_LT(sky.r + sky.g + sky.b, (kSky.r + kSky.g + kSky.b) / 2) << "dark overlay: " << show(sky);
    // Compared with the darkened sky just sampled: against kSky the overlay alone would count as
    // different, text or not.
    l.stats(500, 270, 780, 340, sky, mean, diff);
    EXPECT_GT(diff, 0.05) << "Loading... written";
}

TEST_F(RenderFixture, DemoScreenShowsItsSpritesWhereTheCameraPutsThem) {
    // The fixture's engine uses the made-up pictures, so it is replaced; the new one needs its own
    // video and camera size.
    engine.reset();
    EngineOptions o;
    o.quietLog = true;
    o.recordEvents = true;
    engine = std::make_unique<Engine>(o);  // the game's own assets
    useVideo(1280, 720);
    scenes::registerAll(*engine);
    ASSERT_TRUE(engine->loadScene("Demo"));
    engine->applyPendingLoad();
    for (int i = 0; i < 10; ++i) engine->runFrame();
    Shot s = shoot("demo");
    GameObject* marker = engine->find("Demo.marker");
    ASSERT_NE(marker, nullptr);
    Rgb m = world(s, marker->position().x, marker->position().y);
    EXPECT_GT(m.r, 200) << show(m);
    EXPECT_LT(m.g, 90) << show(m);
    EXPECT_LT(m.b, 90) << show(m);
    // The hero is drawn around its position (not the backdrop's colours alone):
    // its ink outline shows in a small box around the centre.
    GameObject* hero = engine->find("Demo.hero");
    ASSERT_NE(hero, nullptr);
    Vec3 hp = engine->camera().worldToScreen(hero->position());
    int dark = 0;
    // Samples every second pixel, 41 rows of 51, which is 2091 points; more than 20 of them must
    // be dark.
    for (int y = -40; y <= 40; y += 2)
        for (int x = -50; x <= 50; x += 2) {
            Rgb c = s.at(int(hp.x) + x, 719 - int(hp.y) + y);
            if (c.r + c.g + c.b < 180) ++dark;
        }
    EXPECT_GT(dark, 20);
    // The disabled demo button is greyer than the enabled one above it.
    Rect on = engine->ui().rectOf(*engine->find("Demo.count"));
    Rect off = engine->ui().rectOf(*engine->find("Demo.disabled"));
    double onMean, offMean, diff;
    // rectOf counts from the bottom, so the upper edge gives the smaller row: with y = 100 and h =
    // 60 the rows run from 575 to 605. The insets keep the border out and need a button over 40
    // wide and 30 high.
    s.stats(int(on.x + 20), 720 - int(on.y + on.h - 15), int(on.x + on.w - 20), 720 - int(on.y + 15), kSky, onMean,
            diff);
    s.stats(int(off.x + 20), 720 - int(off.y + off.h - 15), int(off.x + off.w - 20), 720 - int(off.y + 15), kSky,
            offMean, diff);
    EXPECT_LT(offMean, onMean * 0.8);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(engine->log().recorded().empty()) << engine->log().recorded().front();

    // Once warm (the pictures still being made on helpers taken in, which a busy machine
    // may finish late), drawing the screen takes nothing from the heap.
    for (int i = 0; i < 60; ++i) engine->runFrame();
    sdlprobe::finishPreparing(engine->video(), *engine);
    for (int i = 0; i < 10; ++i) engine->runFrame();
    // Read after the last warm-up frame, so that only the 60 frames below are measured.
    long before = heapAllocations.load();
    for (int i = 0; i < 60; ++i) engine->runFrame();
    EXPECT_EQ(heapAllocations.load() - before, 0);
    auto counted = std::make_unique<int>(1);  // the counter does count
    // Without this, a counter that never moved would let the zero above pass.
    EXPECT_GT(heapAllocations.load() - before, 0);
}

}  // namespace
