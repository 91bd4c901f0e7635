// Preparing a scene's pictures in the SDL video back end: once a scene has
// loaded and started, the cache already holds what it will draw, at the size
// it will be drawn (live sprites, every look of an animator, templates and
// their children, the rest of a sheet) once the helpers are done; and the
// work stops at its bound.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/sdl/render_probe.h"
#include "test_pictures.h"

using namespace sv;
namespace fs = std::filesystem;

namespace {

struct PrewarmFixture : ::testing::Test {
    fs::path dir;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        dir = pictures::testFolder("sv-prewarm-");
        fs::create_directories(dir / "assets" / "sheet");
        for (const char* name : {"plain", "look0", "look1", "look2", "boss", "shot", "sheet/0", "sheet/1", "sheet/2"})
            svg(name, 100, 80);
        EngineOptions o;
        o.quietLog = true;
        o.assetDir = (dir / "assets").string();
        engine = std::make_unique<Engine>(o);
        engine->setVideo(makeSdlVideo(true, 1280, 720));
        engine->camera().pixelWidth = engine->video().width();
        engine->camera().pixelHeight = engine->video().height();
    }
    void TearDown() override {
        engine.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void svg(const std::string& name, int w, int h) {
        pictures::writeSvg(dir / "assets", name, w, h, pictures::rect(10, 10, w - 20, h - 20, "#c04020"));
    }
    // Loads the scene without drawing a frame, and lets the pictures made ahead finish.
    void load(std::function<void(Engine&)> build) {
        engine->registerScene({"P", -1, std::move(build)});
        engine->loadScene("P");
        engine->applyPendingLoad();
        sdlprobe::finishPreparing(engine->video(), *engine);
    }
    int id(const std::string& path) { return engine->assets().spriteId(path); }
    // Pixel size of a 100x80 picture drawn at this world scale (72 px per unit at 720 px high).
    float px(float scale, float natural) const { return natural / 100.0f * scale * engine->camera().pixelsPerUnit(); }
    bool holds(const std::string& path, float scale) {
        return sdlprobe::holdsPicture(engine->video(), *engine, id(path), px(scale, 100), px(scale, 80));
    }
};

void buildMixed(Engine& e) {
    GameObject& plain = e.create("plain");
    plain.sprite().setSprite("plain");
    plain.transform().localScale = {0.7f, 0.7f, 1};

    // An animator that dresses its own object and a child; one look is shown bigger.
    GameObject& hero = e.create("hero");
    hero.sprite().setSprite("look0");
    hero.transform().localScale = {1.2f, 1.2f, 1};
    GameObject& aura = e.create("aura");
    aura.setParent(&hero);
    aura.sprite().sprite = -1;
    aura.setActive(false);
    Animator& an = hero.animator();
    AnimSet s0, s1, s2, s3;
    s0.sprite = e.assets().spriteId("look0");
    s1.sprite = e.assets().spriteId("look1");
    s2.sprite = e.assets().spriteId("look2");
    s2.scale = 2.4f;
    s3.child = "aura";
    s3.sprite = e.assets().spriteId("shot");
    an.states = {{"a", {s0}}, {"b", {s1}}, {"c", {s2, s3}}};

    // A template with a child, cloned later at the template's scale.
    GameObject& boss = e.createTemplate("boss");
    boss.sprite().setSprite("boss");
    boss.transform().localScale = {1.5f, 1.5f, 1};
    GameObject& shot = e.createTemplate("shot");
    shot.setParent(&boss);
    shot.sprite().setSprite("shot");
    shot.transform().localScale = {0.5f, 0.5f, 1};

    // One picture of a sheet: the others are switched to at the same size.
    GameObject& bean = e.create("bean");
    bean.sprite().setSprite("sheet/0");
    bean.transform().localScale = {0.4f, 0.4f, 1};
}

TEST_F(PrewarmFixture, StartedSceneHoldsItsPicturesAtTheirDrawnSize) {
    load(buildMixed);
    struct Case {
        const char* path;
        float scale;
        bool held;
    } cases[] = {
        {"plain", 0.7f, true},   {"look0", 1.2f, true},   {"look1", 1.2f, true},
        {"look2", 2.4f, true},   {"shot", 1.2f, true},   // the child the look shows, at the hero's scale
        {"boss", 1.5f, true},    {"shot", 0.75f, true},  // template and child, at the template's scale
        {"sheet/1", 0.4f, true}, {"sheet/2", 0.4f, true}, {"boss", 0.75f, false},
        {"look1", 2.4f, false},  // other sizes are not made up
        {"plain", 1.4f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(holds(c.path, c.scale), c.held) << c.path << " at " << c.scale;

    // Drawing the scene then rasterises nothing more.
    const long before = sdlprobe::rasterisedPictures(engine->video());
    engine->render();
    EXPECT_EQ(sdlprobe::rasterisedPictures(engine->video()), before);
}

// The largest draw of the last frame recorded.
sdlprobe::Quad largestQuad(VideoBackend& video) {
    std::vector<sdlprobe::Quad> quads;
    sdlprobe::recordedQuads(video, quads);
    sdlprobe::Quad best;
    for (const sdlprobe::Quad& q : quads)
        if (q.w * q.h > best.w * best.h) best = q;
    return best;
}

TEST_F(PrewarmFixture, LargeUprightSpriteIsMadeAtTheWholePixelsItCoversAndCopiedUnscaled) {
    svg("wide", 1000, 500);
    load([](Engine& e) {
        GameObject& b = e.create("backdrop");
        b.sprite().setSprite("wide");
        b.transform().localScale = {1.3f, 1.3f, 1};  // 936 x 468 pixels, not a size step's
    });
    VideoBackend& video = engine->video();
    sdlprobe::recordDraws(video, true);
    engine->render();
    sdlprobe::Quad q = largestQuad(video);
    EXPECT_EQ(q.texW, 936);
    EXPECT_EQ(q.texH, 468);
    EXPECT_FLOAT_EQ(q.w, 936);
    EXPECT_FLOAT_EQ(q.h, 468);

    // Growing through sizes nothing prepared: drawn from its size step, not made anew at each size.
    GameObject* b = engine->find("backdrop");
    ASSERT_NE(b, nullptr);
    const long before = sdlprobe::rasterisedPictures(video);
    for (int i = 0; i < 8; ++i) {
        b->transform().localScale = {1.37f + 0.01f * float(i), 1.37f + 0.01f * float(i), 1};
        engine->render();
    }
    EXPECT_LE(sdlprobe::rasterisedPictures(video) - before, 1);
    q = largestQuad(video);
    EXPECT_EQ(q.texW, 1000);  // its size step
    EXPECT_NEAR(q.w, 1000.0f * 1.44f * 0.72f, 1.0f);
}

TEST_F(PrewarmFixture, PreparingOffLeavesTheCacheToTheFrames) {
    sdlprobe::preparePictures(engine->video(), false);
    load(buildMixed);
    EXPECT_FALSE(holds("plain", 0.7f));
    EXPECT_FALSE(holds("boss", 1.5f));
    EXPECT_EQ(sdlprobe::preparedPictures(engine->video()), 0);
}

TEST_F(PrewarmFixture, WorkStopsAtItsBound) {
    const int limit = sdlprobe::preparePictureLimit();
    const int n = limit + 40;
    for (int i = 0; i < n; ++i) svg("many" + std::to_string(i), 20, 20);
    load([n](Engine& e) {
        for (int i = 0; i < n; ++i)
            e.createTemplate("t" + std::to_string(i)).sprite().setSprite("many" + std::to_string(i));
    });
    EXPECT_EQ(sdlprobe::preparedPictures(engine->video()), limit);
    EXPECT_EQ(sdlprobe::rasterisedPictures(engine->video()), limit);
    // Those first in scene order were prepared.
    EXPECT_TRUE(sdlprobe::holdsPicture(engine->video(), *engine, id("many0"), px(1, 20), px(1, 20)));
    EXPECT_FALSE(
        sdlprobe::holdsPicture(engine->video(), *engine, id("many" + std::to_string(n - 1)), px(1, 20), px(1, 20)));
}

}  // namespace
