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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/picture_cache.h"
#include "platform/store/game_files.h"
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
    // Set in the next started game's environment ("NAME=value"; "NAME" alone unsets it).
    std::vector<std::string> env;
    // The next started game's stdin, and its stderr when not -1 (else its output file).
    int stdinFd = -1, stderrFd = -1;
    std::string program = SV_GAME_BINARY;

    // Starts the game with these arguments; its stdout and stderr go to a file of its own.
    pid_t start(std::vector<std::string> args) {
        args.insert(args.begin(), program);
        lastOut = dir + "/out-" + std::to_string(++runs) + ".txt";
        pid_t pid = fork();
        if (pid == 0) {
            int fd = ::open(lastOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::dup2(stderrFd >= 0 ? stderrFd : fd, 2);
            if (stdinFd >= 0) ::dup2(stdinFd, 0);
            for (const auto& v : env) {
                const auto eq = v.find('=');
                if (eq == std::string::npos)
                    ::unsetenv(v.c_str());
                else
                    ::setenv(v.substr(0, eq).c_str(), v.c_str() + eq + 1, 1);
            }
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
    // Waits at most `seconds` for the run (then kills it: -SIGKILL, a run that hung).
    static int waitWithin(pid_t pid, int seconds) {
        for (int i = 0; i < seconds * 100; ++i) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid, SIGKILL);
        return wait(pid);
    }
    static std::string read(const std::string& file) {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // What the last run started printed.
    std::string output() const {
        std::ifstream in(lastOut);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Waits until a running game holds the folder lock (it has started up).
    bool lockTaken(const std::string& folder) const {
        for (int i = 0; i < 2000; ++i) {  // up to 20 s: a start on a loaded machine is slow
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
        {{"--frames"}, "--frames is missing its value"},
        {{"--seed=12abc"}, "--seed needs a whole number"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"-x"}, "unknown argument -x"},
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

// SIGHUP: HangUpAndAScriptWaitingOnAPipeStopCleanly.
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

// Whatever sits at the name of a file the game opens (a named pipe, a folder,
// a link to a pipe, a huge file), a start ends within seconds and says why;
// at the lock's name the game refuses to run on that folder (exit 3).
TEST_F(GameRun, PipesFoldersAndLinksAtTheGamesFilesNeverHoldAStart) {
    // A stand-in installation in the configured layout, so the game's own data files can be planted too.
    const std::string share =
        (fs::path(dir + "/prefix/bin") / sv::GameFiles::installedRelative()).lexically_normal().string();
    fs::create_directories(dir + "/prefix/bin");
    fs::create_directories(share);
    program = dir + "/prefix/bin/stormvane";
    std::error_code ec;
    fs::create_hard_link(SV_GAME_BINARY, program, ec);
    if (ec) fs::copy_file(SV_GAME_BINARY, program);
    fs::create_directory_symlink(SV_SOURCE_DIR "/assets", share + "/assets");
    fs::create_directory_symlink(SV_SOUND_DIR, share + "/sounds");
    fs::copy(SV_SOURCE_DIR "/data", share + "/data", fs::copy_options::recursive);
    const std::string data = dir + "/data", cache = dir + "/cache/stormvane", pipe = dir + "/elsewhere.fifo";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    env = {"XDG_CACHE_HOME=" + dir + "/cache", "XDG_STATE_HOME=" + dir + "/state"};
    auto noteOf = [&](const std::string& scene) {
        const std::string name = "plan " + scene + " 1280x720";
        char file[40];
        std::snprintf(file, sizeof file, "/%016llx.note",
                      static_cast<unsigned long long>(sv::PictureCache::hash(name.data(), name.size())));
        return cache + file;
    };
    enum Kind { Pipe, Folder, LinkToPipe, Huge };
    const struct {
        const char* what;
        std::vector<std::string> paths;  // every place the file may live
        Kind kind;
        std::vector<std::string> args;
        int rc;
        std::string says;
    } cases[] = {
        {"log",
         {data + "/stormvane.log", dir + "/state/stormvane/stormvane.log"},
         Pipe,
         {},
         0,
         "stormvane.log is a named pipe, not a file; the log goes to stderr only"},
        {"log",
         {data + "/stormvane.log", dir + "/state/stormvane/stormvane.log"},
         Folder,
         {},
         0,
         "stormvane.log is a folder, not a file"},
        {"log",
         {data + "/stormvane.log", dir + "/state/stormvane/stormvane.log"},
         LinkToPipe,
         {},
         0,
         "stormvane.log is a symbolic link, not a file"},
        {"lock", {data + "/stormvane.lock"}, Pipe, {}, 3, "stormvane.lock is a named pipe, not a lock file"},
        {"lock", {data + "/stormvane.lock"}, Folder, {}, 3, "stormvane.lock is a folder, not a lock file"},
        {"lock", {data + "/stormvane.lock"}, LinkToPipe, {}, 3, "stormvane.lock is a symbolic link, not a lock file"},
        {"cache note", {noteOf("Start"), noteOf("Title")}, Pipe, {}, 0, ""},
        {"cache note", {noteOf("Start"), noteOf("Title")}, Folder, {}, 0, ""},
        {"cache note", {noteOf("Start"), noteOf("Title")}, LinkToPipe, {}, 0, ""},
        {"data file",
         {share + "/data/economy.json"},
         Pipe,
         {"--scene", "Market"},
         0,
         "economy.json: not a regular file"},
        {"data file",
         {share + "/data/economy.json"},
         Folder,
         {"--scene", "Market"},
         0,
         "economy.json: a folder, not a file"},
        {"data file",
         {share + "/data/economy.json"},
         LinkToPipe,
         {"--scene", "Market"},
         0,
         "economy.json: not a regular file"},
        {"data file",
         {share + "/data/economy.json"},
         Huge,
         {"--scene", "Market"},
         0,
         "economy.json: file too large (104857600 bytes"},
    };
    const std::string economy = read(share + "/data/economy.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(int(c.kind)));
        for (const auto& p : c.paths) {
            fs::create_directories(fs::path(p).parent_path());
            fs::remove_all(p);
            if (c.kind == Pipe) {
                ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
            } else if (c.kind == Folder) {
                fs::create_directory(p);
            } else if (c.kind == LinkToPipe) {
                fs::create_symlink(pipe, p);
            } else {
                std::ofstream(p).close();
                fs::resize_file(p, 100 << 20);  // sparse: takes no room
            }
        }
        std::vector<std::string> args = {"--headless", "--window", "1280x720", "--data-dir", data, "--frames", "2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(waitWithin(start(args), 20), c.rc) << output();
        EXPECT_NE(output().find(c.says), std::string::npos) << output();
        for (const auto& p : c.paths) fs::remove_all(p);
        if (c.what == std::string("data file")) std::ofstream(share + "/data/economy.json") << economy;
    }
}

// A reader of the game's stderr that goes away (the log piped into a program
// that ended) never kills the game: the lines go on into the log file.
TEST_F(GameRun, ALogReaderGoneKillsNothing) {
    const std::string data = dir + "/data";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);  // the reader is gone before the first line
    stderrFd = fds[1];
    const int rc = waitWithin(start({"--headless", "--data-dir", data, "--frames", "2"}), 20);
    ::close(fds[1]);
    EXPECT_EQ(rc, 0) << output();
    EXPECT_NE(read(data + "/stormvane.log").find("Game files:"), std::string::npos);
}

// A hang-up ends the game like a stop; a script read from a pipe that stays
// open but silent stops at a stop signal too.
TEST_F(GameRun, HangUpAndAScriptWaitingOnAPipeStopCleanly) {
    const std::string data = dir + "/data";
    fs::create_directories(data);
    storeProgress(data);
    pid_t game = start({"--headless", "--data-dir", data, "--frames", "100000000"});
    ASSERT_TRUE(lockTaken(data));
    ::kill(game, SIGHUP);
    EXPECT_EQ(waitWithin(game, 20), 128 + SIGHUP) << output();
    EXPECT_NE(read(data + "/stormvane.log").find("Stopped by SIGHUP; progress is saved"), std::string::npos);
    expectProgress(data);
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        stdinFd = fds[0];
        game = start({"--headless", "--data-dir", data, "--script", "-"});
        ::close(fds[0]);
        ASSERT_EQ(::write(fds[1], "frames 2\n", 9), 9);  // then nothing, the pipe kept open
        ASSERT_TRUE(lockTaken(data));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(game, sig);
        EXPECT_EQ(waitWithin(game, 20), 128 + sig) << output();
        ::close(fds[1]);
        expectProgress(data);
    }
}

// A script whose game quits before its last line fails and names the line
// that never ran; a quit at the last line (or before comments) is a success.
TEST_F(GameRun, AQuitBeforeTheScriptsLastLineFailsNamingIt) {
    const std::string data = dir + "/data";
    const struct {
        const char* script;
        int rc;
        const char* says;
    } cases[] = {
        {"scene Title\ncall TitleCanvasEventHandler.ClickQuitGame\n\nexpect /frame == 0\n", 1,
         "script line 4 did not run: the game quit at line 2: expect /frame == 0"},
        {"scene Title\ncall TitleCanvasEventHandler.ClickQuitGame\n# the end\n\n", 0, ""},
    };
    for (const auto& c : cases) {
        std::ofstream(dir + "/quit.txt") << c.script;
        EXPECT_EQ(waitWithin(start({"--headless", "--data-dir", data, "--script", dir + "/quit.txt"}), 20), c.rc)
            << output();
        EXPECT_NE(output().find(c.says), std::string::npos) << output();
    }
}

// Without a home folder the game never keeps progress in a folder relative to
// where it was started: it refuses with a clear line, or names where it keeps it.
TEST_F(GameRun, WithoutAHomeFolderTheGameSaysWhereOrRefuses) {
    env = {"HOME=relative/home", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME"};
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    EXPECT_EQ(waitWithin(start({"--headless", "--frames", "2"}), 20), 2) << output();
    EXPECT_NE(output().find("no home folder is known"), std::string::npos) << output();
    EXPECT_FALSE(fs::exists(dir + "/stormvane-data"));
    EXPECT_FALSE(fs::exists(dir + "/relative"));
    // In-process: the folders the game would pick.
    const char* home = std::getenv("HOME");
    const std::string kept = home ? home : "";
    ::unsetenv("HOME");
    ::setenv("XDG_DATA_HOME", "not/absolute", 1);
    bool fromAccount = false;
    const std::string folder = sv::userFolder("XDG_DATA_HOME", ".local/share", &fromAccount);
    EXPECT_TRUE(folder.empty() || (folder[0] == '/' && fromAccount)) << folder;
    ::setenv("XDG_DATA_HOME", "/somewhere", 1);
    EXPECT_EQ(sv::userFolder("XDG_DATA_HOME", ".local/share"), "/somewhere/stormvane");
    ::unsetenv("XDG_DATA_HOME");
    if (home) ::setenv("HOME", kept.c_str(), 1);
}
