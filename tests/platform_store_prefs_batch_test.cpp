// Writing behind: the changes of a frame reach the disk in one crash-safe
// write at its end, however many keys the frame changed, and a caller that
// must know its change is on the disk can flush at once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "enemies_fixture.h"
#include "platform/store/prefs.h"

namespace fs = std::filesystem;

namespace {

std::string tempDir() {
    std::string templ = (fs::temp_directory_path() / "svbatch-XXXXXX").string();
    return mkdtemp(templ.data()) ? templ : std::string();
}

}  // namespace

TEST(PrefsWriteBehind, ChangesWaitForOneFlushAndFlushNowIsOnTheDisk) {
    const std::string dir = tempDir();
    ASSERT_FALSE(dir.empty());
    const std::string file = dir + "/prefs.json";
    {
        sv::PrefsStore s(file, nullptr);
        s.load();
        s.setWriteBehind(true);
        s.setInt("total_coin", 500);
        s.setString("sound_on", "off");
        s.setFloat("volume", 0.5f);
        s.deleteKey("nothing");
        EXPECT_EQ(s.writeCount(), 0u);
        EXPECT_TRUE(s.pending());
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(s.flush());
        EXPECT_EQ(s.writeCount(), 1u);
        EXPECT_FALSE(s.pending());
        EXPECT_TRUE(s.flush());       // nothing changed since
        s.setInt("total_coin", 500);  // the value already stored
        EXPECT_TRUE(s.flush());
        EXPECT_EQ(s.writeCount(), 1u);
        s.setInt("total_coin", 700);
        s.setWriteBehind(false);  // switching back writes what waits
        EXPECT_EQ(s.writeCount(), 2u);
        s.setInt("total_coin", 800);  // and from then on every change at once
        EXPECT_EQ(s.writeCount(), 3u);
    }
    sv::PrefsStore again(file, nullptr);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.getInt("total_coin"), 800);
    EXPECT_EQ(again.getString("sound_on"), "off");
    EXPECT_EQ(again.getFloat("volume"), 0.5f);
    fs::remove_all(dir);
}

// The end of a won run pays coins and experience and stores the next stage in
// one frame: one write carries them all, and no frame writes twice.
struct WritesPerFrame : StageScene {
    void TearDown() override {
        StageScene::TearDown();
        engine.reset();
        if (!dataDir.empty()) fs::remove_all(dataDir);
    }
};

TEST_F(WritesPerFrame, AWonRunWritesAtMostOncePerFrameAndKeepsEveryKey) {
    dataDir = tempDir();
    ASSERT_FALSE(dataDir.empty());
    boot(0);
    calm();
    sv::PrefsStore& prefs = engine->prefs();
    const uint64_t before = prefs.writeCount();
    killBoss();
    uint64_t last = prefs.writeCount();
    for (int f = 0; f < 6 * 60 && !Config::isEndGame(); ++f) {
        engine->runFrame();
        EXPECT_LE(prefs.writeCount() - last, 1u) << "frame " << f;
        last = prefs.writeCount();
    }
    for (int f = 0; f < 3 * 60; ++f) {  // the result panel counts the coins in
        engine->runFrame();
        EXPECT_LE(prefs.writeCount() - last, 1u) << "after the end, frame " << f;
        last = prefs.writeCount();
    }
    ASSERT_TRUE(Config::isEndGame());
    EXPECT_GT(prefs.writeCount(), before);
    EXPECT_FALSE(prefs.pending());
    sv::PrefsStore disk(dataDir + "/prefs.json", nullptr);
    ASSERT_TRUE(disk.load());
    EXPECT_EQ(disk.getInt("current_stage"), 1);
    EXPECT_EQ(disk.getInt("total_coin"), prefs.getInt("total_coin"));
    EXPECT_EQ(disk.getInt("exp_total"), prefs.getInt("exp_total"));
}
