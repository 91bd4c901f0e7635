// The game binary against a hostile command line, a second copy on the same
// data folder and stop signals: clear refusals with their own exit codes, and
// the first copy's progress intact whatever happens to it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/prefs.h"

namespace fs = std::filesystem;

namespace {

struct GameRun : ::testing::Test {
    // One data folder per test: the folder lock never holds another test back.
    std::string dir = ::testing::TempDir() + "/guard-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    int runs = 0;
    std::string lastOut;

    // Starts the game with these arguments; its stdout and stderr go to a file of its own.
    pid_t start(std::vector<std::string> args) {
        args.insert(args.begin(), SV_GAME_BINARY);
        lastOut = dir + "/out-" + std::to_string(++runs) + ".txt";
        pid_t pid = fork();
        if (pid == 0) {
            int fd = ::open(lastOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            alarm(60);  // never outlive a broken test
            ::execv(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    }
    // Waits for the run; its exit code, or -signal when a signal ended it.
    static int wait(pid_t pid) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid) return -1000;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    int run(std::vector<std::string> args) { return wait(start(std::move(args))); }
    // What the last run started printed.
    std::string output() const {
        std::ifstream in(lastOut);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Waits until a running game holds the folder lock (it has started up).
    bool lockTaken(const std::string& folder) const {
        for (int i = 0; i < 500; ++i) {
            int fd = ::open((folder + "/stormvane.lock").c_str(), O_RDONLY);
            if (fd >= 0) {
                bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
                ::close(fd);
                if (busy) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void storeProgress(const std::string& folder) {
        sv::PrefsStore s(folder + "/prefs.json", nullptr);
        s.setInt("total_coin", 500);
        s.setInt("current_stage", 7);
    }
    void expectProgress(const std::string& folder) {
        sv::PrefsStore s(folder + "/prefs.json", nullptr);
        ASSERT_TRUE(s.load());
        EXPECT_EQ(s.getInt("total_coin"), 500);
        EXPECT_EQ(s.getInt("current_stage"), 7);
    }
};

}  // namespace

TEST_F(GameRun, HostileCommandLinesExitTwoWithALine) {
    fs::create_directories(dir + "/a-folder");
    const std::string data = dir + "/data";
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--frames", "1e30"}, "--frames needs a whole number"},
        {{"--frames", "0x10"}, "--frames needs a whole number"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--seed", "12abc"}, "--seed needs a whole number"},
        {{"--scene", "Nowhere"}, "unknown scene Nowhere"},
        {{"--script", dir + "/a-folder"}, "cannot read script"},
        {{"--script", dir + "/missing.txt"}, "cannot read script"},
        {{"--frames"}, "unknown argument --frames"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(run(args), 2) << c.args[0] << " " << output();
        EXPECT_NE(output().find(c.says), std::string::npos) << c.args[0] << " " << output();
    }
}

// A second copy on the same folder is refused with exit 3 and touches nothing;
// the first copy, killed outright each time, leaves its progress intact.
TEST_F(GameRun, SecondCopyOnOneFolderIsRefusedAndKillsLoseNothing) {
    const std::string data = dir + "/data";
    fs::create_directories(data);
    storeProgress(data);
    const std::string script = dir + "/overwrite.txt";
    std::ofstream(script) << "pref total_coin int 9999\nframes 2\n";
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        pid_t first = start({"--headless", "--data-dir", data, "--frames", "100000000"});
        ASSERT_TRUE(lockTaken(data));
        EXPECT_EQ(run({"--headless", "--data-dir", data, "--script", script}), 3);
        EXPECT_NE(output().find("already running on the data folder " + data), std::string::npos) << output();
        ::kill(first, SIGKILL);
        EXPECT_EQ(wait(first), -SIGKILL);
        expectProgress(data);
    }
    // Free again once the first copy is gone.
    EXPECT_EQ(run({"--headless", "--data-dir", data, "--frames", "2"}), 0) << output();
    // Another folder never waits on this one.
    std::ofstream(dir + "/other.txt") << "frames 2\n";
    pid_t first = start({"--headless", "--data-dir", data, "--frames", "100000000"});
    ASSERT_TRUE(lockTaken(data));
    EXPECT_EQ(run({"--headless", "--data-dir", dir + "/other", "--script", dir + "/other.txt"}), 0) << output();
    ::kill(first, SIGKILL);
    wait(first);
}

TEST_F(GameRun, StopSignalsEndAHeadlessRunCleanly) {
    const std::string data = dir + "/data";
    fs::create_directories(data);
    storeProgress(data);
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        pid_t game = start({"--headless", "--data-dir", data, "--frames", "100000000"});
        ASSERT_TRUE(lockTaken(data));
        ::kill(game, sig);
        EXPECT_EQ(wait(game), 128 + sig) << output();
        expectProgress(data);
        std::ifstream log(data + "/stormvane.log");
        std::stringstream ss;
        ss << log.rdbuf();
        EXPECT_NE(ss.str().find(sig == SIGTERM ? "Stopped by SIGTERM" : "Stopped by SIGINT"), std::string::npos);
    }
    // A script run too.
    std::ofstream(dir + "/long.txt") << "frames 100000000\n";
    pid_t game = start({"--headless", "--data-dir", data, "--script", dir + "/long.txt"});
    ASSERT_TRUE(lockTaken(data));
    ::kill(game, SIGTERM);
    EXPECT_EQ(wait(game), 143) << output();
    expectProgress(data);
}
