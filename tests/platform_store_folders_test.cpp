// Where the desktop game keeps its things: progress in XDG_DATA_HOME, settings
// in XDG_CONFIG_HOME (an old settings.json beside the progress moved there
// once), the log in XDG_STATE_HOME with a time on every line, the picture cache
// tagged as a cache, screenshots in the pictures folder user-dirs.dirs names,
// and the keys and buttons the player changed in the settings folder too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/store/game_files.h"

// Checks which folders the game uses for its files, either by running the real game binary with a
// made-up environment or by calling the store and engine code in this process. Each test works
// below a temporary folder of its own that is removed afterwards. A child process gets its
// variables through its environment block, so this process stays unchanged; the pictures test
// changes this process's own HOME and XDG_CONFIG_HOME and has to put them back.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// A missing file reads as an empty string, so a search in it finds nothing and the check fails
// with no separate test for existence.
std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the game headless for a few frames with these variables set over the test's own; its exit code.
int runGame(const std::vector<std::string>& vars, const fs::path& out) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        // rfind from position 0 asks whether the text starts so. Dropping these keeps the tester's
        // own folders out of the run and avoids two entries for one name.
        if (v.rfind("XDG_", 0) != 0 && v.rfind("HOME=", 0) != 0) env.push_back(v);
    }
    env.insert(env.end(), vars.begin(), vars.end());
    std::vector<char*> envp, argv;
    // These pointers lead into the strings of env, which must not change from here until the
    // spawn.
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    // argv needs writable characters, so the arguments are named strings that live past the spawn.
    std::string program = SV_GAME_BINARY, a1 = "--headless", a2 = "--frames=3";
    argv = {program.data(), a1.data(), a2.data(), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order added: output is opened on 1 first, then errors on 2 join it.
    // The other way round they would go to the old output.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns its error instead of setting errno, and on failure there is no child to
    // wait for.
    if (rc != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A game ended by a signal has no exit code and gives -1, the same as one that could not be
    // started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Folders : ::testing::Test {
    // The process id keeps tests running side by side apart; SetUp still clears the folder, as an
    // earlier run may have had the same id.
    fs::path dir = fs::path(::testing::TempDir()) / ("folders-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "home");
    }
    void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST_F(Folders, SettingsLogAndCacheGoWhereTheDesktopExpectsThemAndOldSettingsMoveOnce) {
    const fs::path data = dir / "data/stormvane", config = dir / "config/stormvane";
    const fs::path state = dir / "state/stormvane", cache = dir / "cache/stormvane";
    fs::create_directories(data);
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // game starts.
    std::ofstream(data / "settings.json") << R"({"music_muted": {"int": 1}})";
    const std::vector<std::string> vars = {
        "HOME=" + (dir / "home").string(), "XDG_DATA_HOME=" + (dir / "data").string(),
        "XDG_CONFIG_HOME=" + (dir / "config").string(), "XDG_STATE_HOME=" + (dir / "state").string(),
        "XDG_CACHE_HOME=" + (dir / "cache").string()};
    // The first start has old settings to move, the second has none; both must leave the same
    // folders behind.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_EQ(runGame(vars, dir / "out.txt"), 0) << read(dir / "out.txt");
        EXPECT_FALSE(fs::exists(data / "settings.json"));
        EXPECT_NE(read(config / "settings.json").find("music_muted"), std::string::npos) << "moved, not remade";
        EXPECT_TRUE(fs::exists(data / "prefs.json") || !fs::exists(data / "stormvane.log"))
            << "the log is not beside the progress";
        // The tag has to begin with this signature line, so a match further down would not do.
        EXPECT_EQ(read(cache / "CACHEDIR.TAG").rfind("Signature: 8a477f597d28d172789f06886806bc55\n", 0), 0u);
    }
    const std::string log = read(state / "stormvane.log");
    const std::string moved = "Settings moved from " + (data / "settings.json").string();
    EXPECT_NE(log.find(moved), std::string::npos) << log;
    // First and last match at the same place means there is just one. Both would also agree if
    // there were none, which the check above rules out.
    EXPECT_EQ(log.find(moved), log.rfind(moved)) << "moved once";
    std::istringstream lines(log);
    const std::regex stamped(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} .*)");
    // regex_match needs the whole line to fit, so the second line of a message without its own
    // time would fail.
    for (std::string line; std::getline(lines, line);) EXPECT_TRUE(std::regex_match(line, stamped)) << line;
}

TEST_F(Folders, ScreenshotsGoToThePicturesFolderTheDesktopNames) {
    const std::string home = (dir / "home").string();
    fs::create_directories(dir / "home/Bilder");
    fs::create_directories(dir / "shots");
    const char* keptHome = std::getenv("HOME");
    const char* keptConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied, because setenv may invalidate what getenv returned. The pointers themselves are
    // later used only to tell unset from empty.
    const std::string savedHome = keptHome ? keptHome : "", savedConfig = keptConfig ? keptConfig : "";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").string().c_str(), 1);
    // An output stream does not create folders; without this one no user-dirs.dirs would be
    // written.
    fs::create_directories(dir / "config");
    const struct {
        std::string line;  // "": no user-dirs.dirs at all
        std::string folder;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"", home + "/Bilder"},
        {"XDG_PICTURES_DIR=\"" + (dir / "shots").string() + "\"", (dir / "shots").string()},
        {"XDG_PICTURES_DIR=\"$HOME/\"", ""},         // the home folder itself: the data folder instead
        {"XDG_PICTURES_DIR=\"$HOME/Missing\"", ""},  // not there
        {"XDG_PICTURES_DIR=\"Bilder\"", ""},         // relative
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Clears the file of the case before, so the last case really runs without one.
        fs::remove(dir / "config/user-dirs.dirs");
        if (!c.line.empty())
            std::ofstream(dir / "config/user-dirs.dirs") << "# from xdg-user-dirs-update\n" << c.line << "\n";
        // Must not be an ASSERT: leaving the test here would skip putting the variables back.
        EXPECT_EQ(sv::picturesFolder(), c.folder);
    }
    keptHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
    keptConfig ? ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(Folders, ThePlayersBindingsInTheSettingsFolderOverTheGamesAndResetRemovesThem) {
    sv::EngineOptions o;
    o.dataDir = (dir / "data").string();
    o.configDir = (dir / "config").string();
    {
        // The inner block ends this engine before the next starts, so the bindings seen there have
        // come from the disk.
        sv::Engine e(o);
        e.bindings().bindOnly(sv::Action::Skill1, sv::Device::Keyboard, "Z");
        e.bindings().bindOnly(sv::Action::Summon, sv::Device::Gamepad, "x");
        ASSERT_TRUE(e.savePlayerBindings());
    }
    EXPECT_TRUE(fs::exists(dir / "config/bindings.json"));
    sv::Engine again(o);
    EXPECT_EQ(again.bindings().keys(sv::Action::Skill1), std::vector<std::string>{"Z"});
    EXPECT_EQ(again.bindings().buttons(sv::Action::Summon), std::vector<std::string>{"x"});
    EXPECT_EQ(again.bindings().keys(sv::Action::Up), (std::vector<std::string>{"Up", "W"})) << "the rest as the game's";
    // Has to act twice: the running engine goes back from "Z" to the game's "1", and the file
    // goes, so a later start would not find the change.
    again.resetBindings();
    EXPECT_EQ(again.bindings().keys(sv::Action::Skill1), std::vector<std::string>{"1"});
    EXPECT_FALSE(fs::exists(dir / "config/bindings.json"));
}
