// Screenshots written off the frame loop: the frame that asks for one goes on
// at once, frames keep coming while the file is written, and the file is the
// frame that was asked for, complete; a name that cannot be written is told
// once in the log, and frames go on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/engine.h"

using namespace sv;
namespace fs = std::filesystem;

namespace {

struct ShotFixture : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("sv-shot-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        fs::create_directories(dir);
        EngineOptions o;
        o.quietLog = true;
        o.recordEvents = true;
        engine = std::make_unique<Engine>(o);
        engine->setVideo(makeSdlVideo(true, 1280, 720));
        engine->camera().pixelWidth = 1280;
        engine->camera().pixelHeight = 720;
        engine->registerScene({"S", -1, [](Engine& e) {
                                   GameObject& o = e.create("label");
                                   Widget& w = o.widget();
                                   w.kind = WidgetKind::Label;
                                   w.text = "Frame";
                                   w.w = 400;
                                   w.h = 80;
                                   w.fontSize = 40;
                               }});
        engine->loadScene("S");
        engine->applyPendingLoad();
    }
    void TearDown() override {
        engine.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    int lines(const std::string& part) {
        int n = 0;
        for (const auto& l : engine->log().recorded()) n += l.find(part) != std::string::npos;
        return n;
    }
};

}  // namespace

TEST_F(ShotFixture, AShotIsWrittenCompletelyWhileFramesGoOn) {
    engine->render();
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(engine->video().readPixels(shown, w, h));
    const std::string file = (dir / "shot.png").string();
    ASSERT_TRUE(engine->video().screenshotInBackground(*engine, file));
    // The next frames draw something else while the file is being written;
    // whenever the file is there under its name, it is whole.
    engine->findAny("label")->widget().text = "Later";
    int framesMeanwhile = 0;
    for (int i = 0; i < 600 && engine->video().screenshotsPending() > 0; ++i) {
        engine->runFrame();
        engine->render();
        ++framesMeanwhile;
        std::vector<uint32_t> partial;
        int pw = 0, ph = 0;
        if (fs::exists(file)) {
            EXPECT_TRUE(readPng(file, partial, pw, ph) && pw == 1280 && ph == 720);
        }
    }
    engine->video().finishScreenshots(*engine);
    EXPECT_GT(framesMeanwhile, 0) << "the frame loop waited for the file";
    std::vector<uint32_t> png;
    ASSERT_TRUE(readPng(file, png, w, h));
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    EXPECT_EQ(png, shown) << "the file holds the frame that was asked for";
    EXPECT_FALSE(fs::exists(file + ".part"));
    EXPECT_EQ(lines("screenshot saved: " + file), 1);
}

TEST_F(ShotFixture, AShotThatCannotBeWrittenIsToldOnceAndFramesGoOn) {
    engine->render();
    const std::string file = (dir / "no-such-folder" / "shot.png").string();
    ASSERT_TRUE(engine->video().screenshotInBackground(*engine, file));
    engine->runFrame();
    engine->video().finishScreenshots(*engine);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(lines("Screenshot could not be written: " + file), 1);
    engine->runFrame();
    EXPECT_EQ(lines("Screenshot could not be written"), 1);
}
