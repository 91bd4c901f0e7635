// Rasterised pictures kept on disk between starts: a second start reads back
// what the first drew and rasterises nothing; an edited picture, a damaged
// entry or another size is drawn afresh, never taken from the cache; and a
// cache folder that cannot be written leaves the game drawing as before.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/picture_cache.h"
#include "platform/sdl/render_probe.h"
#include "test_pictures.h"

using namespace sv;
namespace fs = std::filesystem;

namespace {

struct DiskCacheFixture : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        dir = pictures::testFolder("sv-disk-");
        fs::create_directories(dir / "assets");
        svg("red", "#c04020");
        svg("blue", "#2040c0");
        // Drawn at 110 %: asked for at 660 x 441, the rasteriser keeps its shape and gives 660 x 440.
        pictures::writeSvg(dir / "assets", "wide", 600, 400, pictures::rect(10, 10, 580, 380, "#808020"));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void svg(const std::string& name, const std::string& fill) {
        pictures::writeSvg(dir / "assets", name, 100, 80, pictures::rect(10, 10, 80, 60, fill));
    }

    // One start of the game on this cache folder: a scene of both pictures,
    // prepared and drawn; returns {rasterised, read back}.
    std::pair<long, long> start(const fs::path& cache, std::vector<std::string>* log = nullptr) {
        std::weak_ptr<PictureCache> disk;
        auto counts = startOnce(cache, log, disk);
        // A helper whose picture the frame made itself may still be writing its copy:
        // the folder is looked at once nothing can write to it any more.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!disk.expired() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_TRUE(disk.expired()) << "the cache's helpers end";
        return counts;
    }
    std::pair<long, long> startOnce(const fs::path& cache, std::vector<std::string>* log,
                                    std::weak_ptr<PictureCache>& disk) {
        EngineOptions o;
        o.quietLog = true;
        o.recordEvents = log != nullptr;
        o.assetDir = (dir / "assets").string();
        o.cacheDir = cache.string();
        Engine e(o);
        e.setVideo(makeSdlVideo(true, 1280, 720));
        e.camera().pixelWidth = e.video().width();
        e.camera().pixelHeight = e.video().height();
        e.registerScene({"P", -1, [](Engine& en) {
                             en.create("a").sprite().setSprite("red");
                             GameObject& b = en.create("b");
                             b.sprite().setSprite("blue");
                             b.setPosition({2, 0, 0});
                             GameObject& c = en.create("c");
                             c.sprite().setSprite("wide");
                             c.setPosition({-3, 0, 5});
                             c.transform().localScale = {660.0f / 432.0f, 660.0f / 432.0f, 1};
                         }});
        e.loadScene("P");
        e.applyPendingLoad();
        e.runFrame();
        e.render();
        sdlprobe::finishPreparing(e.video(), e);
        if (log) *log = e.log().recorded();
        disk = sdlprobe::diskCache(e.video());
        return {sdlprobe::rasterisedPictures(e.video()), sdlprobe::diskPictures(e.video())};
    }
    // The colour at the middle of the red picture's place (the screen's centre).
    static uint32_t centre(Engine& e) {
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        return e.video().readPixels(px, w, h) ? px[size_t(h / 2) * size_t(w) + size_t(w / 2)] : 0;
    }
};

}  // namespace

TEST_F(DiskCacheFixture, ASecondStartReadsBackWhatTheFirstDrew) {
    auto first = start(dir / "cache");
    EXPECT_EQ(first.first, 3);
    EXPECT_EQ(first.second, 0);
    auto second = start(dir / "cache");
    EXPECT_EQ(second.first, 0) << "a warm start rasterises nothing it has seen";
    EXPECT_EQ(second.second, 3);
}

TEST_F(DiskCacheFixture, AnEditedPictureIsDrawnAfreshAndShowsItsNewLook) {
    start(dir / "cache");
    svg("red", "#20c040");  // same name and size, new content
    auto again = start(dir / "cache");
    EXPECT_EQ(again.first, 1);
    EXPECT_EQ(again.second, 2);

    EngineOptions o;
    o.quietLog = true;
    o.assetDir = (dir / "assets").string();
    o.cacheDir = (dir / "cache").string();
    Engine e(o);
    e.setVideo(makeSdlVideo(true, 1280, 720));
    e.camera().pixelWidth = 1280;
    e.camera().pixelHeight = 720;
    e.registerScene({"P", -1, [](Engine& en) { en.create("a").sprite().setSprite("red"); }});
    e.loadScene("P");
    e.applyPendingLoad();
    e.render();
    EXPECT_EQ(centre(e) & 0xFFFFFFu, 0x20c040u) << "the picture on screen is the edited one";
}

TEST_F(DiskCacheFixture, DamagedEntriesAreRemovedAndRebuiltNeverDrawn) {
    start(dir / "cache");
    std::vector<fs::path> entries;
    for (const auto& de : fs::directory_iterator(dir / "cache"))
        if (de.path().extension() == ".px") entries.push_back(de.path());
    ASSERT_EQ(entries.size(), 3u);
    {
        // One entry with a flipped pixel, one cut short, one with a flipped bit in its
        // header's pixel format word (bytes 24-27: it would swap red and blue).
        std::fstream f(entries[0], std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(-10, std::ios::end);
        f.put('\x5a');
        std::fstream g(entries[2], std::ios::in | std::ios::out | std::ios::binary);
        g.seekg(25);
        const char c = char(g.get() ^ 0x01);
        g.seekp(25);
        g.put(c);
    }
    fs::resize_file(entries[1], fs::file_size(entries[1]) / 2);
    auto again = start(dir / "cache");
    EXPECT_EQ(again.first, 3);
    EXPECT_EQ(again.second, 0);
    auto healed = start(dir / "cache");
    EXPECT_EQ(healed.first, 0) << "the rebuilt entries are good again";
}

TEST_F(DiskCacheFixture, ACacheFolderThatCannotBeWrittenStillDraws) {
    std::ofstream(dir / "plainfile") << "x";  // no folder can be made under a file (even for root)
    std::vector<std::string> log;
    auto first = start(dir / "plainfile" / "cache", &log);
    EXPECT_EQ(first.first, 3);
    auto second = start(dir / "plainfile" / "cache");
    EXPECT_EQ(second.first, 3);
    int lines = 0;
    for (const auto& l : log) lines += l.find("Picture cache") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(PictureCacheFile, KeysTellContentSizeAndScaleApart) {
    const std::string a = "<svg>a</svg>", b = "<svg>b</svg>";
    const uint64_t ha = PictureCache::hash(a.data(), a.size()), hb = PictureCache::hash(b.data(), b.size());
    EXPECT_NE(ha, hb);
    const uint64_t k = PictureCache::key(ha, 10, 20, 1);
    EXPECT_EQ(k, PictureCache::key(ha, 10, 20, 1));
    for (uint64_t other : {PictureCache::key(hb, 10, 20, 1), PictureCache::key(ha, 20, 10, 1),
                           PictureCache::key(ha, 10, 21, 1), PictureCache::key(ha, 10, 20, 2)})
        EXPECT_NE(k, other);
}

TEST(PictureCacheFile, TheChecksumTellsAChangedBitOrMovedWordsAnywhere) {
    // 1000 bytes: whole 64-byte blocks and a tail.
    std::vector<unsigned char> px(1000);
    uint64_t x = 88172645463325252ULL;
    for (auto& b : px) b = static_cast<unsigned char>((x ^= x << 13, x ^= x >> 7, x ^= x << 17) >> 24);
    const uint64_t good = PictureCache::checksum(px.data(), px.size());
    EXPECT_EQ(good, PictureCache::checksum(px.data(), px.size()));
    for (size_t at : {0, 7, 31, 63, 64, 500, 959, 960, 999})
        for (int bit : {0, 5, 7}) {
            auto bad = px;
            bad[at] ^= static_cast<unsigned char>(1 << bit);
            EXPECT_NE(PictureCache::checksum(bad.data(), bad.size()), good) << "byte " << at << " bit " << bit;
        }
    // Words swapped within a block and with the same place in another block; a zeroed block.
    for (auto [a, b] : {std::pair<size_t, size_t>{0, 8}, {16, 16 + 64}, {128, 128 + 8 * 64}}) {
        auto moved = px;
        std::swap_ranges(moved.begin() + long(a), moved.begin() + long(a) + 8, moved.begin() + long(b));
        EXPECT_NE(PictureCache::checksum(moved.data(), moved.size()), good) << a << " <-> " << b;
    }
    auto zeroed = px;
    std::fill(zeroed.begin() + 192, zeroed.begin() + 256, 0);
    EXPECT_NE(PictureCache::checksum(zeroed.data(), zeroed.size()), good);
    EXPECT_NE(PictureCache::checksum(px.data(), px.size() - 4), good) << "a shorter run of pixels";
}

TEST(PictureCacheFile, PixelsComeBackAsStoredAndAMissReadsNothing) {
    const fs::path dir = fs::temp_directory_path() / "sv-disk-file-test";
    fs::remove_all(dir);
    PictureCache cache(dir.string());
    const std::vector<uint32_t> px = {1, 2, 3, 4, 5, 0xff112233u};
    ASSERT_TRUE(cache.store(42, {3, 2, 77, true}, px.data()));
    std::vector<uint32_t> back(6, 0);
    PictureCache::Entry seen;
    auto into = [&](const PictureCache::Entry& e) {
        seen = e;
        return back.data();
    };
    EXPECT_FALSE(cache.load(43, into));
    ASSERT_TRUE(cache.load(42, into));
    EXPECT_EQ(seen.w, 3);
    EXPECT_EQ(seen.h, 2);
    EXPECT_EQ(back, px);
    EXPECT_EQ(seen.format, 77u);
    EXPECT_TRUE(seen.opaque);
    EXPECT_EQ(cache.hits(), 1u);
    EXPECT_EQ(cache.misses(), 1u);
    fs::remove_all(dir);
}

// Temporary files of killed starts go at the next trim; one of a copy still
// running stays, but counts towards the folder's cap like an entry.
TEST_F(DiskCacheFixture, KilledStartsTemporaryFilesAreRemovedAndCounted) {
    const fs::path cache = dir / "cache";
    fs::create_directories(cache);
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    auto plant = [&](const std::string& name, size_t bytes) {
        std::ofstream(cache / name) << std::string(bytes, 'x');
        fs::last_write_time(cache / name, hourAgo);
    };
    plant("00000000000000aa.px.tmp-" + std::to_string(gone) + "-1", 50000);
    plant("00000000000000bb.note.tmp-" + std::to_string(gone) + "-2", 100);
    plant("00000000000000cc.px.tmp-1-1", 2500);  // init never ends: a running writer
    PictureCache c(cache.string(), 3000);
    const std::vector<uint32_t> px(100, 0xff336699u);
    ASSERT_TRUE(c.store(1, {10, 10, 0, true}, px.data()));
    ASSERT_TRUE(c.store(2, {10, 10, 0, true}, px.data()));
    c.trim();
    EXPECT_EQ(c.staleRemoved(), 2u);
    EXPECT_FALSE(fs::exists(cache / ("00000000000000aa.px.tmp-" + std::to_string(gone) + "-1")));
    EXPECT_TRUE(fs::exists(cache / "00000000000000cc.px.tmp-1-1")) << "a running copy's file is never removed";
    EXPECT_FALSE(fs::exists(c.fileOf(1)) && fs::exists(c.fileOf(2))) << "its bytes count towards the cap";
}
