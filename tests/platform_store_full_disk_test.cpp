// A purchase made while the disk is full: credited at once in memory, never
// reported as saved, a lasting notice while it is owed, and on the disk as
// soon as there is room again, or at the latest when the game quits.
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "economy_fixture.h"
#include "platform/store/prefs.h"

namespace fs = std::filesystem;

namespace {

// A small disk of its own (a 200 KB tmpfs, when the tests run as root) that a
// filler file fills up; elsewhere the store's write step fails as a full disk would.
struct FullDisk : EconomyScreens {
    std::string disk = ::testing::TempDir() + "/full-disk-" + std::to_string(::getpid());
    bool mounted = false;
    std::atomic<bool> injectedFull{false};

    void SetUp() override {
        EconomyScreens::SetUp();
        fs::create_directories(disk);
        mounted = ::geteuid() == 0 && ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=200k") == 0;
        dataDir = disk + "/data";
    }
    void TearDown() override {
        EconomyScreens::TearDown();
        if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
        fs::remove_all(disk);
    }
    // Fills the disk (or makes the write step fail); `false` gives the room back.
    void full(bool on) {
        if (!mounted) {
            injectedFull = on;
            return;
        }
        const std::string filler = disk + "/filler";
        if (!on) {
            fs::remove(filler);
            return;
        }
        std::ofstream f(filler, std::ios::binary);
        const std::string block(4096, 'x');
        while (f.write(block.data(), std::streamsize(block.size())) && f.flush()) {
        }
    }
    void makeEngineOnDisk() {
        makeEngine();
        engine->prefs().setWriteFault([this] { return injectedFull ? ENOSPC : 0; });
    }
    // What the progress file on the disk holds under `key`.
    int onDisk(const std::string& key) {
        sv::PrefsStore s(dataDir + "/prefs.json", nullptr);
        s.load();
        return s.getInt(key, -1);
    }
    std::string notice() { return engine->saveNotice().text(); }
    // Runs frames in real time until the notice has gone (at most `limit` seconds).
    bool framesUntilSaved(double limit) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (std::chrono::steady_clock::now() < end) {
            frames(1);
            if (!engine->prefs().pending() && notice().empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
};

}  // namespace

TEST_F(FullDisk, APurchaseOnAFullDiskLandsWhenThereIsRoomAgain) {
    storedBefore = {{"total_coin", 5000}, {"supersaiyanlevel", 1}};
    makeEngineOnDisk();
    open("Market");
    ASSERT_EQ(onDisk("supersaiyanlevel"), 1);
    full(true);
    market().buySSJGoku(2, 500, 0);
    frames(1);
    market().buySSJGoku(3, 500, 0);
    frames(1);
    // Credited at once, in memory; the file still holds what was saved before.
    EXPECT_EQ(message(), "Cool! You are SUPER SAIYAN 3");
    EXPECT_EQ(stored("supersaiyanlevel"), 3);
    EXPECT_EQ(onDisk("supersaiyanlevel"), 1);
    EXPECT_EQ(notice(), "Progress cannot be saved: the disk is full");
    EXPECT_TRUE(engine->prefs().pending());
    seconds(2);  // the notice lasts while nothing lands
    EXPECT_EQ(notice(), "Progress cannot be saved: the disk is full");
    EXPECT_NE(engine->findAny("SaveNotice"), nullptr);
    // Room again: the next attempt (a second or so later) lands both levels and the notice goes.
    full(false);
    ASSERT_TRUE(framesUntilSaved(12));
    EXPECT_EQ(onDisk("supersaiyanlevel"), 3);
    EXPECT_EQ(onDisk("total_coin"), 4000);
    EXPECT_EQ(engine->findAny("SaveNotice"), nullptr);
}

TEST_F(FullDisk, AQuitRightAfterRoomReturnsStillSavesThePurchase) {
    storedBefore = {{"total_coin", 5000}, {"supersaiyanlevel", 1}};
    makeEngineOnDisk();
    open("Market");
    full(true);
    market().buySSJGoku(2, 500, 0);
    frames(1);
    ASSERT_EQ(onDisk("supersaiyanlevel"), 1);
    full(false);
    engine.reset();  // the player quits at once: the last attempt is waited for
    EXPECT_EQ(onDisk("supersaiyanlevel"), 2);
    EXPECT_EQ(onDisk("total_coin"), 4500);
}
