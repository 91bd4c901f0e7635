// Pictures made ahead on helper threads in the SDL video back end: what a
// scene hides at first is made while its frames go on and is drawn right when
// it shows (taken at once if the helpers are not done, never drawn blank); a
// scene asked for next has its pictures started before it is built, from what
// it needed last time (a damaged note of that is passed over); a large
// picture seen for the first time is drawn from a smaller stand-in until it
// is made whole, and a screenshot never shows the stand-in; a large picture
// loaded behind the loading screen is composed there, not in its first frames,
// and one composed on a helper has exactly the renderer's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/sdl/render_probe.h"
#include "test_pictures.h"

using namespace sv;
namespace fs = std::filesystem;

namespace {

struct AheadFixture : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        dir = pictures::testFolder("sv-ahead-");
        fs::create_directories(dir / "assets");
        svg("red", "#c04020", 100, 80);
        svg("blue", "#2040c0", 100, 80);
        svg("green", "#20c040", 100, 80);
        svg("big", "#c0c020", 1000, 600);
        for (int i = 0; i < 12; ++i) svg("hidden" + std::to_string(i), "#808080", 300, 300);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void svg(const std::string& name, const std::string& fill, int w, int h) {
        pictures::writeSvg(dir / "assets", name, w, h, pictures::rect(0, 0, w, h, fill));
    }
    std::unique_ptr<Engine> makeEngine(const fs::path& cache = {}) {
        EngineOptions o;
        o.quietLog = true;
        o.assetDir = (dir / "assets").string();
        o.cacheDir = cache.string();
        auto e = std::make_unique<Engine>(o);
        e->setVideo(makeSdlVideo(true, 1280, 720));
        e->camera().pixelWidth = e->video().width();
        e->camera().pixelHeight = e->video().height();
        return e;
    }
    static void enter(Engine& e, const std::string& scene) {
        e.loadScene(scene);
        e.applyPendingLoad();
    }
    static uint32_t centre(Engine& e) { return pixel(e, e.video().width() / 2, e.video().height() / 2); }
    static uint32_t pixel(Engine& e, int x, int y) {
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        return e.video().readPixels(px, w, h) ? px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFFu : 0;
    }
};

// "A": red shown at the centre; blue hidden on top of it, switched on later;
// a dozen hidden pictures more, so the helpers have work left.
void buildA(Engine& e) {
    e.create("shown").sprite().setSprite("red");
    GameObject& later = e.create("later");
    later.sprite().setSprite("blue");
    later.setPosition({0, 0, -1});
    later.setActive(false);
    for (int i = 0; i < 12; ++i) {
        GameObject& h = e.create("h" + std::to_string(i));
        h.sprite().setSprite("hidden" + std::to_string(i));
        h.setActive(false);
    }
}

}  // namespace

TEST_F(AheadFixture, AHiddenPictureIsDrawnRightWhenItShows) {
    // Shown before the helpers are done (taken at once) and after (turned into a texture by the frames).
    for (bool waitForHelpers : {false, true}) {
        auto e = makeEngine();
        e->registerScene({"A", -1, buildA});
        enter(*e, "A");
        e->render();
        EXPECT_EQ(centre(*e), 0xc04020u) << "the first frame shows what is shown";
        if (waitForHelpers) {
            sdlprobe::finishPreparing(e->video(), *e);
            EXPECT_EQ(sdlprobe::picturesAhead(e->video()), 0);
        }
        e->findAny("later")->setActive(true);
        e->render();
        EXPECT_EQ(centre(*e), 0x2040c0u) << (waitForHelpers ? "made ahead" : "taken when shown");
        sdlprobe::finishPreparing(e->video(), *e);
        EXPECT_EQ(sdlprobe::rasterisedPictures(e->video()), 14) << "each picture made once";
    }
}

TEST_F(AheadFixture, HiddenPicturesAreMadeAfterTheFirstFrameWithinABound) {
    // Hidden pictures together far larger than the bound: the helpers start on
    // them once the first frame is over, and stop at the bound until the frames
    // have turned what they made into textures, drawn frames or (a headless run
    // of many frames) frames that are not drawn.
    for (int i = 0; i < 12; ++i) svg("wide" + std::to_string(i), "#606060", 600, 600);
    for (bool drawn : {true, false}) {
        auto e = makeEngine();
        e->setRenderEveryFrame(drawn);
        e->registerScene({"W", -1, [](Engine& en) {
                              en.create("shown").sprite().setSprite("red");
                              for (int i = 0; i < 12; ++i) {
                                  GameObject& h = en.create("w" + std::to_string(i));
                                  h.sprite().setSprite("wide" + std::to_string(i));
                                  h.setActive(false);
                              }
                          }});
        enter(*e, "W");
        const long limit = sdlprobe::madeAheadLimit(), one = 600 * 600 * 4;
        ASSERT_GT(12 * one, 2 * limit) << "the fixture must not fit the bound";
        sdlprobe::settleHelpers(e->video());
        EXPECT_EQ(sdlprobe::bytesMadeAhead(e->video()), 0) << "nothing hidden is made beside the first frame";
        e->runFrame();
        e->runFrame();
        sdlprobe::settleHelpers(e->video());
        EXPECT_GT(sdlprobe::bytesMadeAhead(e->video()), 0) << drawn;
        EXPECT_LE(sdlprobe::bytesMadeAhead(e->video()), limit) << drawn;
        EXPECT_GT(sdlprobe::picturesAhead(e->video()) * one, sdlprobe::bytesMadeAhead(e->video()))
            << "some wait unmade";
        for (int frame = 0; frame < 200 && sdlprobe::picturesAhead(e->video()) > 0; ++frame) {
            e->runFrame();
            sdlprobe::settleHelpers(e->video());
            ASSERT_LE(sdlprobe::bytesMadeAhead(e->video()), limit) << drawn << " frame " << frame;
        }
        EXPECT_EQ(sdlprobe::picturesAhead(e->video()), 0) << "the frames took them all, drawn: " << drawn;
        const long made = sdlprobe::rasterisedPictures(e->video());
        EXPECT_EQ(made, 13) << drawn;
        e->findAny("shown")->setActive(false);
        e->findAny("w7")->setActive(true);
        e->render();
        EXPECT_EQ(centre(*e), 0x606060u) << drawn;
        EXPECT_EQ(sdlprobe::rasterisedPictures(e->video()), made) << "drawn from what was made ahead, drawn: " << drawn;
    }
}

TEST_F(AheadFixture, ASceneChangeWhilePicturesAreMadeAheadDrawsTheNewScene) {
    auto e = makeEngine();
    e->registerScene({"A", -1, buildA});
    e->registerScene({"B", -1, [](Engine& en) {
                          en.create("b").sprite().setSprite("green");
                          GameObject& h = en.create("h0");
                          h.sprite().setSprite("hidden0");
                          h.setActive(false);
                      }});
    enter(*e, "A");
    e->render();
    enter(*e, "B");  // A's helpers are still at work
    e->render();
    EXPECT_EQ(centre(*e), 0x20c040u);
    sdlprobe::finishPreparing(e->video(), *e);
    EXPECT_EQ(sdlprobe::picturesAhead(e->video()), 0);
    e->findAny("h0")->setActive(true);
    const long before = sdlprobe::rasterisedPictures(e->video());
    e->render();
    EXPECT_EQ(sdlprobe::rasterisedPictures(e->video()), before) << "B's hidden picture was made ahead";
    EXPECT_EQ(centre(*e), 0x808080u);
}

TEST_F(AheadFixture, AnAskedSceneHasItsPicturesStartedFromItsNote) {
    struct Case {
        const char* what;
        bool damage;
    } cases[] = {{"note as written", false}, {"damaged note", true}};
    for (const Case& c : cases) {
        const fs::path cache = dir / (std::string("cache-") + (c.damage ? "d" : "n"));
        {
            auto first = makeEngine(cache);
            first->registerScene({"A", -1, buildA});
            enter(*first, "A");
            first->render();
        }
        std::vector<fs::path> files;
        for (const auto& de : fs::directory_iterator(cache)) files.push_back(de.path());
        for (const fs::path& f : files)
            if (c.damage && f.extension() == ".note")
                std::ofstream(f) << "x y z\n3 0 0 ../../outside\n0 0 1 /abs\n1 0 0 missing\n";
            else if (c.damage)
                fs::remove(f);  // cold pictures, so only a good note could start them
        auto e = makeEngine(cache);
        e->registerScene({"A", -1, buildA});
        e->loadScene("A");
        EXPECT_EQ(sdlprobe::picturesAhead(e->video()) > 0, !c.damage) << c.what;
        e->applyPendingLoad();
        e->render();
        EXPECT_EQ(centre(*e), 0xc04020u) << c.what;
        sdlprobe::finishPreparing(e->video(), *e);
        e->findAny("later")->setActive(true);
        e->render();
        EXPECT_EQ(centre(*e), 0x2040c0u) << c.what;
    }
}

TEST_F(AheadFixture, ALargePictureSeenFirstIsDrawnFromAStandInThenWhole) {
    const fs::path cache = dir / "cache";
    auto scene = [](Engine& en) {
        GameObject& b = en.create("big");
        b.sprite().setSprite("big");
    };
    {
        auto e = makeEngine(cache);
        e->registerScene({"P", -1, scene});
        enter(*e, "P");
        EXPECT_EQ(sdlprobe::standIns(e->video()), 1);
        e->render();
        EXPECT_EQ(centre(*e), 0xc0c020u) << "the stand-in (or already the whole) picture";
        sdlprobe::finishPreparing(e->video(), *e);
        e->render();
        EXPECT_EQ(sdlprobe::standIns(e->video()), 0);
        EXPECT_EQ(centre(*e), 0xc0c020u);
    }
    {
        auto e = makeEngine(cache);
        e->registerScene({"P", -1, scene});
        enter(*e, "P");
        EXPECT_EQ(sdlprobe::standIns(e->video()), 0) << "a second start reads it whole from disk";
        EXPECT_EQ(sdlprobe::diskPictures(e->video()), 1);
    }
    {
        // The scene is left before its whole picture is taken: the next time the
        // picture shows, it is made whole, not drawn from the stand-in for good.
        fs::remove_all(cache);
        auto e = makeEngine(cache);
        e->registerScene({"P", -1, scene});
        e->registerScene({"Q", -1, [](Engine& en) { en.create("g").sprite().setSprite("green"); }});
        enter(*e, "P");
        EXPECT_EQ(sdlprobe::standIns(e->video()), 1);
        sdlprobe::waitForHelpers(e->video());  // made, not yet taken by a frame
        enter(*e, "Q");
        e->render();
        sdlprobe::finishPreparing(e->video(), *e);
        enter(*e, "P");
        e->render();
        sdlprobe::finishPreparing(e->video(), *e);
        e->render();
        EXPECT_EQ(sdlprobe::standIns(e->video()), 0) << "the picture is shown whole again";
        EXPECT_EQ(centre(*e), 0xc0c020u);
    }
    {
        // A screenshot taken at once still shows the whole picture.
        fs::remove_all(cache);
        auto e = makeEngine(cache);
        e->registerScene({"P", -1, scene});
        enter(*e, "P");
        e->render();
        EXPECT_TRUE(e->video().screenshot(*e, (dir / "shot.png").string()));
        EXPECT_EQ(sdlprobe::standIns(e->video()), 0);
    }
}

TEST_F(AheadFixture, AFlippedCopyStaysDrawnWhenItsPictureIsComposedForAnUprightOne) {
    // The flipped copy is drawn from the picture itself, the upright one from its composed
    // copy once it has been drawn for a while; the frame that composes it drops the picture.
    auto e = makeEngine();
    const float ppu = e->camera().pixelsPerUnit(), width = 10 * ppu;  // "big" is 10 units wide
    e->registerScene({"F", -1, [ppu](Engine& en) {
                          GameObject& flipped = en.create("flipped");
                          flipped.sprite().setSprite("big");
                          flipped.localScale().x = -1;
                          flipped.setPosition({-400 / ppu, 0, 1});  // farther, so placed first; its left end uncovered
                          en.create("upright").sprite().setSprite("big");
                      }});
    enter(*e, "F");
    const int x = int(e->video().width() / 2 - width / 2) - 100,
              y = e->video().height() / 2;  // left of the upright one
    for (int frame = 0; frame < 45; ++frame) {
        e->render();
        ASSERT_EQ(pixel(*e, x, y), 0xc0c020u) << "frame " << frame;
        ASSERT_EQ(centre(*e), 0xc0c020u) << "frame " << frame;
    }
}

TEST_F(AheadFixture, ALargePictureLoadedBehindTheLoadingScreenIsComposedBeforeItsFirstFrame) {
    // Behind the loading screen it is composed while the scene is prepared, so its first
    // frame draws it composed; loaded directly, a helper composes it once it has been drawn
    // in two frames. Either way no drawn frame composes it.
    for (bool screen : {true, false}) {
        auto e = makeEngine();
        e->registerScene({"A", -1, buildA});
        e->registerScene({"Wide", -1, [](Engine& en) { en.create("wide").sprite().setSprite("big"); }});
        enter(*e, "A");
        e->render();
        if (screen) {
            ASSERT_TRUE(e->loadSceneWithScreen("Wide"));
            for (int i = 0; i < 600 && e->isLoading(); ++i) e->runFrame();
            ASSERT_EQ(e->sceneName(), "Wide");
            EXPECT_EQ(sdlprobe::composedAside(e->video()), 1) << "composed before the first frame";
        } else {
            enter(*e, "Wide");
            for (int i = 0; i < 3; ++i) e->render();
            sdlprobe::finishPreparing(e->video(), *e);
        }
        sdlprobe::recordDraws(e->video(), true);
        e->render();
        std::vector<sdlprobe::Quad> quads;
        sdlprobe::recordedQuads(e->video(), quads);
        const bool composed =
            std::any_of(quads.begin(), quads.end(), [](const sdlprobe::Quad& q) { return q.hasSrc && q.texW >= 256; });
        EXPECT_TRUE(composed) << "drawn from its composed picture, by rows";
        EXPECT_EQ(centre(*e), 0xc0c020u) << (screen ? "behind the loading screen" : "directly");
        EXPECT_EQ(sdlprobe::composedInFrames(e->video()), 0) << (screen ? "behind the loading screen" : "directly");
        EXPECT_EQ(sdlprobe::composedAside(e->video()), 1) << (screen ? "behind the loading screen" : "directly");
    }
}

TEST_F(AheadFixture, APictureComposedOnAHelperHasTheRenderersPixels) {
    // Soft edges and see-through parts, at the size it was prepared at and scaled from a
    // size step: the helper must give exactly what the renderer's copy gives, or the
    // backdrop would change by a level here and there once it is composed.
    std::ofstream(dir / "assets" / "soft.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"600\" viewBox=\"0 0 1000 600\">"
           "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"><stop offset=\"0\" "
           "stop-color=\"#ff8000\"/>"
           "<stop offset=\"1\" stop-color=\"#0040ff\" stop-opacity=\"0.3\"/></linearGradient></defs>"
           "<rect x=\"0\" y=\"150\" width=\"1000\" height=\"450\" fill=\"url(#g)\"/>"
           "<circle cx=\"400\" cy=\"260\" r=\"190\" fill=\"#20c0a0\" fill-opacity=\"0.6\"/>"
           "<path d=\"M0 600 L130 330 L260 520 L420 300 L1000 600 Z\" fill=\"#303048\"/></svg>";
    // Prepared at the pixels it covers (copied as it is), and grown after the load (scaled from a size step).
    for (float grown : {0.0f, 0.81f}) {
        auto frame = [&](bool aside, long& composedAside, long& composedInFrames) {
            auto e = makeEngine();
            sdlprobe::composeAside(e->video(), aside);
            e->registerScene({"Soft", -1, [](Engine& en) {
                                  GameObject& o = en.create("soft");
                                  o.sprite().setSprite("soft");
                                  o.localScale() = {0.937f, 0.937f, 1};
                              }});
            enter(*e, "Soft");
            if (grown > 0) e->findAny("soft")->localScale() = {grown, grown, 1};
            for (int i = 0; i < 3; ++i) e->render();
            sdlprobe::finishPreparing(e->video(), *e);
            e->render();
            composedAside = sdlprobe::composedAside(e->video());
            composedInFrames = sdlprobe::composedInFrames(e->video());
            std::vector<uint32_t> px;
            int w = 0, h = 0;
            EXPECT_TRUE(e->video().readPixels(px, w, h));
            return px;
        };
        long asideA = 0, framesA = 0, asideB = 0, framesB = 0;
        const std::vector<uint32_t> helper = frame(true, asideA, framesA);
        const std::vector<uint32_t> renderer = frame(false, asideB, framesB);
        EXPECT_EQ(asideA, 1) << grown;
        EXPECT_EQ(framesA, 0) << grown;
        EXPECT_EQ(asideB, 0) << grown;
        EXPECT_EQ(framesB, 1) << grown;
        ASSERT_EQ(helper.size(), renderer.size());
        size_t differing = 0;
        for (size_t i = 0; i < helper.size(); ++i) differing += helper[i] != renderer[i];
        EXPECT_EQ(differing, 0u) << "of " << helper.size() << " pixels, grown " << grown;
    }
}
