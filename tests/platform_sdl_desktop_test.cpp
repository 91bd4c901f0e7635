// The game on a desktop: an X server of its own (Xvfb) with a real window
// manager (openbox), driven with real key presses (xdotool) and looked at as the
// X server shows it (xwd). F11 and Alt+Enter go to the whole screen and back to
// the same window, the picture fills the window at every step, and the settings
// keep the windowed size, never the screen's. A second copy started as a
// launcher starts it says in a window, in the player's language, that the game
// already runs; started any other way it only says so on stderr and never waits.
// A link that finds no browser says so on the screen.
// Without those programs the tests skip; in CI (CI set) they must run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/store/prefs.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScreenW = 1600, kScreenH = 900;

// Whether this run must not skip for want of an X server (CI installs them).
bool desktopRequired() {
    const char* ci = std::getenv("CI");
    return ci && *ci && std::string(ci) != "0" && std::string(ci) != "false";
}

// The full path of a program on the PATH ("" when there is none).
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    for (size_t from = 0; from <= all.size();) {
        size_t to = all.find(':', from);
        if (to == std::string::npos) to = all.size();
        const std::string candidate = all.substr(from, to - from) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        from = to + 1;
    }
    return {};
}

// Starts argv in a process group of its own with these extra environment entries, its
// output appended to `log`.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& log,
            int keepFd = -1) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::setpgid(0, 0);
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
    }
    for (int other = 3; other < 256; ++other)
        if (other != keepFd) ::close(other);
    for (const auto& v : env) ::putenv(const_cast<char*>(v.c_str()));
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::alarm(180);  // never outlive a broken test
    ::execv(args[0], args.data());
    ::_exit(127);
}

// Stops a child and what it started, as a desktop ends a program: SIGTERM to its
// process group, then SIGKILL when it has not ended within `seconds`.
void stop(pid_t pid, int seconds = 5) {
    if (pid <= 0) return;
    ::kill(-pid, SIGTERM);
    for (int i = 0; i < seconds * 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(-pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Polls `done` every 20 ms for up to `seconds`.
template <class F>
bool within(double seconds, F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The window as the X server holds it, from xwd's dump: 0xRRGGBB pixels.
struct Grab {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;

    // Reads an XWD file (a big-endian header, the colour table, then the rows).
    bool read(const std::string& bytes) {
        auto be = [&](size_t field) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + field * 4;
            return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
        };
        if (bytes.size() < 100) return false;
        const uint32_t headerSize = be(0), byteOrder = be(7), bitsPerPixel = be(11), bytesPerLine = be(12);
        const uint32_t masks[3] = {be(14), be(15), be(16)}, colours = be(19);
        w = int(be(4));
        h = int(be(5));
        const size_t start = size_t(headerSize) + size_t(colours) * 12;
        if (bitsPerPixel != 32 || bytes.size() < start + size_t(bytesPerLine) * size_t(h)) return false;
        rgb.assign(size_t(w) * size_t(h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + start +
                                size_t(y) * bytesPerLine + size_t(x) * 4;
                const uint32_t v =
                    byteOrder == 0 ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                                   : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
                uint32_t out = 0;
                for (uint32_t m : masks) {
                    uint32_t c = m ? (v & m) : 0;
                    while (m && !(m & 1)) {
                        m >>= 1;
                        c >>= 1;
                    }
                    out = out << 8 | (c & 0xFF);
                }
                rgb[size_t(y) * size_t(w) + size_t(x)] = out;
            }
        return true;
    }
    // The share of near-black pixels in the outer band (8 px) along each edge: top, bottom, left, right.
    std::vector<double> blackEdges() const {
        auto black = [&](int x, int y) {
            const uint32_t c = rgb[size_t(y) * size_t(w) + size_t(x)];
            return (c >> 16 & 0xFF) < 12 && (c >> 8 & 0xFF) < 12 && (c & 0xFF) < 12;
        };
        std::vector<double> out(4, 0.0);
        const int band = 8;
        for (int y = 0; y < band; ++y)
            for (int x = 0; x < w; ++x) {
                out[0] += black(x, y);
                out[1] += black(x, h - 1 - y);
            }
        for (int x = 0; x < band; ++x)
            for (int y = 0; y < h; ++y) {
                out[2] += black(x, y);
                out[3] += black(w - 1 - x, y);
            }
        out[0] /= double(band * w);
        out[1] /= double(band * w);
        out[2] /= double(band * h);
        out[3] /= double(band * h);
        return out;
    }
};

// An X server of its own with openbox on it, and the game in a window there.
struct Desktop : ::testing::Test {
    std::string dir = ::testing::TempDir() + "/desktop-" + std::to_string(::getpid());
    std::string xvfb = onPath("Xvfb"), openbox = onPath("openbox"), xdotool = onPath("xdotool"), xwd = onPath("xwd"),
                xprop = onPath("xprop");
    std::string display;
    pid_t server = -1, manager = -1, game = -1;
    std::string window;  // the game's X window id

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir + "/data");
        std::string missing;
        const std::pair<const char*, const std::string*> tools[] = {
            {"Xvfb", &xvfb}, {"openbox", &openbox}, {"xdotool", &xdotool}, {"xwd", &xwd}, {"xprop", &xprop}};
        for (const auto& [name, path] : tools)
            if (path->empty()) missing += std::string(" ") + name;
        if (!missing.empty()) {
            if (desktopRequired()) FAIL() << "not installed:" << missing << " (scripts/bootstrap installs them)";
            GTEST_SKIP() << "no X server and window manager to test under (not installed:" << missing << ")";
        }
        // Xvfb picks a free display and writes its number once it takes connections.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        server = spawn({xvfb, "-displayfd", std::to_string(ready[1]), "-screen", "0",
                        std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24", "-nolisten", "tcp"},
                       {}, dir + "/xvfb.log", ready[1]);
        ::close(ready[1]);
        std::string number;
        char c;
        while (::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(ready[0]);
        if (number.empty()) {
            if (desktopRequired()) FAIL() << "Xvfb did not start (see " << dir << "/xvfb.log)";
            GTEST_SKIP() << "Xvfb could not start here";
        }
        display = ":" + number;
        // openbox runs its start-up command once it manages windows (a window mapped before that
        // can wait for ever on its first appearance).
        const std::string managing = dir + "/openbox-ready";
        manager = spawn({openbox, "--sm-disable", "--startup", "/bin/touch " + managing}, {"DISPLAY=" + display},
                        dir + "/openbox.log");
        ASSERT_TRUE(within(30, [&] { return fs::exists(managing); })) << "openbox did not start";
    }
    void TearDown() override {
        stop(game);
        stop(manager);
        stop(server);
        // The logs of the X server, openbox and the game stay for a look after a failure.
        if (HasFailure())
            std::printf("logs in %s\n", dir.c_str());
        else
            fs::remove_all(dir);
    }

    // Runs xdotool on the test's display; what it printed.
    std::string x(const std::string& args) const { return run(xdotool + " " + args); }
    std::string run(const std::string& command) const {
        std::string out;
        FILE* p = ::popen(("DISPLAY=" + display + " timeout 5 " + command + " 2>/dev/null").c_str(), "r");
        if (!p) return out;
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
        return out;
    }

    // The environment of a game on the test's display, with `more` entries. Under the address
    // sanitizer the display libraries' own leaks (suppressed by their names) are only seen
    // for what they are with whole stacks: those libraries keep no frame pointers.
    std::vector<std::string> gameEnv(std::vector<std::string> more = {}) const {
        const char* asan = std::getenv("ASAN_OPTIONS");
        more.insert(more.end(), {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                 std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":fast_unwind_on_malloc=0"});
        return more;
    }
    // The managed window whose title is `title` ("" when there is none). SDL's message box
    // names itself in UTF-8 only, which xdotool's search does not read.
    std::string windowTitled(const std::string& title) const {
        const std::string list = run(xprop + " -root _NET_CLIENT_LIST");
        for (size_t at = list.find("0x"); at != std::string::npos; at = list.find("0x", at + 1)) {
            const std::string id = list.substr(at, list.find_first_of(", \n", at) - at);
            if (run("env LC_ALL=C.UTF-8 " + xprop + " -notype -id " + id + " _NET_WM_NAME").find('"' + title + '"') !=
                std::string::npos)
                return id;
        }
        return {};
    }
    // Starts the game as a launcher would (a window, no script), on the test's data folder.
    void startGame() { game = spawn({SV_GAME_BINARY, "--data-dir", dir + "/data"}, gameEnv(), dir + "/game.log"); }
    // The game's window: the newest one shown under its name (SDL makes the window anew when
    // its renderer needs another kind), and whether there is one.
    bool findWindow() {
        const std::string all = x("search --onlyvisible --name '^Stormvane$'");
        const auto end = all.find_last_not_of('\n');
        if (end == std::string::npos) return false;
        const auto newline = all.rfind('\n', end);
        const size_t from = newline == std::string::npos ? 0 : newline + 1;
        window = all.substr(from, end + 1 - from);
        return true;
    }
    // Stops the game as the desktop does (SIGTERM) and reads what it kept in its settings.
    void stopGame(std::string& size, int& fullscreen) {
        stop(game);
        game = -1;
        sv::PrefsStore s(dir + "/data/settings.json", nullptr);
        s.setHandEdited(true);
        s.load();
        size = s.getString("window_size");
        fullscreen = s.getInt("fullscreen", -1);
    }
    // The window's size as the X server has it.
    bool size(int& w, int& h) const {
        const std::string out = x("getwindowgeometry --shell " + window);
        const auto wAt = out.find("WIDTH="), hAt = out.find("HEIGHT=");
        if (wAt == std::string::npos || hAt == std::string::npos) return false;
        w = std::atoi(out.c_str() + wAt + 6);
        h = std::atoi(out.c_str() + hAt + 7);
        return true;
    }
    // Waits until the window has this size and its whole surface shows the game; what it saw, when it did not.
    // A start (a sanitizer build on a busy machine) may take far longer than a change of size.
    std::string settlesAt(int wantW, int wantH, double seconds = 8) {
        std::string seen = "nothing";
        const bool ok = within(seconds, [&] {
            int w = 0, h = 0;
            if (!findWindow() || !size(w, h)) return false;
            seen = std::to_string(w) + "x" + std::to_string(h);
            if (w != wantW || h != wantH) return false;
            Grab g;
            if (!g.read(run(xwd + " -silent -id " + window)) || g.w != w || g.h != h) return false;
            const auto edges = g.blackEdges();
            seen += " black at the edges (top, bottom, left, right):";
            for (double e : edges) seen += " " + std::to_string(e);
            for (double e : edges)
                if (e > 0.05) return false;
            return true;
        });
        if (ok) x("windowactivate --sync " + window);  // the keys go to it
        return ok ? std::string() : seen;
    }
};

}  // namespace

TEST_F(Desktop, FullscreenKeysGoToTheWholeScreenAndBackToTheSameWindow) {
    std::ofstream(dir + "/data/settings.json") << "{ \"window_size\": \"1000x600\" }\n";
    enum Do { Key, Resize, Restart };
    const struct {
        Do what;
        const char* arg;  // the keys, or the new size
        int w, h;         // the window afterwards (0: the whole screen)
        const char* storedSize;
        int storedFullscreen;  // what the settings hold at a restart
    } steps[] = {
        {Key, "F11", 0, 0, nullptr, 0},
        {Key, "F11", 1000, 600, nullptr, 0},
        {Key, "alt+Return", 0, 0, nullptr, 0},
        {Key, "alt+Return", 1000, 600, nullptr, 0},
        {Key, "F11 F11", 1000, 600, nullptr, 0},  // pressed twice before the first change arrives
        {Resize, "900 560", 900, 560, nullptr, 0},
        {Key, "F11", 0, 0, nullptr, 0},  // at once, before the dragged size is kept
        {Key, "F11", 900, 560, nullptr, 0},
        {Key, "F11", 0, 0, nullptr, 0},
        {Restart, "", 0, 0, "900x560", 1},  // left in fullscreen: opens so again
        {Key, "F11", 900, 560, nullptr, 0},
        {Restart, "", 900, 560, "900x560", 0},
    };
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_EQ(settlesAt(1000, 600, 60), "") << "the stored window size at start";
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(++n) + ": " + s.arg);
        if (s.what == Key) {
            x("key " + std::string(s.arg));
        } else if (s.what == Resize) {
            x("windowsize " + window + " " + s.arg);
        } else {
            std::string stored;
            int fullscreen = 0;
            stopGame(stored, fullscreen);
            EXPECT_EQ(stored, s.storedSize);
            EXPECT_EQ(fullscreen, s.storedFullscreen);
            ASSERT_NO_FATAL_FAILURE(startGame());
        }
        EXPECT_EQ(settlesAt(s.w ? s.w : kScreenW, s.h ? s.h : kScreenH, s.what == Restart ? 60 : 8), "");
    }
    std::string stored;
    int fullscreen = 0;
    stopGame(stored, fullscreen);
    EXPECT_EQ(stored, "900x560");
    EXPECT_EQ(fullscreen, 0);
}

// The second copy's window waits for the player (Enter closes it); a stop signal from the
// desktop ends it too, its window with it.
TEST_F(Desktop, ASecondCopyFromALauncherSaysSoInAWindow) {
    const std::string data = dir + "/data", script = dir + "/two-frames.txt";
    std::ofstream(script) << "frames 2\n";
    game = spawn({SV_GAME_BINARY, "--headless", "--data-dir", data, "--frames", "100000000"}, {}, dir + "/first.log");
    ASSERT_TRUE(within(60, [&] {
        const int fd = ::open((data + "/stormvane.lock").c_str(), O_RDONLY);
        const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0) ::close(fd);
        return held;
    })) << "the first copy did not start";
    enum Close { None, Enter, Stop };
    const struct {
        const char* what;
        std::vector<std::string> args;
        const char* language;
        const char* title;  // the window's title ("": no window)
        Close close;
    } cases[] = {
        {"a launcher", {}, "en", "Stormvane is already running", Enter},
        {"a launcher, in German, stopped", {}, "de", "Stormvane l\u00e4uft bereits", Stop},
        {"headless", {"--headless"}, "en", "", None},
        {"a script", {"--script", script}, "en", "", None},
        {"counted frames", {"--frames", "2"}, "en", "", None},
        {"a screenshot", {"--frames", "2", "--screenshot", dir + "/shot.png"}, "en", "", None},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> argv = {SV_GAME_BINARY, "--data-dir", data};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const std::string log = dir + "/second-" + std::to_string(++n) + ".log";
        const pid_t second = spawn(argv, gameEnv({"LANG=C.UTF-8", std::string("LANGUAGE=") + c.language}), log);
        int status = 0;
        auto ended = [&] { return ::waitpid(second, &status, WNOHANG) == second; };
        std::string box;
        if (c.close != None) {
            ASSERT_TRUE(within(60, [&] { return !(box = windowTitled(c.title)).empty(); }))
                << "no window titled " << c.title;
            EXPECT_FALSE(ended()) << "the window waits for the player";
            if (c.close == Enter) {
                x("windowactivate --sync " + box);
                x("key Return");
            } else {
                ::kill(-second, SIGTERM);
            }
        }
        ASSERT_TRUE(within(30, ended)) << "the second copy did not end";
        const bool asExpected = c.close == Stop ? WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM
                                                : WIFEXITED(status) && WEXITSTATUS(status) == 3;
        EXPECT_TRUE(asExpected) << "ended with status " << status;
        std::ifstream in(log);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(said.find("already running on the data folder " + data), std::string::npos) << said;
        if (c.close != None) {
            EXPECT_TRUE(within(5, [&] { return windowTitled(c.title).empty(); })) << "the window stayed";
        }
    }
}

// A link in a window: handed to the desktop's opener when there is one, and when there
// is none (no xdg-open on the PATH) the game says so on the screen instead.
TEST_F(Desktop, ALinkWithoutABrowserSaysSoInTheGame) {
    const std::string bin = dir + "/bin", handed = dir + "/opened.txt";
    fs::create_directories(bin);
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\necho \"$1\" > " << handed << "\n";
    fs::permissions(bin + "/xdg-open", fs::perms::owner_all);
    const std::string press =
        "scene Main\nseconds 1.5\nclick GamePadEventHandler.ClickPause\nframes 2\n"
        "click GamePadEventHandler.ClickShareFacebook\nframes 1\n";
    const std::string notice =
        "expect /ui ~= {\"name\":\"LinkNotice\",\"kind\":\"label\",\"active\":true,"
        "\"text\":\"Could not open the page: no web browser was found.\"}\n";
    const struct {
        const char* what;
        std::string path;
        bool opens;
    } cases[] = {
        {"no opener on the PATH", dir + "/nowhere", false},
        {"an opener", bin, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string script = dir + "/link-" + std::to_string(++n) + ".txt", log = script + ".log";
        std::ofstream(script) << press << (c.opens ? "" : notice);
        const pid_t run =
            spawn({SV_GAME_BINARY, "--data-dir", dir + "/data", "--script", script}, gameEnv({"PATH=" + c.path}), log);
        int status = 0;
        ASSERT_TRUE(within(90, [&] { return ::waitpid(run, &status, WNOHANG) == run; })) << "the script hung";
        std::ifstream in(log);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
        EXPECT_EQ(said.find("Could not open link") == std::string::npos, c.opens) << said;
        if (c.opens) {
            EXPECT_TRUE(within(5, [&] { return fs::exists(handed); })) << "the opener was not started";
        }
    }
    std::ifstream in(handed);
    std::string url;
    std::getline(in, url);
    EXPECT_EQ(url.rfind("https://www.facebook.com/sharer/", 0), 0u) << url;
}
