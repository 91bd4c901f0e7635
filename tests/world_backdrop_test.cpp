// The scrolling backdrop and the drifting clouds of the match scene.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/scenes.h"
#include "platform/core/engine.h"
#include "world/background.h"
#include "world/cloud_controller.h"

namespace {

// Stands in for the run start, which asks for the next picture from a start after the backdrop's.
class RunStartProbe : public sv::BehaviourOf<RunStartProbe> {
public:
    // The instance is null in a scene without a backdrop, and then there is nothing to change.
    void start() override {
        if (auto* b = BackGround::instance.get()) b->changeBackground();
    }
    // The class info is built once, on the first call, and names the engine's base behaviour as
    // its parent.
    static const sv::ClassInfo& describe() {
        static const sv::ClassInfo info = sv::ClassInfo("RunStartProbe", &sv::Behaviour::describe());
        return info;
    }
};
SV_BEHAVIOUR(RunStartProbe)

struct Backdrop : ::testing::Test {
    // Optional so that SetUp can create the engine after the picture files exist and TearDown can
    // destroy it before they are deleted.
    std::optional<sv::Engine> engine;
    std::string assets;
    // These pointers and the cloud list are filled by load() and owned by the engine, so they are
    // valid only while that scene and engine live.
    BackGround* back = nullptr;
    sv::GameObject *bg = nullptr, *bg1 = nullptr;
    std::vector<sv::GameObject*> clouds;

    void SetUp() override {
        // Three plain pictures so the chosen one can be told apart.
        assets =
            (std::filesystem::temp_directory_path() / ("sv_backdrop_" + std::to_string(std::random_device{}()) + "_" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                .string();
        // The random number and the test's name in the path keep tests that run at the same time
        // out of each other's files, which matters because TearDown deletes the whole directory.
        std::filesystem::create_directories(assets);
        // All three files hold the same drawing under different names. The tests tell them apart
        // by asset path, not by how they look.
        for (int i = 1; i <= 3; ++i)
            std::ofstream(assets + "/bg" + std::to_string(i) + ".svg")
                << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1920\" height=\"1000\" viewBox=\"0 0 1920 1000\">"
                   "<rect width=\"1920\" height=\"1000\" fill=\"#7ec8f0\"/></svg>";
        sv::EngineOptions o;
        o.quietLog = true;
        o.assetDir = assets;
        o.dataFiles = assets;  // no tuning files: the scene's own values count
        engine.emplace(o);
        Config::gameStatus = Config::kPlaying;
        Config::platformRate = 1;
        // This is the distance the backdrop scrolls in one frame at a platform rate of 1, and the
        // numbers in the tests below build on it.
        Config::heroMovingSpeed = 0.2f;
    }
    void TearDown() override {
        // The engine goes first, then the static pointers that were bound to it are cleared so
        // that the next test doesn't find them dangling. Status and rate are static too and are
        // put back for the same reason.
        engine.reset();
        Config::prefs = nullptr;
        Config::engine = nullptr;
        Config::gameStatus = Config::kTitle;
        Config::platformRate = 1;
        std::filesystem::remove_all(assets);
    }
    // The match scene's backdrop part, with the picture count and an optional run start after it.
    void load(int maxBackground = 3, bool runStart = false) {
        // The scene is registered with a builder that binds Config, builds the buildWorld part
        // alone and sets the picture count before any start runs. The probe is created last, so
        // its start follows the backdrop's. Values are captured by copy because the builder runs
        // later.
        engine->registerScene({"W", 0, [=](sv::Engine& e) {
                                   Config::bind(e);
                                   for (const auto& p : scenes::parts())
                                       if (std::string(p.name) == "buildWorld") scenes::buildParts(e, {p});
                                   if (auto* b = e.find("BackGround")->get<BackGround>())
                                       b->maxBackground = maxBackground;
                                   if (runStart) e.create("RunStart").add<RunStartProbe>();
                               }});
        ASSERT_TRUE(engine->loadScene("W"));
        // loadScene only queues the change. Applying it here builds the scene without running a
        // frame, so tests can look at the state before the first one.
        engine->applyPendingLoad();
        back = BackGround::instance.get();
        ASSERT_NE(back, nullptr);
        bg = back->bg.get();
        bg1 = back->bg1.get();
        ASSERT_TRUE(bg && bg1);
        clouds.clear();
        // Clouds are found by their component and not by name, and objects already destroyed are
        // passed over.
        for (auto& o : engine->objects())
            if (o->get<CloudController>() && !o->destroyed()) clouds.push_back(o.get());
        ASSERT_FALSE(clouds.empty());
    }
    // Turns a tile's sprite number back into its asset path. A blank tile has the number -1, so
    // tests for that compare the number itself.
    std::string picture(sv::GameObject* tile) { return engine->assets().pathOf(tile->sprite().sprite); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame();
    }
};

}  // namespace

TEST_F(Backdrop, TilesLeapfrogStayingOneSpacingApartAndCoverTheScreen) {
    load();
    const float half = engine->camera().halfWidth();
    const float spacing = BackGround::instance->distanceX;
    const float tileHalf = 9.6f * bg->transform().localScale.x;  // 1920 px at 100 px per unit, drawn larger
    const float tileY = bg->position().y;
    // At scale 1 a tile is 19.2 units wide and the spacing is 19.1, so neighbours overlap by 0.1
    // and no gap can show between them.
    EXPECT_NEAR(spacing, 19.1f * bg->transform().localScale.x, 1e-3f);  // one picture apart, less a hair
    int swaps = 0;
    // A leap takes the left tile to the right of the other one, so each change in their order
    // counts as one leap.
    bool bgWasLeft = bg->position().x < bg1->position().x;
    for (int f = 0; f < 20000; ++f) {  // about 5.5 minutes of play, many times round
        engine->runFrame();
        float a = bg->position().x, b = bg1->position().x;
        ASSERT_NEAR(std::fabs(a - b), spacing, 1e-3f) << "frame " << f;
        float left = std::min(a, b), right = std::max(a, b);
        // The left tile must reach the screen's left edge and the right tile its right edge. Since
        // the spacing check keeps the two overlapping, this covers the whole width.
        ASSERT_LE(left - tileHalf, -half) << "frame " << f;
        ASSERT_GE(right + tileHalf, half) << "frame " << f;
        // A tile must leap once it has moved about one spacing left of centre. The extra half unit
        // leaves room for the last step of 0.2.
        ASSERT_GT(left, -spacing - 0.5f) << "frame " << f;  // never left behind off screen
        if ((a < b) != bgWasLeft) ++swaps, bgWasLeft = a < b;
        ASSERT_EQ(bg->position().y, tileY);
    }
    // The backdrop scrolls 20000 * 0.2 = 4000 units and leaps once per spacing, so more than 140
    // leaps means a spacing below about 28 units.
    EXPECT_GT(swaps, 140);  // 20000 * 0.2 / spacing leaps
}

TEST_F(Backdrop, BackgroundScrollsByPlatformRateAndCloudsDoNot) {
    Config::platformRate = 1.7f;
    load();
    sv::GameObject* cloud = clouds.front();
    auto* cc = cloud->get<CloudController>();
    // Turning points lie at least 15 units from the centre and a step is at most 0.2, so a cloud
    // at x = 0 can't be recycled in the one frame measured.
    cloud->setPosition({0, 1, 5});  // well inside its turning points
    const float bgX = bg->position().x, cloudX = cloud->position().x, step = cc->moveSpeed.x;
    frames(1);
    // The expected step is 0.2 * 1.7 = 0.34. The cloud moves by its own speed alone, without the
    // rate.
    EXPECT_NEAR(bgX - bg->position().x, 0.2f * 1.7f, 1e-5f);
    EXPECT_NEAR(cloudX - cloud->position().x, step, 1e-6f);
    EXPECT_EQ(cloud->position().y, 1.0f);
}

TEST_F(Backdrop, NothingMovesOutsidePlay) {
    load();
    for (int status : {Config::kTitle, Config::kEnded, Config::kPaused}) {
        Config::gameStatus = status;
        // The left edge is never further out than -25, so -40 is past it whatever values this
        // cloud has drawn.
        clouds.front()->setPosition({-40, 0, 5});  // would be recycled if it moved
        std::vector<sv::Vec3> before = {bg->position(), bg1->position()};
        for (auto* c : clouds) before.push_back(c->position());
        frames(30);
        std::vector<sv::Vec3> after = {bg->position(), bg1->position()};
        for (auto* c : clouds) after.push_back(c->position());
        // Both tiles and all clouds are compared exactly, so even a tiny drift over the 30 frames
        // would fail.
        EXPECT_EQ(before, after) << "status " << status;
    }
}

TEST_F(Backdrop, CloudPastItsLeftEdgeReentersOnTheRightWithNewParameters) {
    load();
    sv::GameObject* cloud = clouds.front();
    auto* cc = cloud->get<CloudController>();
    // The new values are random, so twenty rounds give the range checks a fair sample.
    for (int round = 0; round < 20; ++round) {
        // Copies are taken before the frame, because re-entering overwrites the values in the
        // controller.
        const auto oldSpeed = cc->moveSpeed;
        const float oldLeft = cc->mostLeft, oldRight = cc->mostRight, oldY = cc->cloudY;
        cloud->setPosition({cc->mostLeft - 0.01f, 2.0f, 5.0f});  // one step from the edge
        frames(1);
        // The limit is read after the frame, so this also shows the order of steps: new values are
        // drawn first, and the cloud is then placed at the new right edge and height.
        EXPECT_EQ(cloud->position().x, cc->mostRight);
        EXPECT_EQ(cloud->position().y, cc->cloudY);
        EXPECT_EQ(cloud->position().z, 5.0f);
        // One value could come out the same by chance, so a change in any of the four is enough.
        EXPECT_TRUE(cc->moveSpeed.x != oldSpeed.x || cc->mostLeft != oldLeft || cc->mostRight != oldRight ||
                    cc->cloudY != oldY);
        EXPECT_GE(cc->moveSpeed.x, 0.05f);
        EXPECT_LE(cc->moveSpeed.x, 0.2f);
        EXPECT_EQ(cc->moveSpeed.y, 0.0f);
        EXPECT_GE(cc->mostLeft, -25.0f);
        EXPECT_LE(cc->mostLeft, -15.0f);
        EXPECT_GE(cc->mostRight, 15.0f);
        EXPECT_LE(cc->mostRight, 25.0f);
        EXPECT_GE(cc->cloudY, -6.0f);
        EXPECT_LE(cc->cloudY, 6.0f);
    }
}

TEST_F(Backdrop, PicturesByStageAndInTurn) {
    // The stage must be stored before load(), since the backdrop picks its picture while the scene
    // is being set up.
    engine->prefs().setInt("current_stage", 7);
    load(3);
    EXPECT_EQ(picture(bg), "bg2");  // 7 mod 3 + 1
    EXPECT_EQ(picture(bg1), "bg2");
    // The first change shows the stage's own picture again, and only later ones move on. After bg3
    // the count wraps round to bg1.
    const char* turn[] = {"bg2", "bg3", "bg1", "bg2"};
    for (const char* want : turn) {
        back->changeBackground();
        EXPECT_EQ(picture(bg), want);
        EXPECT_EQ(picture(bg1), want);
    }
    // With a single picture every change must end on bg1, even though the tiles show bg2 at this
    // point.
    back->maxBackground = 1;
    for (int i = 0; i < 3; ++i) {
        back->changeBackground();
        EXPECT_EQ(picture(bg), "bg1");
    }
    // The index wraps by the picture count: 44 mod 1 + 1 = 1.
    back->setBgByIndex(44);
    EXPECT_EQ(picture(bg), "bg1");
    // A picture that is missing leaves both tiles blank.
    back->maxBackground = 6;
    // With six pictures allowed, 4 mod 6 + 1 = 5 asks for bg5, but SetUp wrote just bg1 to bg3.
    back->setBgByIndex(4);
    EXPECT_EQ(bg->sprite().sprite, -1);
    EXPECT_EQ(bg1->sprite().sprite, -1);
}

TEST_F(Backdrop, TheStagesPictureIsTheOneARunShows) {
    // Stage 2 gives 2 mod 3 + 1 = 3. If the run start's change moved on by one, the count would
    // wrap and bg1 would show instead.
    engine->prefs().setInt("current_stage", 2);
    load(3, /*runStart=*/true);
    EXPECT_EQ(picture(bg), "bg3");  // the run start's change shows the stage's own picture at once
    EXPECT_EQ(picture(bg1), "bg3");
    // One more frame must not bring another change, so the picture stays as the start left it.
    frames(1);
    EXPECT_EQ(picture(bg), "bg3");
    EXPECT_EQ(picture(bg1), "bg3");
}

TEST_F(Backdrop, TheFarLayerShowsItsPictureBeforeTheFirstFrame) {
    // So the pictures prepared for the run's first frame include the far layer's.
    std::filesystem::copy_file(assets + "/bg2.svg", assets + "/bg2_far.svg");
    // Stage 7 selects bg2, the one picture given a far version above, so the far tiles must follow
    // the stage's choice to find their file.
    engine->prefs().setInt("current_stage", 7);
    load(3);
    for (const char* tile : {"BackdropFar.far", "BackdropFar.far1"}) {
        sv::GameObject* far = engine->findAny(tile);
        ASSERT_NE(far, nullptr) << tile;
        // load() runs no frame, so the far tiles must already have their picture when the scene
        // has been applied.
        EXPECT_EQ(picture(far), "bg2_far") << tile;
    }
}
