#pragma once
// The engine: owns the objects of the current scene, the fixed 60 Hz frame,
// scheduled calls, stepped routines, trigger contacts, scene loading and the
// services behaviours reach through `engine()`.
//
// There is no global engine: every object knows the engine that made it, so
// tests can run several engines one after another in one process.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/run_guard.h"
#include "platform/core/services.h"
#include "platform/core/task_pool.h"
#include "platform/services/store.h"
#include "platform/store/prefs.h"
#include "platform/ui/bindings.h"
#include "platform/ui/save_notice.h"

namespace sv {

class UiSystem;
class Tuning;
class HttpClient;
class GameService;
class InterstitialAds;

// A loadable scene: its name, its place in the build order and its builder.
struct SceneDef {
    std::string name;
    int buildIndex = -1;                 // -1: reachable only by name
    std::function<void(Engine&)> build;  // creates the scene's objects
};

// How an engine is set up; the defaults suit the unit tests (headless, memory-only, built-in data).
struct EngineOptions {
    bool headless = true;                   // no window, and links are only recorded, never opened
    Platform platform = Platform::Desktop;  // the platform the game behaves as
    uint64_t seed = 1;                      // seed of the random generator
    std::string dataDir;                    // empty: memory-only preferences, no log file
    std::string configDir;                  // settings.json and the player's bindings; empty: dataDir
    std::string logDir;                     // stormvane.log; empty: dataDir
    std::string pictureDir;                 // screenshots taken with F12; empty: dataDir
    std::string assetDir;                   // empty: the built-in asset folder
    std::string soundDir;                   // empty: the built-in sound folder
    std::string dataFiles;                  // folder of the tuning and settings files; empty: built-in
    std::string cacheDir;                   // rasterised pictures kept between starts; empty: none
    bool recordEvents = false;              // keep sounds, links, scenes and log lines for the dumps
    bool quietLog = false;                  // nothing on stderr
};

class Engine {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;  // one logic frame, always

    // Opens the log and the preference store, reads the tuning files and starts with null back ends.
    explicit Engine(EngineOptions opts = {});
    // Ends the routines, then frees every object.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- Scenes -----------------------------------------------------------
    // Adds a scene (replacing one of the same name).
    void registerScene(SceneDef def);
    const std::vector<SceneDef>& scenes() const { return scenes_; }
    // Requests a load at the end of this frame; false (and an error line) for an unknown name.
    bool loadScene(const std::string& name);
    bool loadScene(int buildIndex);
    // Loads behind the loading screen; `isLoading()` is true until it is done.
    bool loadSceneWithScreen(const std::string& name);
    // Whether a load is pending or the loading screen is up.
    bool isLoading() const { return loaderFrames_ > 0 || !pendingScene_.empty(); }
    // The loading screen's bar, 0..1: 0.9 at most while its countdown runs, 1 once the
    // scene itself is being built (the back end holds its bar at 0.9 for that stretch).
    float loadingProgress() const;
    // The name of the loaded scene.
    const std::string& sceneName() const { return sceneName_; }
    // Performs a pending load now (used by the frame and by tests): unloads the
    // old scene, builds the new one, applies the tuning values, then wakes and
    // starts its objects in scene order.
    void applyPendingLoad();

    // --- Objects ----------------------------------------------------------
    // A new active object in the current scene (woken now when the scene is running).
    GameObject& create(const std::string& name);
    // A template: never woken, drawn or touched; only cloned.
    GameObject& createTemplate(const std::string& name);
    // Clones a template (or any object) at a world position with no rotation.
    // The clone's behaviours wake inside this call and start before their first update.
    GameObject* instantiate(const GameObject& original, const Vec3& position);
    // The same at the original's own world position.
    GameObject* instantiate(const GameObject& original);
    // Destroys an object and its children at the end of this frame, or after
    // `delay` seconds of game time; references read as empty from now on.
    void destroy(GameObject& obj, float delay = 0);
    // Keeps an object and its children through scene loads.
    void keepAcrossLoads(GameObject& obj);
    // The first active, live object of this name (no templates), or nullptr.
    GameObject* find(std::string_view name) const;
    // Like find, but also inactive objects and templates (scripts, tests).
    GameObject* findAny(std::string_view name) const;
    // The first active, live object with this tag; every one into `out` (cleared first).
    GameObject* findWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    // Every object, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // The first live behaviour of this class name (instance first), or nullptr.
    Behaviour* findBehaviour(std::string_view className) const;

    // --- Time ---------------------------------------------------------------
    // Frames run so far; game time only moves at the game speed (timeScale, 0 = frozen).
    uint64_t frameCount() const { return frame_; }
    double time() const { return time_; }          // game time in seconds
    double realTime() const { return realTime_; }  // unscaled seconds since start
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float deltaTime() const { return float(kFrameSeconds) * timeScale_; }
    float unscaledDeltaTime() const { return float(kFrameSeconds); }

    // --- The frame ----------------------------------------------------------
    // Runs one logic frame (input must already be in `input()`), then renders.
    void runFrame();
    // Runs the real-time loop with the video back end until quit.
    int runInteractive();
    // One pass of that loop at `now` seconds (any steady clock): events, the logic frames
    // owed at 60 Hz, and a drawn frame when any ran. Returns the frames run, -1 to stop.
    // A browser calls it from its animation frame instead of running the loop.
    int stepInteractive(double now);
    // Asks the loops to stop after this frame.
    void quit() { quit_ = true; }
    // Whether runFrame also renders (scripts render only for screenshots).
    void setRenderEveryFrame(bool on) { renderEveryFrame_ = on; }
    // Draws the current state with the video back end.
    void render();
    // Writes the progress and settings changed since the last flush (the frame does it at its end);
    // false when either is not on the disk.
    bool flushStores();
    // The end of a run: the stores' last writes, waiting at most about `seconds` for a disk that
    // failed before (a write owed after a failure is tried once more); false when not all landed.
    bool finishStores(double seconds = 2.0);
    // Whether the game or a stop signal (SIGTERM, SIGINT) asked the loops to stop.
    bool quitRequested() const { return quit_ || stopSignal() != 0; }

    // --- Scheduled calls and routines (used through Behaviour) --------------
    // Queues a call of a declared operation; throws std::logic_error for an undeclared one.
    void schedule(Behaviour& b, std::string_view op, float delay, float period, bool repeating);
    // Cancel the behaviour's pending calls of one name, or all of them.
    void cancelScheduled(Behaviour& b, std::string_view op);
    void cancelAllScheduled(Behaviour& b);
    // Whether a live call of this name is pending for the behaviour.
    bool isScheduled(const Behaviour& b, std::string_view op) const;
    // Runs the routine to its first wait and keeps it, unless it already finished.
    void startRoutine(Behaviour& b, Task task);
    // Routines in flight.
    int routineCount() const { return int(routines_.size()); }

    // --- Services -------------------------------------------------------------
    // The services behaviours reach through the engine.
    Input& input() { return input_; }
    Camera& camera() { return camera_; }
    Random& random() { return random_; }
    Assets& assets() { return assets_; }
    Log& log() { return log_; }
    PrefsStore& prefs() { return *prefs_; }
    // The player's settings (window, service sign-in, backup address and code, ...):
    // `settings.json` beside the progress file, kept the same crash-safe way.
    PrefsStore& settings() { return *settings_; }
    Events& events() { return events_; }
    // Which keys and gamepad buttons give each action (data/bindings.json).
    Bindings& bindings() { return bindings_; }
    // The player's own keys and buttons (bindings.json in the settings folder); "" in a run that keeps nothing.
    std::string playerBindingsFile() const;
    // Writes the table as the player's own (through a temporary file); false, with a log line, when it cannot.
    bool savePlayerBindings();
    // Back to the game's table: the player's file is removed.
    void resetBindings();
    UiSystem& ui() { return *ui_; }
    // The lasting line shown while the progress cannot be saved.
    SaveNotice& saveNotice() { return saveNotice_; }
    Tuning& tuning() { return *tuning_; }
    HttpClient& http() { return *http_; }
    // The platform game service and advertising SDK (our local providers unless replaced).
    GameService& gameService() { return *gameService_; }
    InterstitialAds& ads() { return *ads_; }
    void setGameService(std::unique_ptr<GameService> s);
    void setAds(std::unique_ptr<InterstitialAds> a);
    // The app store the coin shop sells through (the desktop provider unless replaced).
    StoreProvider& store() { return *store_; }
    void setStore(std::unique_ptr<StoreProvider> s);
    Platform platform() const { return opts_.platform; }
    const EngineOptions& options() const { return opts_; }
    VideoBackend& video() { return *video_; }
    AudioBackend& audio() { return *audio_; }
    // Replace the null back ends (the game installs the SDL ones).
    void setVideo(std::unique_ptr<VideoBackend> v);
    void setAudio(std::unique_ptr<AudioBackend> a);
    // Logs a link, records it and opens it in the browser (headless: only recorded).
    // False when it could not be opened (no browser) or while links are held.
    bool openURL(const std::string& url);
    // While held (the game plays itself), no link is opened or recorded: openURL logs it and says no.
    void holdLinks(bool held) { linksHeld_ = held; }
    bool linksHeld() const { return linksHeld_; }
    // Replaces the way links are opened (tests: a desktop without a browser); empty: the platform's.
    void setLinkOpener(std::function<bool(const std::string&)> opener) { linkOpener_ = std::move(opener); }
    // The progress file ("" for an engine whose progress lives in memory only).
    std::string progressFile() const { return opts_.dataDir.empty() ? std::string() : opts_.dataDir + "/prefs.json"; }
    // Where the data files (tuning, settings) live.
    std::string dataFile(const std::string& name) const;

    // The player's language for what the platform itself shows (loading screen, house ads, the
    // game service's boards): the game installs its string tables here. A source answers the text
    // of a key, or nullptr when it has no such key.
    using TextSource = std::function<const std::string*(std::string_view key)>;
    void setTextSource(TextSource source) { textSource_ = std::move(source); }
    // The text of a key in the player's language; a text that is not a key (or an engine without
    // tables) reads as it is written.
    std::string text(std::string_view keyOrText) const;
    // The same with the English text to show when no table has the key.
    std::string text(std::string_view key, std::string_view english) const;

    // Wakes an object that was activated for the first time (GameObject::setActive).
    void wakeObject(GameObject& obj);

private:
    // Moves settings.json from the progress folder to the settings folder once (with a log line).
    void moveOldSettings(const std::string& oldFile, const std::string& newFile);
    // Reads the game's own key table (data/bindings.json) when it is there.
    void loadGameBindings();

    friend class GameObject;
    // One pending call. Kept in a min-heap on (due, seq); a cancelled call stays
    // in the heap, marked not live, until it comes up, so cancelling is cheap.
    struct Scheduled {
        ObjectRef object;      // the call is dropped once this object is gone
        Behaviour* behaviour;  // valid while `object` lives
        const OpInfo* op;
        double due;  // game time
        float period;
        bool repeating;
        bool live;
        uint64_t seq;  // ties run in the order they were scheduled
    };
    // One routine in flight.
    struct Routine {
        ObjectRef object;  // the routine dies with this object
        Task::Handle handle;
        uint64_t lastFrame;  // resumed at most once per frame
    };
    // A destruction requested with a delay.
    struct PendingDestroy {
        ObjectRef object;
        double due;  // game time
    };

    // Takes ownership of a new object and numbers it in scene order.
    GameObject& adopt(std::unique_ptr<GameObject> obj);
    // A registered scene by name, or nullptr.
    const SceneDef* findScene(const std::string& name) const;
    // Reads "tuning.json", then every file of "tuning/" in name order.
    void loadTuningFiles();
    // Calls awake on the object's behaviours that have not had it; prepares its components.
    void wakeOne(GameObject& obj);
    // Marks an object and its children for destruction at the end of the frame.
    void markDestroyed(GameObject& obj);
    // One logic frame: input, starts, physics steps, scheduled calls, updates,
    // routines, components, widgets, requests, destruction and scene loads.
    void stepLogic();
    void compactScheduled();
    // Clones an object and its children; `map` collects original -> clone pairs.
    using CloneMap = std::vector<std::pair<const GameObject*, GameObject*>>;
    GameObject* cloneTree(const GameObject& src, GameObject* parent, CloneMap& map);
    // Points the clones' references to originals inside the cloned tree at their clones.
    void remapRefs(const CloneMap& map);
    // Wakes an active object and its children and queues their starts.
    void wakeTree(GameObject& obj);
    // Queues starts for an object and its children (nothing calls it at present).
    // Runs every queued start (including starts queued meanwhile).
    void runStarts();
    // fixedUpdate of every running behaviour, then the trigger contacts that began.
    void physicsStep();
    // Runs the calls that are due, in time order.
    void runScheduled();
    // update of every running behaviour.
    void runUpdates();
    // Lets the services move on; while one covers the game, hides the frame's input from the rest.
    void stepServices();
    // Resumes the routines whose wait is over; drops finished ones.
    void runRoutines();
    // Declared but never defined or called.
    // Destroys what is due: onDestroy, sounds stopped, routines ended, objects freed.
    void endOfFrameDestruction();
    // Destroys every object not kept across loads and drops their pending work.
    void unloadScene();
    // Advances particle effects and legacy animations by a frame of game time.
    void stepComponents();
    // Whether an object takes part in the frame (woken, not a template, alive, active).
    bool running(const GameObject& o) const;

    EngineOptions opts_;
    Log log_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<PrefsStore> settings_;
    TextSource textSource_;
    Input input_;
    Camera camera_;
    Random random_;
    Assets assets_;
    Events events_;
    Bindings bindings_;
    std::unique_ptr<UiSystem> ui_;
    SaveNotice saveNotice_;
    TaskPool savePool_;  // the stores' retries after a failed write
    std::unique_ptr<Tuning> tuning_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<GameService> gameService_;
    std::unique_ptr<InterstitialAds> ads_;
    Input heldInput_;  // the frame's real input while a service's screen covers the game
    bool coveredFrame_ = false;
    std::unique_ptr<StoreProvider> store_;
    std::unique_ptr<VideoBackend> video_;
    std::unique_ptr<AudioBackend> audio_;

    std::vector<SceneDef> scenes_;
    std::string sceneName_;
    std::string pendingScene_;  // loaded at the end of the frame
    std::string loaderTarget_;  // the scene behind the loading screen
    int loaderFrames_ = 0;      // frames of loading screen left
    int loaderTotal_ = 1;
    bool inSceneBuild_ = false;  // a builder is running: nothing wakes until it is done

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<ObjectRef> startQueue_;
    std::vector<ObjectRef> startBuffer_;  // the queue being run (swapped, so starts may queue more)
    std::vector<Scheduled> scheduled_;
    std::vector<Routine> routines_;
    std::vector<PendingDestroy> delayedDestroy_;
    bool anyDestroyPending_ = false;
    int sceneOrderCounter_ = 0;

    // Physics buffers, reused every step.
    struct Box {
        float minX, maxX, minY, maxY;
        uint32_t serial;
        GameObject* obj;
    };
    std::vector<Box> boxes_;
    // An overlapping pair: its serials as one sortable key, the lower serial's object first.
    struct Pair {
        uint64_t key;
        GameObject* lo;
        GameObject* hi;
    };
    std::vector<Pair> pairs_;                              // overlapping pairs this step
    std::vector<uint64_t> prevPairs_;                      // the keys of last step's pairs
    std::vector<std::pair<ObjectRef, ObjectRef>> enters_;  // contacts that began this step

    uint64_t frame_ = 0;
    double time_ = 0;
    double realTime_ = 0;
    float timeScale_ = 1;
    bool quit_ = false;
    bool linksHeld_ = false;
    std::function<bool(const std::string&)> linkOpener_;
    bool renderEveryFrame_ = true;
    double interactiveLast_ = -1;  // the real-time loop's last pass, seconds
    double interactiveCarry_ = 0;  // real time not yet run as logic frames
    bool sceneWaking_ = false;
    float physicsCarry_ = 0;  // physics steps owed (game speed accumulated per frame)
    uint32_t serialCounter_ = 0;
    uint64_t scheduleSeq_ = 0;
    size_t deadScheduled_ = 0;  // cancelled calls still in the heap
    CloneMap cloneMap_;         // reused by every clone
    std::vector<const FieldInfo*> fieldBuffer_;
    std::vector<GameObject*> tuneBuffer_;  // the new scene's objects, for the tuning values
};

}  // namespace sv
