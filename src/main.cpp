// Stormvane: the command line, the window loop and the headless automation.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "core/config.h"
#include "core/scenes.h"
#include "core/texts.h"
#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/core/locale.h"
#include "platform/core/run_guard.h"
#include "platform/core/strict_number.h"
#include "platform/media/picture_cache.h"
#include "platform/sdl/message_window.h"
#include "platform/store/game_files.h"
#include "platform/ui/window_options.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_page.h"
#endif

namespace {

const char* kUsage =
    "usage: stormvane [--headless] [--platform desktop|android|iphone] [--seed N] [--data-dir DIR]\n"
    "                 [--window WxH] [--fullscreen]\n"
    "                 [--scene NAME] [--script FILE|-] [--frames N --screenshot FILE] [--autoplay]\n"
    "                 [--version] [--help]\n"
    "Options that take a value accept --option=value as well as --option value.\n";

const char* kHelp =
    "\n"
    "  --headless            no window and no audio device (offscreen renderer, same pictures)\n"
    "  --platform P          play by the rules of desktop (mouse), android or iphone (touch)\n"
    "  --seed N              seed the game's random generator, so a run replays exactly\n"
    "  --data-dir DIR        keep progress, settings, the log and screenshots in DIR; by default\n"
    "                        progress is in $XDG_DATA_HOME/stormvane (~/.local/share/stormvane),\n"
    "                        settings.json and bindings in $XDG_CONFIG_HOME/stormvane (~/.config),\n"
    "                        the log in $XDG_STATE_HOME/stormvane (~/.local/state), screenshots in\n"
    "                        the pictures folder (xdg-user-dir PICTURES)\n"
    "  --window WxH          the window's size (or the offscreen picture's with --headless), e.g. 2400x1080;\n"
    "                        without it the window opens as it was last left\n"
    "  --fullscreen          start in fullscreen (F11 or Alt+Enter toggles it; the choice is remembered)\n"
    "  --scene NAME          start in this scene instead of the first one\n"
    "  --script FILE|-       run an automation script (a line `help` lists its commands) and exit:\n"
    "                        0 all lines ran, 1 an expectation failed or the game quit\n"
    "                        before the last line, 2 a bad line\n"
    "  --frames N            run N logic frames, draw the last one and exit\n"
    "  --screenshot FILE     with --frames: write a PNG of the last frame\n"
    "  --autoplay            the game plays the stored stage by itself (with --seed it replays\n"
    "                        exactly); the progress is read but nothing is written\n"
    "  -V, --version         print the version\n"
    "  -h, --help            print this help\n"
    "\n"
    "In the window: arrows or WASD fly and move the focus in menus, 1 to 4 fire the skills, Q transforms,\n"
    "E summons, Enter or Space presses, Escape is the back key (pause), P pauses and resumes; a gamepad\n"
    "works the same (stick or d-pad, A B X Y fire, shoulders transform and summon, Start pauses and\n"
    "resumes, A presses and B goes back in menus). Keys are listed in data/bindings.json. F11 or\n"
    "Alt+Enter toggles fullscreen, F12 saves a screenshot.\n";

// A run of more frames than this (about 190 days) is a typing mistake.
constexpr int64_t kMaxFrames = 1'000'000'000;

// Everything the command line decides. An empty scene, script or screenshot means the option was
// not given, so main needs no separate flags for them.
struct Args {
    sv::EngineOptions opts;
    sv::WindowOptions window;
    sv::GameFiles files;
    std::string scene, script, screenshot;
    // -1 means --frames was not given; 0 is a legal value and still runs one frame, because the
    // loop in main uses at least 1.
    long frames = -1;
    bool seedGiven = false;
    bool autoplay = false;
};

// The options that take a value; every other one is a plain flag.
bool takesValue(const std::string& name) {
    static const char* const kWithValue[] = {"--platform", "--seed",   "--data-dir", "--window",
                                             "--scene",    "--script", "--frames",   "--screenshot"};
    return std::any_of(std::begin(kWithValue), std::end(kWithValue), [&](const char* n) { return name == n; });
}

// Reads one option's value from the command line (option=value or option value).
struct ArgCursor {
    int argc;
    char** argv;
    int i = 1;
    std::string name, value;
    bool inlineValue = false;

    // Moves to the next option; false at the end.
    bool next() {
        if (i >= argc) return false;
        name = argv[i++];
        inlineValue = false;
        value.clear();
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            inlineValue = true;
        }
        return true;
    }
    // Takes the option's value from the next argument when it was not given after '='.
    bool takeValue() {
        if (inlineValue) return true;
        if (i >= argc) return false;
        value = argv[i++];
        return true;
    }
};

// Applies one option that takes a value; returns -1 to go on, or an exit code.
int applyValue(const std::string& s, const std::string& v, Args& a) {
    if (s == "--platform") {
        if (v == "desktop")
            a.opts.platform = sv::Platform::Desktop;
        else if (v == "android")
            a.opts.platform = sv::Platform::Android;
        else if (v == "iphone")
            a.opts.platform = sv::Platform::IPhone;
        else {
            std::cerr << "unknown platform " << v << "\n" << kUsage;
            return 2;
        }
    } else if (s == "--seed") {
        auto r = std::from_chars(v.data(), v.data() + v.size(), a.opts.seed);
        if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) {
            std::cerr << "--seed needs a whole number from 0 to 18446744073709551615, not " << v << "\n";
            return 2;
        }
        a.seedGiven = true;
    } else if (s == "--data-dir") {
        a.opts.dataDir = v;
    } else if (s == "--window") {
        if (!sv::WindowOptions::parseSize(v, a.window.width, a.window.height)) {
            std::cerr << "--window needs WIDTHxHEIGHT, each side " << sv::WindowOptions::kMinSide << " to "
                      << sv::WindowOptions::kMaxSide << " (e.g. 2400x1080), not " << v << "\n";
            return 2;
        }
        a.window.sizeGiven = true;
    } else if (s == "--scene") {
        a.scene = v;
    } else if (s == "--script") {
        a.script = v;
    } else if (s == "--frames") {
        int64_t n = 0;
        if (!sv::parseWholeInt(v, 0, kMaxFrames, n)) {
            std::cerr << "--frames needs a whole number from 0 to " << kMaxFrames << ", not " << v << "\n";
            return 2;
        }
        a.frames = long(n);
    } else if (s == "--screenshot") {
        a.screenshot = v;
    }
    return -1;
}

// Parses the command line; returns -1 to go on, or an exit code.
int parse(int argc, char** argv, Args& a) {
    a.opts.headless = false;
    ArgCursor arg{argc, argv};
    while (arg.next()) {
        const std::string& s = arg.name;
        if (takesValue(s)) {
            if (!arg.takeValue()) {
                std::cerr << "stormvane: " << s << " is missing its value\n" << kUsage;
                return 2;
            }
            if (int rc = applyValue(s, arg.value, a); rc >= 0) return rc;
            continue;
        }
        if (arg.inlineValue) {
            std::cerr << "stormvane: " << s << " takes no value\n" << kUsage;
            return 2;
        }
        if (s == "--help" || s == "-h") {
            std::cout << kUsage << kHelp;
            return 0;
        } else if (s == "--version" || s == "-V") {
            std::cout << "stormvane " << SV_VERSION << "\n";
            return 0;
        } else if (s == "--headless") {
            a.opts.headless = true;
        } else if (s == "--autoplay") {
            a.autoplay = true;
        } else if (s == "--fullscreen") {
            a.window.fullscreen = a.window.fullscreenGiven = true;
        } else {
            std::cerr << "unknown argument " << s << "\n" << kUsage;
            return 2;
        }
    }
    if (!a.seedGiven) a.opts.seed = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    if (a.opts.dataDir.empty()) {
        // Never a folder relative to wherever the game was started.
        bool fromAccount = false;
        a.opts.dataDir = sv::userFolder("XDG_DATA_HOME", ".local/share", &fromAccount);
        if (a.opts.dataDir.empty()) {
            std::cerr << "stormvane: no home folder is known (HOME and XDG_DATA_HOME are not set to a full path "
                         "and the account has none); use --data-dir DIR to say where progress is kept\n";
            return 2;
        }
        if (fromAccount) std::cerr << "stormvane: HOME is not set; progress is kept in " << a.opts.dataDir << "\n";
        // Where the desktop's conventions put the rest; --data-dir keeps them all in its folder.
        a.opts.configDir = sv::userFolder("XDG_CONFIG_HOME", ".config");
        a.opts.logDir = sv::userFolder("XDG_STATE_HOME", ".local/state");
        a.opts.pictureDir = sv::picturesFolder();
    }
    if (!a.script.empty()) a.opts.recordEvents = true;
    a.files = sv::GameFiles::locate();
    a.opts.assetDir = a.files.assets;
    a.opts.dataFiles = a.files.data;
    a.opts.soundDir = a.files.sounds;
    a.opts.cacheDir = sv::PictureCache::defaultFolder();
    return -1;
}

// The end of a run that a stop signal cut short: the log says why and whether the progress is on the disk.
int stoppedBySignal(sv::Engine& engine) {
    const int sig = sv::stopSignal();
    const bool saved = engine.finishStores();
    engine.log().info("Stopped by " + sv::signalName(sig) +
                      (saved ? "; progress is saved" : "; progress could NOT be saved (see above)"));
    return 128 + sig;
}

// Started from a desktop launcher nobody reads stderr: a second copy also says it is
// refused in a window, in the system's language (the running copy owns the settings).
void showAlreadyRunning(const Args& a) {
    sv::defaultStopSignals();  // nothing to save here: a stop ends the wait for the player
    Texts texts;
    texts.open(a.files.data + "/lang", [](const std::string&, bool) {});
    texts.use(texts.match(sv::preferredLocales()));
    sv::showMessageWindow(texts.get("start.running_title"), texts.format("start.running", {{"folder", a.opts.dataDir}}),
                          texts.get("common.ok"));
}

// Whether the game was started as a player starts it, in a window of its own: not headless,
// not running a script, not for a counted run or a screenshot.
bool startedByPlayer(const Args& a) {
    return !a.opts.headless && a.script.empty() && a.frames < 0 && a.screenshot.empty();
}

// One copy of the game per data folder: a second one is told so and ends with code 3,
// as does a start where something other than a lock file sits at the lock's name.
bool lockDataFolder(const Args& a, sv::FolderLock& lock) {
    const std::string& folder = a.opts.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string why;
    switch (lock.acquire(folder, why)) {
        case sv::FolderLock::Result::Held:
            return true;
        case sv::FolderLock::Result::Busy:
            std::cerr << "stormvane: the game is already running on the data folder " << folder
                      << "; close it first or use another --data-dir\n";
            if (startedByPlayer(a)) showAlreadyRunning(a);
            return false;
        case sv::FolderLock::Result::Refused:
            std::cerr << "stormvane: " << why << "; remove it or use another --data-dir\n";
            return false;
        case sv::FolderLock::Result::Unavailable:
            // A read-only folder cannot hold a lock, nor any progress: the game still runs.
            std::cerr << "stormvane: " << why << "; running without the folder lock\n";
            return true;
    }
    return true;
}

// Whatever way main returns, the process ends with it: the sound device is
// not drained first (progress and the log are written as they change).
struct EndsWithProcess {
    sv::Engine& engine;
    ~EndsWithProcess() { engine.audio().endWithProcess(); }
};

// An empty name, or one the engine refuses, falls back to the scene with index 0. The load is
// applied here so that the scene is in place before the first frame of either kind of run.
void startScene(sv::Engine& engine, const std::string& scene) {
    if (scene.empty() || !engine.loadScene(scene)) engine.loadScene(0);
    engine.applyPendingLoad();
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (int rc = parse(argc, argv, a); rc >= 0) return rc;
    if (!a.files.found) {
        std::cerr << "stormvane: the game's files are missing: no assets, data and sounds folders in " << a.files.looked
                  << "; reinstall the game\n";
        return 1;
    }
    if (!a.script.empty() && a.script != "-") {
        std::error_code ec;
        const auto kind = std::filesystem::status(a.script, ec).type();
        if (ec || kind == std::filesystem::file_type::not_found || kind == std::filesystem::file_type::directory) {
            std::cerr << "cannot read script " << a.script
                      << (kind == std::filesystem::file_type::directory ? " (a folder)" : "") << "\n";
            return 2;
        }
    }
    // Before SDL starts: SDL leaves a handler in place, where it would otherwise
    // turn the signals into window events that a headless run never reads.
    sv::installStopSignals();
    sv::FolderLock lock;
    if (!lockDataFolder(a, lock)) return 3;
    sv::Engine engine(a.opts);
    EndsWithProcess ends{engine};
    engine.log().info("Game files: " + a.files.assets + (a.files.installed ? " (installed)" : " (build tree)"));
    if (a.autoplay) {
        // A demo is not the player's run: it earns and stores nothing.
        engine.prefs().keepInMemory();
        engine.holdLinks(true);  // nor does it open any page
        Config::autoPlay = Config::kBot;
        if (a.scene.empty()) a.scene = "Main";
    }
    // A window opens as the player left it; an offscreen run only takes the command line's size.
    sv::WindowOptions window = a.opts.headless ? a.window : sv::WindowOptions::resolve(a.window, engine.settings());
    engine.setVideo(sv::makeSdlVideo(a.opts.headless, window.width, window.height, window.fullscreen));
    engine.setAudio(
        sv::makeSdlAudio(a.opts.headless ? sv::AudioOutput::None : sv::AudioOutput::Device, a.opts.soundDir));
    engine.camera().pixelWidth = engine.video().width();
    engine.camera().pixelHeight = engine.video().height();
    scenes::registerAll(engine);
    const auto& known = engine.scenes();
    if (!a.scene.empty() &&
        std::none_of(known.begin(), known.end(), [&](const auto& d) { return d.name == a.scene; })) {
        std::cerr << "unknown scene " << a.scene << "\n";
        return 2;
    }

    if (!a.script.empty()) {
        engine.setRenderEveryFrame(false);
        sv::ScriptRunner runner(engine, std::cout, a.scene);
        int rc = 0;
        if (a.script == "-") {
            sv::StopAwareReader reader(0);  // a stop signal ends the wait for the next line
            std::istream in(&reader);
            rc = runner.run(in);
        } else {
            std::ifstream in(a.script);
            if (!in) {
                std::cerr << "cannot read script " << a.script << "\n";
                return 2;
            }
            rc = runner.run(in);
        }
        return sv::stopSignal() ? stoppedBySignal(engine) : rc;
    }
    const bool windowed = a.frames < 0 && a.screenshot.empty();
    if (windowed && !a.opts.headless && !engine.video().hasWindow()) {
        std::string why = engine.video().failure();
        std::cerr << "stormvane: cannot open a window (" << (why.empty() ? "no display found" : why)
                  << "); use --headless to run without a display\n";
        return 1;
    }
    startScene(engine, a.scene);
    if (!windowed) {
        engine.setRenderEveryFrame(false);
        for (long i = 0; i < std::max(1L, a.frames) && !engine.quitRequested(); ++i) engine.runFrame();
        if (sv::stopSignal()) return stoppedBySignal(engine);
        engine.render();  // the last frame is drawn, as a window would show it
        if (!a.screenshot.empty()) {
            if (!engine.video().screenshot(engine, a.screenshot)) {
                std::cerr << "screenshot not written: " << a.screenshot << "\n";
                return 1;
            }
        }
        return 0;
    }
#ifdef __EMSCRIPTEN__
    sv::runInPage(engine);  // the browser's animation frame runs the loop from here on
#endif
    int rc = engine.runInteractive();
    return sv::stopSignal() ? stoppedBySignal(engine) : rc;
}
